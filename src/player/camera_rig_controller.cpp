/*
 * Moves the camera rig after the followed character and runs its scripted turns, rolls and zooms.
 * Base height and depth are read once from the nodes, and the per-frame step then eases lift and
 * depth towards targets computed from those bases, the player's torso growth and the game mode.
 * Scripted moves hand the same nodes to tweens, so the tracking flags decide whether the frame
 * step also writes to them. InitCamRig must supply the manager and player before anything is
 * followed.
 */
#include "player/camera_rig_controller.hpp"

#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "player/player_controller.hpp"

using eng::Vec3;

namespace {

// Moves `value` towards `target` by the frame's delta time as the factor: an exponential
// approach with a time constant of about a second.
float approach(float value, float target, float dt) {
    // At 60 frames a second the factor is about 0.017, so a gap of 3 closes by roughly 0.05 in one
    // frame.
    return eng::math::lerp(value, target, dt);
}

}  // namespace

// These bases must be taken before anything moves the nodes: later targets are offsets from them,
// so growth never accumulates from frame to frame.
void CameraRigController::onCreate() {
    if (eng::Node* l = lift.get()) liftHeight = l->localPosition().y;
    if (eng::Node* z = zDepth.get()) depth = z->localPosition().z;
}

void CameraRigController::InitCamRig(GameManager& manager) {
    gameManager = manager;
    player = manager.cast.player;
    trackingActive = true;
    if (startingCameraRotation != 0) RotateCamera(startingCameraRotation, 0);
}

void CameraRigController::SetPlayer(PlayerController* newPlayer) {
    player = newPlayer;
}

void CameraRigController::onFrame() {
    PlayerController* followed = player.get();
    if (!trackingActive || !followed) return;
    eng::Node& root = node();
    eng::Node* temporary = enableTempraryTarget ? temporaryTarget.get() : nullptr;
    Vec3 point = temporary ? temporary->position() : followed->node().position();
    Vec3 at = root.position();
    // The sideways factor applies per frame, without delta time: at 0.1, a gap of 2 shrinks to 1.8
    // after one frame. Height and forward position are copied outright.
    root.setPosition({eng::math::lerp(at.x, point.x, xPosLerp), point.y, point.z});

    SkeletonController* body = followed->skeleton.get();
    float h = body ? body->torsoLengthAdjustment : 0;
    GameManager* gm = gameManager.get();
    bool meta = gm && gm->mode == GameManager::GameMode::Meta;
    float dt = world().clock().deltaTime();

    if (eng::Node* l = lift.get()) {
        Vec3 p = l->localPosition();
        // With yFactor 2, a torso adjustment of 1 raises the target by 0.5, and meta mode adds 3
        // more by default.
        float y = liftHeight + h / yFactor + (meta ? metaGameHeightAdjustment : 0);
        l->setLocalPosition({p.x, approach(p.y, y, dt), p.z});
    }
    // Meta mode keeps adjusting depth even when disableDepthTracking is set.
    if (eng::Node* z = zDepth.get(); z && (meta || !disableDepthTracking)) {
        float targetZ = depth - h / zFactor;
        if (meta) {
            targetZ -= metaGameDepthAdjustment;
        } else if (LevelController* level = gm ? gm->currentLevel.get() : nullptr;
                   level &&
                   level->endSequenceType == LevelController::EndSequenceType::TeamCollection) {
            // This replaces the growth pull-back instead of adding to it: a base of -10 with four
            // followers gives -14, whatever the player's height.
            targetZ = depth - static_cast<float>(followingNpcCount);  // a unit per team-mate
        }
        Vec3 p = z->localPosition();
        z->setLocalPosition({p.x, p.y, approach(p.z, targetZ, dt)});
    }
}

// Snaps instead of easing, and restores the bare base offsets; the next tracked frames ease the
// player's growth back in.
void CameraRigController::Reset() {
    DisableTemporaryTarget();
    node().setRotation(eng::math::identity());
    if (eng::Node* y = yRotation.get()) y->setRotation(eng::math::identity());
    trackingActive = true;
    disableDepthTracking = false;
    followingNpcCount = 0;
    resetDepth();
    if (eng::Node* c = camera.get()) c->setLocalEulerAngles({mainGameCameraAngle, 0, 0});
    if (eng::Node* l = lift.get()) {
        Vec3 p = l->localPosition();
        l->setLocalPosition({p.x, liftHeight, p.z});
    }
}

