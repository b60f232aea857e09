/*
 * Adds 50 degrees a second to the node's z rotation, a full turn every 7.2 s.
 */
#include "ui/sunburst_rotation_controller.hpp"

#include "engine/core/world.hpp"
#include "ui/spinner_icon_controller.hpp"

void SunburstRotationController::onFrame() {
    angle_ = TurningIcon::nextAngle(angle_, kDegreesPerSecond, world().clock().deltaTime());
    node().setLocalEulerAngles({0, 0, angle_});
}
