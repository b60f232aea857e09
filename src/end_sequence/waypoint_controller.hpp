#pragma once
// A stop on the walk-off route of a team arena's winners. Its trigger passes a walker on
// to the stop with the next id; the first stop has id 1.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

class EndSequenceController;

class WaypointController final : public eng::ComponentBase<WaypointController> {
  public:
    int waypointId = 1;
    eng::Ref<EndSequenceController> endSequence;
};
