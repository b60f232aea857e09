// The live player in the town: the finger works as a virtual joystick anchored where it
// touched down, and the character runs along its heading until a barrier is close ahead,
// sliding along walls instead of entering them. Everyone in the town carries a size
// counter over the head that faces the camera. The live player flips into the town from
// the boss and, standing on a building's pad, throws its size or its gems at it.
#include <algorithm>
#include <optional>

#include "engine/core/world.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/rendering.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "meta/meta_buildable_item_trigger_controller.hpp"
#include "meta/meta_button_popup_controller.hpp"
#include "meta/meta_game_controller.hpp"
#include "meta/meta_resource_throw_controller.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"

namespace {

// How far the heading turns towards the finger's direction in one frame.
constexpr float kJoystickTurnLerp = 0.25f;
// Rays start at knee height so that low steps and the ground do not block them.
const eng::Vec3 kRayLift{0, 0.5f, 0};
const eng::Vec3 kCounterAboveHead{0, 1.5f, 0};

}  // namespace

void PlayerController::townFrame() {
    eng::Node* counter = metaCounterContainer.get();
    eng::Node* head = headTransform.get();
    if (counter && head) {
        counter->setPosition(head->position() + kCounterAboveHead);
        GameManager* gm = gameManager.get();
        CameraRigController* rig = gm ? gm->cast.camRig.get() : nullptr;
        // Labels read from behind their forward axis, so the counter looks away from the
        // camera; only that tilt is kept, square to the town's view.
        if (eng::Node* camera = rig ? rig->camera.get() : nullptr) {
            const eng::Vec3 at = counter->position();
            counter->lookAt(at + (at - camera->position()));
        }
        eng::Vec3 angles = counter->eulerAngles();
        angles.y = 0;
        counter->setEulerAngles(angles);
    }
    if (isLivePlayer()) processBuildingThrows();
    if (playerMode == PlayerMode::MetaWalker && !metaWalkerCaptured) ProcessMovement();
}

void PlayerController::processTownTouchInput() {
    GameManager* gm = gameManager.get();
    if (!gm || !isLivePlayer() || gm->internet.appLockedForNoInternet) return;
    eng::Node* heading = yRotation.get();
    if (!heading) return;
    eng::Pointer& pointer = world().pointer();
    if (processTownButtonTouch()) return;
    if (pointer.down()) {
        touchStartPosMeta = eng::Vec3(pointer.position(), 0);
        if (eng::Label* label = gm->ui.levelText.get()) label->text.clear();
    }
    if (pointer.held()) {
        eng::Vec2 drag = pointer.position() - eng::Vec2(touchStartPosMeta);
        float length = glm::length(drag);
        // A tiny drag is a shaky finger, not a direction.
        if (length > minTouchDragDistanceMeta && length > eng::math::kEpsilon) {
            // Screen up is world forward: the town is seen from behind and above.
            eng::Vec3 direction = eng::Vec3(drag.x, 0, drag.y) / length;
            heading->setRotation(eng::math::nlerp(
                heading->rotation(), eng::math::lookRotation(direction), kJoystickTurnLerp));
        }
    }
    if (pointer.up()) SetPlayerState(PlayerState::Idle);
}

void PlayerController::processTownMovement() {
    eng::Node& self = node();
    eng::Node* heading = yRotation.get();
    if (!heading) return;
    if (playerMode == PlayerMode::LivePlayer) {
        eng::Physics* physics = world().system<eng::Physics>();
        // Distance to the nearest barrier along `direction`, starting where the character
        // stands now.
        auto probe = [&](const eng::Vec3& direction, float reach) -> std::optional<float> {
            if (!physics) return std::nullopt;
            auto hit = physics->rayCast({self.position() + kRayLift, direction}, reach,
                                        metaBarrierLayerMask);
            if (!hit) return std::nullopt;
            return hit->distance;
        };
        // Blocked ahead it stays put, but the joystick still turns it away.
        if (!probe(heading->forward(), metaForwardRaycastDistance)) {
            float dt = world().clock().deltaTime();
            self.translate(heading->forward() * ((currentSpeed + currentSpeedUpgrade) * dt),
                           eng::Space::World);
        }
        // A wall closer than the side reach pushes the character back out to that reach.
        eng::Vec3 right = heading->right();
        if (auto h = probe(right, metaSideRaycastDistance))
            self.translate(-right * (metaSideRaycastDistance - *h), eng::Space::World);
        if (auto h = probe(-right, metaSideRaycastDistance))
            self.translate(right * (metaSideRaycastDistance - *h), eng::Space::World);
    }
    if (playerMode == PlayerMode::MetaWalker) walkTowardsMetaWaypoint();
}

