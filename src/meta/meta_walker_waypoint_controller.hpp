#pragma once
// One corner of a walkers' loop. A walker that reaches it asks it where to go next: the
// waypoint named as its override, or else the next one in its spawner's loop.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class MetaWalkerSpawnerController;

class MetaWalkerWaypointController final : public eng::ComponentBase<MetaWalkerWaypointController> {
  public:
    eng::Ref<eng::Node> placeholderMesh;  // editor marker, hidden at run time
    eng::Ref<MetaWalkerWaypointController> overrideNextWaypoint;
    eng::Ref<MetaWalkerSpawnerController> spawner;

    void InitWaypoint(MetaWalkerSpawnerController& owner);
    // Null when neither an override nor a spawner that lists this waypoint is there.
    MetaWalkerWaypointController* GetNextWayPoint() const;
};
