/*
 * Gives a walker its next stop: the override if there is one, or else the choice of the spawner
 * recorded by InitWaypoint, which must therefore have run before.
 */
#include "meta/meta_walker_waypoint_controller.hpp"

#include "meta/meta_walker_spawner_controller.hpp"

void MetaWalkerWaypointController::InitWaypoint(MetaWalkerSpawnerController& owner) {
    spawner = owner;
    if (eng::Node* marker = placeholderMesh.get()) marker->setActive(false);
}

MetaWalkerWaypointController* MetaWalkerWaypointController::GetNextWayPoint() const {
    if (MetaWalkerWaypointController* next = overrideNextWaypoint.get()) return next;
    const MetaWalkerSpawnerController* owner = spawner.get();
    return owner ? owner->GetNextWaypoint(*this) : nullptr;
}