bool PlayerController::processTownButtonTouch() {
    GameManager* gm = gameManager.get();
    MetaBuildableItemController* building = gm ? gm->ads.activeMetaBuilding.get() : nullptr;
    MetaRvKioskController* kiosk = gm ? gm->ads.activeMetaKiosk.get() : nullptr;
    if (!building && !kiosk) return false;
    eng::Pointer& pointer = world().pointer();
    // The card of the active building, or else of the active kiosk, under the finger.
    auto buttonHit = [&]() -> bool {
        auto* rendering = world().system<eng::Rendering>();
        eng::Camera* camera = rendering ? rendering->mainCamera() : nullptr;
        eng::Physics* physics = world().system<eng::Physics>();
        if (!camera || !physics) return false;
        auto hit = physics->rayCast(camera->screenPointToRay(pointer.position()), 100,
                                    world().layerMask({"MetaButtonPopup"}));
        if (!hit || !hit->collider) return false;
        auto* button = hit->collider->node().get<MetaButtonPopupController>();
        if (!button) return false;
        if (building) return button->assignedBuilding.get() == building;
        return button->assignedKiosk.get() == kiosk;
    };
    bool suppressed = false;
    if (pointer.down()) {
        metaButtonMouseDownComplete = buttonHit();
        suppressed = metaButtonMouseDownComplete;
    } else if (pointer.held()) {
        suppressed = metaButtonMouseDownComplete;
    }
    if (pointer.up() && metaButtonMouseDownComplete && buttonHit()) {
        metaButtonMouseDownComplete = false;
        if (building)
            building->OnButtonPressed();
        else
            kiosk->StartRVClaim();
        suppressed = true;
    }
    return suppressed;
}

// ---- the jump into the town ----

void PlayerController::DoMetaGameStartJump(bool doJump, const eng::Vec3& jumpTarget) {
    eng::Node& self = node();
    GameManager* gm = gameManager.get();
    LevelController* level = gm ? gm->currentLevel.get() : nullptr;
    if (!doJump || !level) {
        self.setPosition(jumpTarget);
        MetaGameStartJumpComplete(false, jumpTarget);
        return;
    }
    eng::Node& pivot = world().createNode("JumpPivot", &level->node());
    eng::Node& end = world().createNode("JumpPivotEndPoint");
    for (eng::Node* n : {&pivot, &end}) {
        n->setPosition(self.position());
        n->setRotation(self.rotation());
    }
    pivot.translate(pivot.forward() * (glm::length(jumpTarget - self.position()) * 0.5f),
                    eng::Space::World);
    end.setParent(&pivot, true);
    transformToFollowInJump = end;
    SetPlayerState(PlayerState::Jump);
    // Half a turn about the pivot's own x axis flips the end point over onto the target.
    eng::CallbackRef<PlayerController> me(*this);
    eng::Ref<eng::Node> pivotRef(pivot);
    eng::Tweens::install(world())
        .rotateBy(pivot, eng::Vec3(180, 0, 0), kMetaJumpSeconds)
        .ease(eng::Ease::Linear)
        .onComplete([me, pivotRef, jumpTarget] {
            if (PlayerController* p = me.get()) p->MetaGameStartJumpComplete(true, jumpTarget);
            if (eng::Node* n = pivotRef.get()) n->world().destroy(*n);
        });
    gm->PlaySound(GameManager::GameSound::JumpPadStart);
    gm->DoHaptic(platform::HapticType::MediumImpact, true);
}

void PlayerController::MetaGameStartJumpComplete(bool includeJump, const eng::Vec3& jumpTarget) {
    SetPlayerState(PlayerState::Idle);
    GameManager* gm = gameManager.get();
    if (includeJump) {
        transformToFollowInJump.reset();
        node().setPosition(jumpTarget);
        if (gm) {
            gm->PlaySound(GameManager::GameSound::JumpPadEnd);
            gm->DoHaptic(platform::HapticType::MediumImpact, true);
        }
    }
    LevelController* level = gm ? gm->currentLevel.get() : nullptr;
    if (MetaGameController* meta = level ? level->metaGame.get() : nullptr)
        meta->OnMetaGameStartJumpComplete();
    if (eng::Node* counter = metaCounterContainer.get()) counter->setActive(true);
    UpdateMetaCounter();
}

