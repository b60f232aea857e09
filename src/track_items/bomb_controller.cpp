/*
 * Spins the bomb until the first hit, then swaps its mesh for the blast. InitBomb() hides the
 * blast and clears hasBeenTriggered, the flag that both OnHitByPlayer() and onFrame() check first.
 * StartMovement() is optional and hands the sideways motion to a tween.
 */
#include "track_items/bomb_controller.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_sounds.hpp"
#include "level/level_controller.hpp"
#include "player/player_controller.hpp"

void BombController::InitBomb(LevelController* owner) {
    hasBeenTriggered = false;
    level = owner;
    if (eng::Node* blast = explosionParticles.get()) blast->setActive(false);
}

void BombController::StartMovement(const eng::Vec3& start, const eng::Vec3& end,
                                   MovementDirection direction) {
    startPoint = start;
    endPoint = end;
    enableMovement = true;
    movementDirection = direction;
    SideSlide::start(node(), start.x, end.x, direction, movementDuration, movementEase);
}

void BombController::OnHitByPlayer(PlayerController& player) {
    if (hasBeenTriggered) return;
    if (eng::SphereCollider* volume = trigger.get()) volume->setEnabled(false);
    // Set before the player is told, so a further contact raised during DoBombHitDamage() would
    // return at the top.
    hasBeenTriggered = true;
    // Ends the slide, so the blast stays where the bomb was hit.
    if (eng::Tweens* tweens = world().system<eng::Tweens>()) tweens->killTarget(node());
    if (GameSounds* sounds = GameSounds::of(*this))
        sounds->haptic(platform::HapticType::HeavyImpact, true, world());
    player.DoBombHitDamage();
    if (eng::Node* base = meshContainerBase.get()) base->setActive(false);
    if (eng::Node* blast = explosionParticles.get()) blast->setActive(true);
}

void BombController::onFrame() {
    if (hasBeenTriggered) return;
    if (eng::Node* spinner = mesh.get())
        spinner->rotate(eng::math::kUp, rotationSpeed * world().clock().unscaledDeltaTime());
}
