#pragma once
// A launch plate that throws the runner over a gap. The runner rides a carrier swung over a
// half circle from the plate to a landing plate one jump length ahead, through the gems (or
// power-ups) strung along the arc. The pad can launch again; a new launch replaces a
// running one.
//
//   JumpPad                         JumpPadController, sphere trigger
//     StartingPoint                 take-off, the template's origin
//     LandingPoint                  moved forward by the jump length
//     Pivot                         the arc's centre, moved forward by half of it
//       PivotEndPoint               swings from take-off over the top to the landing
//     CarrierParent                 follows PivotEndPoint during a jump
//       Carrier                     the runner follows it
//     JumpPadMesh, LandingPadMesh   the plates
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/tweens.hpp"
#include "level/level_controller.hpp"

namespace eng {
class SphereCollider;
class MeshRenderer;
}  // namespace eng

class JumpPadController final : public eng::ComponentBase<JumpPadController> {
  public:
    using AlternatingPowerupType = LevelController::LevelItem::AlternatingPowerupType;
    static constexpr int kRenderQueue = 1998;

    float jumpDistance = 10;
    int gemCount = 0;
    float gemVerticalOffset = 3;
    float jumpDurationMultiplier = 0.15f;  // seconds of flight per unit of jump length
    float jumpDuration = 3;
    eng::Ref<eng::Node> startingPoint, landingPoint, pivot, pivotEndPoint, carrierParent, carrier;
    eng::Ref<eng::Node> jumpPadMesh, landingPadMesh;
    eng::Ref<eng::SphereCollider> collider;
    float sidePositionOffset = 1.75f;  // lane of a left or right pad
    eng::Ease jumpEase = eng::Ease::InOutSine;
    std::vector<eng::Ref<eng::MeshRenderer>> meshes;
    eng::Ref<LevelController> level;
    eng::TweenHandle jumpTween;

    // Stretches the pad to its jump and strings the arc's objects, evenly spaced with none
    // at the ends: power-ups cycling through `altObjectTypes` when it has entries, else gems
    // `gemVerticalOffset` above the arc.
    void InitJumpPad(LevelController* level, float jumpDistance, int gemCount,
                     float gemVerticalOffset,
                     const std::vector<AlternatingPowerupType>& altObjectTypes);
    // Launches from where the runner touched the plate; returns the pad, whose carrier the
    // runner then follows.
    JumpPadController* StartJumpMovement(const eng::Vec3& playerPosition);
    // The flight has landed: the runner is handed back.
    void OnJumpComplete();

  private:
    // The arc at `angle` degrees from the take-off, the carrier's parent on it.
    void swingTo(float angle);
    void placeArcObjects(const std::vector<AlternatingPowerupType>& altObjectTypes);
};
