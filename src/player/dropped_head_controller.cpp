/*
 * Shows, throws, dresses and hides the ball that takes over from a dead character's head. DropHead
 * poses and activates the node before it looks for what the throw needs, so the head still appears
 * when the manager, the rigid body or the directions are absent. Body skin and hat are separate:
 * ApplySkin dresses the mesh, DropHead swaps the hat node.
 */
#include "player/dropped_head_controller.hpp"

#include "engine/core/world.hpp"
#include "game/game_manager.hpp"
#include "player/bone_segment_controller.hpp"

void DroppedHeadController::onCreate() {
    findManager();
    if (!rb) rb = node().get<eng::RigidBody>();
}

void DroppedHeadController::findManager() {
    if (gameManager) return;
    if (eng::Node* manager = world().find("GameManager")) gameManager = manager->get<GameManager>();
}

void DroppedHeadController::DropHead(const eng::Node& playerHead, eng::Node* newHeadSkin) {
    // The ball is reused, and a hat left from an earlier drop would ride along with the new one.
    if (eng::Node* previous = headSkin.get()) world().destroy(*previous);
    headSkin = {};
    eng::Node& self = node();
    self.setActive(true);
    self.setPosition(playerHead.position());
    self.setLocalScale(playerHead.localScale());
    if (newHeadSkin) {
        newHeadSkin->setParent(&self, true);
        headSkin = *newHeadSkin;
    }
    findManager();  // the head may be made before the manager
    GameManager* gm = gameManager.get();
    eng::RigidBody* body = rb.get();
    // The pick below indexes the list directly, so an empty one must leave here; the head stays
    // shown without a new velocity.
    if (!gm || !body || gm->pools.droppedHeadDirections.empty()) return;
    // The speed of the moment of death: the slow-down has only just begun.
    const auto& directions = gm->pools.droppedHeadDirections;
    const int pick = world().random().range(0, static_cast<int>(directions.size()));
    const eng::Node* direction = directions[static_cast<size_t>(pick)].get();
    const PlayerController* player = gm->cast.player.get();
    if (direction && player) body->setVelocity(direction->forward() * player->currentSpeed);
}

void DroppedHeadController::DisableHead() {
    if (eng::RigidBody* body = rb.get()) body->setVelocity(eng::Vec3(0));
    node().setActive(false);
}

void DroppedHeadController::Reset() {
    if (eng::RigidBody* body = rb.get()) {
        body->setVelocity(eng::Vec3(0));
        body->setAngularVelocity(eng::Vec3(0));
    }
}

void DroppedHeadController::ApplySkin(const SegmentSkin& skin) {
    eng::MeshRenderer* mesh = headMesh.get();
    if (!mesh) return;
    // Only the first call may record the material: by the second the mesh can be wearing a skin.
    if (!ownMaterialKept_) {
        ownMaterial_ = mesh->sharedMaterial();
        ownMaterialKept_ = true;
    }
    dressMesh(*mesh, skin, ownMaterial_, BoneSegmentController::kRenderQueue,
              world().system<eng::Tweens>());
}
