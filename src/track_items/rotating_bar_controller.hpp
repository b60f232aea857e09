#pragma once
// A bar on a pole that may also spin about the pole, at one of four heights, possibly
// bobbing. The runner meets it through its hit zone (BarricadeTriggerController).
// A layout's `Full` maps to `One`, the rest by name.
#include "track_items/barricade_trigger_controller.hpp"

class RotatingBarController final : public eng::ComponentBase<RotatingBarController, BarBarrier> {
  public:
    enum class BarrierVerticalSize { One = 0, ThreeQuarters = 1, Half = 2, OneQuarter = 3 };

    eng::Ref<eng::Node> rotator;  // spun about its own up axis
    bool rotating = false;
    bool reverseRotation = false;
    float rotationSpeed = 50;  // degrees per second

    RotatingBarController() {
        riseDuration = 1;
        barrierThrowVelocity = 15;
    }

    // `startingRotation` is the bar's world yaw in degrees.
    void InitBarrier(LevelController* level, BarrierVerticalSize size, float height, bool oscillate,
                     bool reverse, bool rotating, float startingRotation, bool reverseRotation);
    void onFrame() override;
};
