#pragma once
// The camera rig: nested nodes that follow the live player. The root moves to the player
// every frame (sideways softly), `lift` rises and `zDepth` pulls back as the player grows,
// and short scripted moves turn, roll or tilt the view for the end sequence, the boss, the
// zip line and the town.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/ease.hpp"

class GameManager;
class PlayerController;

class CameraRigController final : public eng::ComponentBase<CameraRigController> {
  public:
    eng::Ref<eng::Node> target;  // declared; nothing uses it
    eng::Ref<eng::Node> yRotation, zDepth, lift, camera;
    float minCameraHeight = 1;  // declared tuning value; not read
    float yFactor = 2;
    float zFactor = 2;
    float xPosLerp = 0.1f;
    float bossJumpDelay = 1.5f;
    float bossJumpCameraRollAngle = 70;
    float bossJumpCameraRollDuration = 0.5f;
    eng::Ease bossJumpCameraRollEase = eng::Ease::InOutQuad;
    float mainGameCameraAngle = 20;
    float metaGameCameraAngle = 45;
    float metaGameHeightAdjustment = 3;
    float metaGameDepthAdjustment = 3;
    eng::Ref<GameManager> gameManager;
    eng::Ref<PlayerController> player;
    bool trackingActive = false;
    bool disableDepthTracking = false;
    float liftHeight = 0;
    float depth = 0;
    int followingNpcCount = 0;
    float startingCameraRotation = 0;
    bool enableTempraryTarget = false;
    eng::Ref<eng::Node> temporaryTarget;

    // Reads the base offsets from the rig's nodes.
    void onCreate() override;
    // After the characters have moved.
    int frameOrder() const override { return 100; }
    void onFrame() override;

    void InitCamRig(GameManager& manager);
    void Reset();
    void RotateCamera(float angle, float duration);
    void RollCameraRig(float angle, float duration);
    void TweenCamRotationAndDistance(float angle, float distance, float duration);
    void DoBossJumpCameraMovements();
    void DoBossKilledCameraMovements() {}
    void SetTemporaryTarget(eng::Node& tempTarget);
    void DisableTemporaryTarget();
    void EnableTracking(bool active) { trackingActive = active; }
    void SetPlayer(PlayerController* newPlayer);
    void UpdateFollowingNPCs(int count) { followingNpcCount = count; }
    void ConfigureForMetaGame(bool useMovement);
    void OnPlayerSkeletonHeightChanged() {}
    void OnPlayerBoneSegmentWidthChanged() {}

  private:
    void resetDepth();
};
