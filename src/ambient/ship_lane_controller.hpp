#pragma once
// Keeps a sailing ship in its water: the ship sails its lane from laneStart for
// laneLength units and is then put back at the lane's start, on the same heading. The
// lane is in the space of the ship's parent and runs along the ship's heading.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

class ShipLaneController final : public eng::ComponentBase<ShipLaneController> {
  public:
    eng::Vec3 laneStart{0};
    float laneLength = 400;

    // After the ship has moved for the frame.
    int frameOrder() const override { return 10; }
    void onFrame() override;
};
