// The live player in the town: the finger works as a virtual joystick anchored where it
// touched down, and the character runs along its heading until a barrier is close ahead,
// sliding along walls instead of entering them. Everyone in the town carries a size
// counter over the head that faces the camera.
#include <optional>

#include "engine/physics/physics.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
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
        CameraRigController* rig = gm ? gm->camRig.get() : nullptr;
        if (eng::Node* camera = rig ? rig->camera.get() : nullptr) counter->lookAt(*camera);
        // Only the tilt towards the camera is kept; the counter always faces the town's view.
        eng::Vec3 angles = counter->eulerAngles();
        angles.y = 180;
        counter->setEulerAngles(angles);
    }
    // The live player's resource throw at an active building joins with the buildings.
    if (playerMode == PlayerMode::MetaWalker && !metaWalkerCaptured) ProcessMovement();
}

void PlayerController::processTownTouchInput() {
    GameManager* gm = gameManager.get();
    if (!gm || !isLivePlayer() || gm->appLockedForNoInternet) return;
    eng::Node* heading = yRotation.get();
    if (!heading) return;
    eng::Pointer& pointer = world().pointer();
    // The popup buttons of the active building or kiosk take the touch before the joystick
    // does; that stage joins with the buildings and kiosks.
    if (pointer.down()) {
        touchStartPosMeta = eng::Vec3(pointer.position(), 0);
        if (eng::Label* label = gm->levelText.get()) label->text.clear();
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
    // Walkers following their waypoints join with the walkers' waypoint class.
}
