#pragma once
// The live runner and its template, the camera rig, and the pregame camera fly-over.
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/ease.hpp"

namespace eng {
class Material;
class Node;
}  // namespace eng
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

    // The shop's display figure, turning on its stand while the shop is open.
    eng::Ref<PlayerController> shopDemoPlayer;
    eng::Ref<eng::Node> shopDemoContainer;
    eng::Ref<eng::Node> playerParentTransform;
    float shopDemoPlayerRotationSpeed = 50;
    bool shopDemoActive = false;

    // What team-mates and opponents wear: waiting on the track, following, in a match.
    std::shared_ptr<eng::Material> collectibleDefaultMaterial, collectibleFollowingMaterial,
        collectibleMatchMaterial;
};
