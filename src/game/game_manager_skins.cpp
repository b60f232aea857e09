// Skins on the pooled pieces and the dropped head, and the shop's display figure.
#include "engine/core/log.hpp"
#include "game/game_manager.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/dropped_head_controller.hpp"
#include "player/player_controller.hpp"
#include "player/skeleton_controller.hpp"

namespace {

// The figure on the stand runs on the spot.
constexpr int kShopDemoAnimationMode = 2;

void setShown(const eng::Ref<eng::Node>& node, bool shown) {
    if (eng::Node* n = node.get()) n->setActive(shown);
}

void showRigCamera(const eng::Ref<CameraRigController>& rig, bool shown) {
    if (CameraRigController* r = rig.get())
        if (eng::Node* camera = r->camera.get()) camera->setActive(shown);
}

}  // namespace

void GameManager::CreateShopDemoPlayer() {
    if (cast.shopDemoPlayer) return;  // one figure for the whole run
    eng::Node* prefab = cast.playerPrefab.get();
    if (!prefab) return;
    eng::Node& instance = world().instantiate(*prefab);
    PlayerController* demo = instance.get<PlayerController>();
    if (!demo || !demo->InitPlayer(this, PlayerController::PlayerMode::shopDemo)) {
        eng::logError("GameManager: the shop's display figure could not be set up");
        world().destroy(instance);
        return;
    }
    demo->SetPlayerState(PlayerController::PlayerState::Run);
    cast.shopDemoPlayer = eng::Ref<PlayerController>(demo);
    eng::Node* stand = cast.playerParentTransform.get();
    if (!stand) {
        // Without its stand the figure would stand on the track.
        eng::logError("GameManager: no stand for the shop's display figure");
        instance.setActive(false);
        return;
    }
    instance.setParent(stand, false);
    instance.setLocalPosition(eng::Vec3(0));
    instance.setLocalRotation(eng::math::identity());
    // Its animation rig (left where the figure was set up, which is all it needs) goes with
    // the stand, so that it only plays while the shop shows the figure.
    if (eng::Node* container = cast.shopDemoContainer.get())
        if (eng::RigPlayer* rig = demo->skeleton ? demo->skeleton->anim.get() : nullptr)
            rig->node().setParent(container, true);
    setShown(cast.shopDemoContainer, false);
}

void GameManager::EnableShopDemo() {
    // The stand's own camera takes over from the game's.
    showRigCamera(cast.camRig, false);
    setShown(cast.shopDemoContainer, true);
    if (PlayerController* demo = cast.shopDemoPlayer.get())
        if (SkeletonController* body = demo->skeleton.get())
            if (eng::RigPlayer* rig = body->anim.get())
                rig->setInteger("mode", kShopDemoAnimationMode);
    if (eng::Node* stand = cast.playerParentTransform.get())
        stand->setEulerAngles(eng::Vec3(0, 180, 0));
    cast.shopDemoActive = true;
}

void GameManager::DisableShopDemo() {
    showRigCamera(cast.camRig, true);
    setShown(cast.shopDemoContainer, false);
    cast.shopDemoActive = false;
}

void GameManager::OnSkinChanged(const ShopSkin& skin) {
    if (PlayerController* live = cast.player.get()) live->ApplySkin(skin);
    // Head skins change only what sits on the head.
    if (skin.skinType != ShopSkin::SkinType::Body) return;
    const SegmentSkin look = skin.segmentSkin();
    for (const eng::Ref<BoneSegmentController>& entry : pools.boneSegmentPool().entries)
        if (BoneSegmentController* segment = entry.get()) segment->ApplySkin(look);
    if (DroppedHeadController* head = pools.droppedHead.get()) head->ApplySkin(look);
}
