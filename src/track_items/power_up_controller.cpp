/*
 * Runs a pickup from set-up to the touch that takes it. The spin is a tween on the rotator and the
 * slide a tween on the component's own node, so the two run side by side and taking the pickup has
 * to stop both. The first hit sets isHit and this code never clears it, so a taken pickup stays
 * spent.
 */
#include "track_items/power_up_controller.hpp"

#include "engine/gfx/mesh_renderer.hpp"
#include "engine/tween/tweens.hpp"
#include "game/effect_pools.hpp"
#include "game/game_sounds.hpp"
#include "level/level_controller.hpp"
#include "track_items/side_slide.hpp"

void PowerUpController::InitPowerUp(LevelController* owner) {
    level = owner;
    // A second set-up replaces the spin rather than adding one.
    if (eng::Node* spinner = rotator.get()) startPickupSpin(*spinner, kSpinSecondsPerQuarterTurn);
    for (const auto& entry : meshes) {
        eng::MeshRenderer* renderer = entry.get();
        if (!renderer) continue;
        for (size_t i = 0; i < renderer->materialCount(); ++i) {
            // The shared material is checked first, so material(i) is asked for only where the
            // queue has to change.
            const auto& shared = renderer->sharedMaterial(i);
            if (shared && shared->renderQueue() != kRenderQueue)
                renderer->material(i)->setRenderQueue(kRenderQueue);
        }
    }
}

void PowerUpController::OnHit() {
    if (isHit) return;
    isHit = true;
    if (auto* tweens = world().system<eng::Tweens>()) {
        // Neither the slide nor the spin ends by itself, so each is stopped on the node it runs
        // on.
        tweens->killTarget(node());
        if (eng::Node* spinner = rotator.get()) tweens->killTarget(*spinner);
    }
    // Only a power-up its level set up bursts: a stray one just goes.
    if (level) {
        if (EffectPools* pools = EffectPools::of(*this))
            pools->powerupParticlesAt(seenAt(), powerupType);
        if (GameSounds* sounds = GameSounds::of(*this))
            sounds->haptic(platform::HapticType::Selection, false, world());
    }
    node().setActive(false);
}

void PowerUpController::StartMovement(const eng::Vec3& start, const eng::Vec3& end,
                                      MovementDirection direction, float delay) {
    startPoint = start;
    endPoint = end;
    enableMovement = true;
    movementDirection = direction;
    SideSlide::start(node(), start.x, end.x, direction, movementDuration, movementEase, delay);
}

eng::Vec3 PowerUpController::seenAt() const {
    const eng::Node* spinner = rotator.get();
    return spinner ? spinner->position() : node().position();
}
