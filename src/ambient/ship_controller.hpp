#pragma once
// A ship that sails straight ahead along its own forward axis and rocks about its own x
// axis from -rockAngle to +rockAngle and back, one half swing per rockDuration. Each half
// swing kills whatever tween runs on the ship before it starts, so two never overlap, and
// the next one is armed by a delayed call on real time: a paused game freezes the sailing
// and the swing but the re-arming still fires.
#include "engine/core/component.hpp"

class ShipController final : public eng::ComponentBase<ShipController> {
  public:
    float rockDuration = 2;      // seconds of one half swing
    float rockAngle = 4;         // degrees of tilt either way
    float movementSpeed = 0.5f;  // units per second
    bool forward = false;        // which way the next half swing goes

    void onFirstEnable() override;
    void onFrame() override;
    // Starts the next half swing and arms the one after it.
    void DoRockCycle();
};
