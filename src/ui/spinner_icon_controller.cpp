#include "ui/spinner_icon_controller.hpp"

#include <cmath>

#include "engine/core/world.hpp"

float TurningIcon::nextAngle(float angle, float degreesPerSecond, float seconds) {
    // Kept within one turn, so a long session does not lose precision.
    return std::fmod(angle + degreesPerSecond * seconds, 360.0f);
}

void SpinnerIconController::onFrame() {
    angle_ = TurningIcon::nextAngle(angle_, kDegreesPerSecond, world().clock().unscaledDeltaTime());
    node().setLocalEulerAngles({0, 0, angle_});
}