// ---- buildings ----

void PlayerController::OnPlayerEnteredBuildableTrigger(MetaBuildableItemController& building) {
    metaActiveBuilding = building;
    metaBuildingRequiredResourceCountToComplete = building.GetRequiredResourceCountToComplete();
    building.OnPlayerEnteredTrigger(this);
    metaBuildingTriggerEnterTime = static_cast<float>(world().clock().sceneTime());
    metaBuilingTriggerThrowStartTime =
        metaBuildingTriggerEnterTime + metaWaitDurationBeforeThrowingResources;
}

void PlayerController::OnPlayerExitedBuildableTrigger() {
    if (MetaBuildableItemController* building = metaActiveBuilding.get())
        building->OnPlayerExitedTrigger(this);
    metaBuildingRequiredResourceCountToComplete = 0;
    metaBuildingTriggerEnterTime = 0;
    metaBuilingTriggerThrowStartTime = 0;
    metaActiveBuilding.reset();
}

void PlayerController::onTriggerExit(eng::Collider& other) {
    if (other.node().get<MetaBuildableItemTriggerController>() && metaActiveBuilding)
        OnPlayerExitedBuildableTrigger();
    else if (other.node().get<MetaRvKioskController>() && metaActiveKiosk)
        OnPlayerExitedKioskTrigger();
}

void PlayerController::processBuildingThrows() {
    MetaBuildableItemController* building = metaActiveBuilding.get();
    if (!building || building->showingRvPromptUI) return;
    const float now = static_cast<float>(world().clock().sceneTime());
    const eng::Pointer& pointer = world().pointer();
    // Throwing pauses while the player steers.
    if (now < metaBuilingTriggerThrowStartTime || pointer.held() || pointer.down()) return;
    // A video building is paid from its card, not by throwing.
    using Resource = MetaBuildableItemController::ResourceType;
    if (building->resourceType == Resource::RV) return;
    GameManager* gm = gameManager.get();
    const bool somethingToThrow = building->resourceType == Resource::SizeUnits
                                      ? GetMetaSizeUnitCount() != 0
                                      : gm && gm->wallet.currentGemCount >= 1;
    const bool required = metaBuildingRequiredResourceCountToComplete > 0;
    if (somethingToThrow && required) {
        metaBuilingTriggerThrowStartTime = now + metaResourceThrowFrequency;
        ThrowResourceToBuilding();
    } else if (required && building->RvBuildCompleteIsAvailable()) {
        // Nothing left to give: the missing units for a video.
        building->ShowRvPromptToCompleteBuilding();
    } else {
        // Built, or nothing to offer: the runner moves on (it stays on the pad).
        building->OnPlayerExitedTrigger(this);
        metaActiveBuilding.reset();
    }
}

void PlayerController::ThrowResourceToBuilding() {
    MetaBuildableItemController* building = metaActiveBuilding.get();
    GameManager* gm = gameManager.get();
    if (!building || !gm) return;
    const int a =
        std::min(metaBuildingRequiredResourceCountToComplete, building->resourceUnitsPerThrow);
    if (a <= 0) return;
    int thrown = 0;
    using Resource = MetaBuildableItemController::ResourceType;
    if (building->resourceType == Resource::SizeUnits) {
        const int e = std::min(a, wholeUnits(currentHeight, metaCounterHeightUnit));
        const int f =
            e < a ? std::min(a - e, wholeUnits(currentWidth - defaultWidth, metaCounterWidthUnit))
                  : 0;
        if (e + f < 1) return;
        if (e >= 1) ChangeHeight(currentHeight - e * metaCounterHeightUnit);
        if (f >= 1) ChangeWidth(currentWidth - f * metaCounterWidthUnit);
        thrown = e + f;
    } else if (building->resourceType == Resource::Gems) {
        const int p = std::min(gm->wallet.currentGemCount, a);
        // The stored wallet has the last word: gems it refuses are not thrown.
        if (p <= 0 || !gm->MakeGemPurchase(p)) return;
        thrown = p;
    } else {
        return;
    }
    metaBuildingRequiredResourceCountToComplete -= thrown;
    LevelController* level = gm->currentLevel.get();
    MetaGameController* meta = level ? level->metaGame.get() : nullptr;
    if (MetaResourceThrowController* flight = meta ? meta->GetNextThrow() : nullptr)
        flight->DoThrow(*this, *building, thrown);
    else
        building->OnReceivedResource(thrown);  // nothing to fly with: delivered at once
}
