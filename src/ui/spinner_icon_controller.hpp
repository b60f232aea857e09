#pragma once
// The loading spinner: a full turn clockwise every 2 s, on the unscaled clock, so it keeps
// spinning while an advertisement holds the game still.
#include "engine/core/component.hpp"

class TurningIcon {
  public:
    // Degrees about the screen normal, counter-clockwise.
    static float nextAngle(float angle, float degreesPerSecond, float seconds);
};

class SpinnerIconController final : public eng::ComponentBase<SpinnerIconController> {
  public:
    static constexpr float kDegreesPerSecond = -180;
    void onFrame() override;

  private:
    float angle_ = 0;
};
