/*
 * Looks up the game manager by node name at creation, then turns `rotator` each frame in
 * proportion to the elapsed time.
 */
#include "track_items/rotating_platform_controller.hpp"

#include "engine/core/world.hpp"
#include "game/game_manager.hpp"

void RotatingPlatformController::onCreate() {
    if (eng::Node* named = world().find("GameManager")) gameManager = named->get<GameManager>();
}

void RotatingPlatformController::onFrame() {
    if (eng::Node* spinner = rotator.get())
        spinner->rotate(eng::math::kUp, rotationSpeed * world().clock().deltaTime());
}
