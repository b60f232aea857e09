#pragma once
// Holds one pickup of a target dropper above its place; `origin` is where it lands.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

class DroppedItemContainerController final
    : public eng::ComponentBase<DroppedItemContainerController> {
  public:
    eng::Vec3 origin{0};
};
