/*
 * Fits a pool to its length and keeps its ripples with the live player while they are in the
 * water. InitPool has to run before a visit, since it stores the depth that entering uses;
 * OnPlayerEnteredPool and OnPlayerExitingPool mark the visit and onFrame moves the ripples between
 * them. Other characters get the same change of height and speed but leave the pool's state alone.
 */
#include "track_items/pool_controller.hpp"

#include "engine/core/world.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "level/level_controller.hpp"
#include "player/player_controller.hpp"

namespace {

void setQueue(eng::MeshRenderer* renderer, int queue) {
    if (!renderer) return;
    for (size_t i = 0; i < renderer->materialCount(); ++i)
        if (eng::Material* material = renderer->material(i)) material->setRenderQueue(queue);
}

void stopDepthWrites(eng::MeshRenderer* renderer) {
    if (!renderer) return;
    for (size_t i = 0; i < renderer->materialCount(); ++i)
        if (eng::Material* material = renderer->material(i))
            material->setInt(eng::prop::kZWrite, 0);
}

void setZScale(eng::Node* n, float z) {
    if (!n) return;
    eng::Vec3 s = n->localScale();
    n->setLocalScale({s.x, s.y, z});
}

}  // namespace

void PoolController::InitPool(LevelController* owner, float depth, float length) {
    playerInPool = false;
    setQueue(waterMesh.get(), kRenderQueue);
    for (auto& mesh : poolInteriorMeshes)
        setQueue(mesh.get(), kRenderQueue);
    for (auto& ref : depthMaskObjects) {
        eng::Node* mask = ref.get();
        if (!mask) continue;
        mask->setActive(true);
        stopDepthWrites(mask->get<eng::MeshRenderer>());
        // A mask's renderer may sit on the node or on a direct child; deeper ones are not visited.
        for (size_t i = 0; i < mask->childCount(); ++i)
            stopDepthWrites(mask->child(i)->get<eng::MeshRenderer>());
    }
    level = owner;
    poolDepth = depth;
    poolLength = length;
    setZScale(centerScalable.get(), length - frontAndBackPadding);
    // centerEndPoint is read after the centre was scaled above, so a marker under it has already
    // moved to the new far end.
    if (eng::Node* far = farEdge.get())
        if (const eng::Node* end = centerEndPoint.get()) far->setPosition(end->position());
    setZScale(waterMeshTransform.get(), length + waterMeshPadding);
    if (eng::Node* ripples = waterRippleParticles.get()) ripples->setActive(false);
}

void PoolController::OnPlayerEnteredPool(PlayerController& character) {
    if (character.playerMode == PlayerController::PlayerMode::LivePlayer) {
        player = character;
        playerInPool = true;
        ++visits_;
        if (eng::Node* ripples = waterRippleParticles.get()) ripples->setActive(true);
    }
    // The same three steps as any water: in, down by the depth, slower.
    character.inWater = true;
    // Heights count up, so a depth of 2 is passed as -2.
    character.JumpToHeight(-poolDepth);
    character.ChangeSpeed(character.waterSpeed);
}

void PoolController::OnPlayerExitingPool(PlayerController& character) {
    if (character.playerMode == PlayerController::PlayerMode::LivePlayer) {
        playerInPool = false;
        player.reset();
        if (eng::Tweens* tweens = world().system<eng::Tweens>()) {
            eng::CallbackRef<PoolController> self(*this);
            // Leaving visit 1 starts a timer that carries 1. If the player comes back before it
            // fires, visits_ is 2, and the old timer leaves the ripples on, even if that second
            // visit has ended too.
            const unsigned visit = visits_;
            tweens
                ->after(kRippleFadeSeconds,
                        [self, visit] {
                            PoolController* pool = self.get();
                            if (!pool || pool->visits_ != visit || pool->playerInPool) return;
                            if (eng::Node* ripples = pool->waterRippleParticles.get())
                                ripples->setActive(false);
                        })
                .owner(eng::ObjectRef(this));
        }
    }
    character.OnPlayerExitingWater(*this);
}

void PoolController::onFrame() {
    if (!playerInPool) return;
    eng::Node* ripples = waterRippleParticles.get();
    const PlayerController* runner = player.get();
    if (!ripples || !runner) return;
    const eng::Vec3 at = runner->node().position();
    // The ripples follow in x and z and keep their own height, so they do not sink with the
    // runner.
    ripples->setPosition({at.x, ripples->position().y, at.z});
}
