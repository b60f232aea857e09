#pragma once
// The boss at the top of an ordinary Default staircase. A runner that reaches its
// trampoline is carried in a higher jump to the boss and kicks it: the multiplier becomes
// 10, the boss is blown away, contact spheres pulse out from the kicking foot and the level
// counts as complete for the town behind it. A runner that runs out of width on the
// staircase is taunted instead. The boss figure's animation controller plays "mode" 2 (hit)
// and 3 or 4 (taunts).
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/ease.hpp"

class EndSequenceController;
namespace eng {
class MeshRenderer;
class RigPlayer;
}  // namespace eng

class BossSequenceController final : public eng::ComponentBase<BossSequenceController> {
  public:
    // The boss's animation "mode" values.
    static constexpr int kHitMode = 2;
    static constexpr int kTauntModeA = 3;
    static constexpr int kTauntModeB = 4;
    // Seconds from the kick to the celebration sound.
    static constexpr float kCelebrateDelay = 1.5f;

    eng::Ref<eng::Node> trampoline;  // nothing reads it
    eng::Ref<eng::Node> jumpPivot;
    eng::Ref<eng::Node> jumpEndPoint;  // child of the pivot: the runner follows it
    eng::Ref<eng::Node> metaGameRootPosition;
    eng::Ref<eng::RigPlayer> bossAnim;
    float jumpDuration = 2;
    eng::Ease jumpEase = eng::Ease::Linear;
    float jumpRotationAngle = 124;
    float camRollAngle = 70;       // nothing reads it
    float camRollDelay = 1.5f;     // nothing reads it
    float camRollDuration = 0.5f;  // nothing reads it
    eng::Ref<eng::MeshRenderer> kickContackSphere;
    int sphereCount = 0;
    float sphereEffectDelay = 0;
    float sphereDelay = 0;
    float sphereScale = 1;
    float sphereDuration = 0.5f;
    eng::Ease sphereEase = eng::Ease::OutQuad;
    std::vector<eng::Ref<eng::MeshRenderer>> spheres;
    std::vector<eng::Ref<eng::Node>> cameraAnimationWaypoints;
    eng::Ref<EndSequenceController> endSequence;

    void InitBossSequence(EndSequenceController& owner);
    eng::Node* StartJumpMovement();
    void OnJumpComplete() { OnBossHit(); }
    void OnBossHit();
    void DoKickContactSpheres(const eng::Vec3& position);
    void DoTaunt();
    void HideBoss();

  private:
    void setBossMode(int mode);
};
