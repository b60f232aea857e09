/*
 * Turns the rotator by speed times frame time: 1 degree in 0.02 s at the default 50.
 */
#include "track_items/rotating_platform_controller.hpp"

#include "engine/core/world.hpp"

void RotatingPlatformController::onFrame() {
    if (eng::Node* spinner = rotator.get())
        spinner->rotate(eng::math::kUp, rotationSpeed * world().clock().deltaTime());
}