void CameraRigController::resetDepth() {
    if (eng::Node* z = zDepth.get()) {
        Vec3 p = z->localPosition();
        z->setLocalPosition({p.x, p.y, depth});
    }
}

void CameraRigController::RotateCamera(float angle, float duration) {
    eng::Tweens* tweens = world().system<eng::Tweens>();
    eng::Node* y = yRotation.get();
    if (!tweens || !y) return;
    tweens->rotate(*y, Vec3(0, angle, 0), duration).ease(eng::Ease::InOutQuad);
}

void CameraRigController::RollCameraRig(float angle, float duration) {
    if (eng::Tweens* tweens = world().system<eng::Tweens>())
        tweens->rotate(node(), Vec3(angle, 0, 0), duration).ease(eng::Ease::InOutQuad);
}

// The distance is an absolute local z, not an offset from the base depth. While depth tracking
// runs, onFrame writes that same coordinate, so a caller that wants the distance held sets
// disableDepthTracking first.
void CameraRigController::TweenCamRotationAndDistance(float angle, float distance, float duration) {
    eng::Tweens* tweens = world().system<eng::Tweens>();
    if (!tweens) return;
    if (eng::Node* y = yRotation.get())
        tweens->rotate(*y, Vec3(0, angle, 0), duration).ease(eng::Ease::InOutQuad);
    if (eng::Node* z = zDepth.get())
        tweens->moveLocalZ(*z, distance, duration).ease(eng::Ease::InOutQuad);
}

void CameraRigController::DoBossJumpCameraMovements() {
    eng::Tweens* tweens = world().system<eng::Tweens>();
    if (!tweens) return;
    auto sequence = tweens->sequence();
    sequence.wait(bossJumpDelay);
    sequence.then(
        tweens->rotate(node(), Vec3(bossJumpCameraRollAngle, 0, 0), bossJumpCameraRollDuration)
            .ease(bossJumpCameraRollEase));
    // The turn is local so that it ends aligned with the rolled root; a world rotation of zero
    // would cancel the roll.
    if (eng::Node* y = yRotation.get())
        sequence.with(tweens->rotateLocal(*y, Vec3(0), bossJumpCameraRollDuration)
                          .ease(bossJumpCameraRollEase));
}

// Only the followed position changes; lift and depth still depend on the player. If the target
// node disappears, onFrame falls back to the player.
void CameraRigController::SetTemporaryTarget(eng::Node& tempTarget) {
    temporaryTarget = tempTarget;
    enableTempraryTarget = true;
}

void CameraRigController::DisableTemporaryTarget() {
    temporaryTarget = {};
    enableTempraryTarget = false;
}

void CameraRigController::ConfigureForMetaGame(bool useMovement) {
    DisableTemporaryTarget();
    trackingActive = true;
    disableDepthTracking = false;
    followingNpcCount = 0;
    resetDepth();
    float d = useMovement ? 1.0f : 0.0f;
    eng::Tweens* tweens = world().system<eng::Tweens>();
    PlayerController* followed = player.get();
    if (tweens && followed) {
        // The player may be gone by the time the move ends, so the callback holds a reference and
        // checks it again.
        eng::Ref<PlayerController> who(followed);
        tweens->move(node(), followed->node().position(), d)
            .ease(eng::Ease::InOutQuad)
            .onComplete([who] {
                if (PlayerController* p = who.get())
                    p->SetPlayerState(PlayerController::PlayerState::Idle);
            });
    }
    RollCameraRig(0, d);
    RotateCamera(0, d);
    if (tweens)
        if (eng::Node* c = camera.get())
            tweens->rotateLocal(*c, Vec3(metaGameCameraAngle, 0, 0), d).ease(eng::Ease::InOutQuad);
}
