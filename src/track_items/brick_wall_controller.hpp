#pragma once
// A wall of bricks across the track with a small launch plate in front of it. A runner who
// steers onto the plate is flipped head over heels over the wall onto a landing point; one
// who runs into the wall smashes it into flying bricks and takes a hit. Either happens once,
// and the one rules out the other.
//
//   BrickWall                         BrickWallController
//     JumpPadMesh                     the plate, trigger tagged "BrickWallJumpPad"
//     JumpStartPoint, LandingPoint    take-off and landing of the flip
//     Pivot                           the flip's highest point, above the wall
//     GemPivot                        centre of the gem arc over the wall
//       GemEndPoint                   swung round to lay the gems
//     WallContainer                   the bricks (rigid bodies, kinematic until smashed)
//       WallTrigger                   trigger tagged "BrickWall", scaled to the wall's height
//     WallCapsContainer               cap slabs on top of the wall
//     Carrier                         flies the flip
//       CarrierHeightAdjust           the runner hangs this far below the carrier
//         CarrierPlayerPositionAdjust the runner is parented here during the flip
//     CameraTarget                    what the camera follows during the flip
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class LevelController;
class PlayerController;
namespace eng {
class MeshRenderer;
}  // namespace eng

class BrickWallController final : public eng::ComponentBase<BrickWallController> {
  public:
    static constexpr int kRenderQueue = 1998;
    static constexpr int kBricksPerRow = 6;
    // A smashed brick is gone after a random time in this range, seconds.
    static constexpr float kBrickLifetimeMin = 4;
    static constexpr float kBrickLifetimeMax = 5;
    static constexpr float kExplosionRadius = 20;
    static constexpr float kExplosionUpwardModifier = 1;

    float animationDuration = 1;  // seconds of the flip
    int wallHeight = 2;           // rows of bricks
    float wallPadDistance = 2;    // plate to wall; the landing is as far beyond the wall
    float pivotPaddingAboveWall = 1;
    float jumpPadXOffset = 0;
    int gemCount = 0;
    float gemDistance = 1;  // radius of the gem arc
    eng::Ref<eng::Node> jumpPadMesh, jumpStartPoint, landingPoint, pivot, gemPivot, gemEndPoint,
        wallContainer, wallTrigger;
    eng::Ref<eng::Node> wallCube;  // the first brick; every other brick is a copy
    eng::Ref<eng::Node> wallCapsContainer;
    std::vector<eng::Ref<eng::Node>> wallCaps;
    eng::Ref<eng::Node> carrier, carrierHeightAdjust, carrierPlayerPositionAdjust;
    eng::Ref<eng::Node> cameraTarget;
    std::vector<eng::Ref<eng::Node>> wallCubes;  // caps, then bricks row by row
    float wallExplosionForce = 10;
    eng::Ref<LevelController> level;
    eng::Ref<PlayerController> player;
    std::vector<eng::Ref<eng::MeshRenderer>> meshes;
    bool jumpPadHasBeenHit = false;
    bool wallHasBeenHit = false;

    // Builds the wall to its height, puts the plate, flip and landing in place and lays the
    // gem arc. The placement has set the layout's values first.
    void InitBrickWall(LevelController* level);
    // The runner reached the plate: the flip over the wall, once.
    void OnJumpPadHit(PlayerController& player);
    // The runner ran into the wall: the bricks burst away and the runner takes a hit, once,
    // and never after a flip.
    void OnWallHit(PlayerController& player);
    // The flip has landed: the runner is handed back.
    void OnJumpComplete();

  private:
    void buildBricks();
    void layGems();
    void flyCarrier(float duration);
};
