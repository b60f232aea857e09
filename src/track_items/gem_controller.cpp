#include "track_items/gem_controller.hpp"

#include "engine/gfx/mesh_renderer.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "track_items/side_slide.hpp"

namespace {

GameManager* managerOf(const LevelController* level, const eng::World& world) {
    if (level)
        if (GameManager* gm = level->gameManager.get()) return gm;
    eng::Node* named = world.find("GameManager");
    return named ? named->get<GameManager>() : nullptr;
}

}  // namespace

void GemController::InitGem(LevelController* owner) {
    level = owner;
    // A second set-up replaces the spin rather than adding one.
    if (eng::Node* spinner = rotator.get()) startPickupSpin(*spinner, kSpinSecondsPerQuarterTurn);
    if (eng::MeshRenderer* renderer = mesh.get()) {
        const auto& shared = renderer->sharedMaterial();
        // Only a material in another queue needs a copy of its own.
        if (shared && shared->renderQueue() != kRenderQueue)
            renderer->material()->setRenderQueue(kRenderQueue);
    }
}

void GemController::OnHit() {
    if (isHit) return;
    isHit = true;
    if (auto* tweens = world().system<eng::Tweens>()) {
        if (eng::Node* spinner = rotator.get()) tweens->killTarget(*spinner);
        tweens->killTarget(node());
    }
    // The manager counts the gem and plays its sparkles, haptic and sound.
    if (GameManager* gm = managerOf(level.get(), world())) gm->OnGemHit(seenAt());
    node().setActive(false);
}

eng::Vec3 GemController::seenAt() const {
    const eng::Node* spinner = rotator.get();
    return spinner ? spinner->position() : node().position();
}
