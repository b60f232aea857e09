#pragma once
// The live runner and its template, the camera rig, and the pregame camera fly-over.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/ease.hpp"

namespace eng {
class Node;
}
class CameraRigController;
class PlayerController;

struct CastAndCamera {
    // One move of the pregame camera fly-over; the waypoint is filled when it plays.
    struct AnimationStep {
        float duration = 1;
        float delay = 0;  // before the move; the first step has none
        eng::Ease ease = eng::Ease::InOutQuad;
        bool animateRotation = false;
        eng::Ease rotationEase = eng::Ease::InOutQuad;
        eng::Ref<eng::Node> waypoint;
    };

    eng::Ref<PlayerController> player;
    eng::Ref<eng::Node> playerPrefab;
    eng::Ref<eng::Node> trackStartPosition;
    // A size saved for the next level's runner (the town's keep-size kiosk saves it).
    bool useSavedPlayerSizeForNextLevel = false;
    eng::Vec2 savedPlayerSize{0, 0};

    eng::Ref<CameraRigController> camRig;
    eng::Vec3 defaultCamRigPosition{0};
    eng::Ref<eng::Node> animationCamera;
    std::vector<AnimationStep> pregameAnimationSteps;
    std::vector<eng::Ref<eng::Node>> animationTransforms;

    // The shop's turning display character joins here with the shop.
    eng::Ref<eng::Node> playerParentTransform;
    float shopDemoPlayerRotationSpeed = 50;
    bool shopDemoActive = false;
};
