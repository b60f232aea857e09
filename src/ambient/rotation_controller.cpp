/*
 * Turns the node about up by rate times frame time, skipping zero-length frames.
 */
#include "ambient/rotation_controller.hpp"

#include "engine/core/world.hpp"

void RotationController::onFrame() {
    const float dt = world().clock().deltaTime();
    if (dt == 0) return;
    node().rotate(eng::math::kUp, rotationSpeed * dt);
}
