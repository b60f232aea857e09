#pragma once
// The character's body: a stick figure of bone segments rebuilt every frame from an
// invisible animated reference rig. Height lengthens the torso, width thickens every segment
// and spreads the limbs sideways; the rig's clip is chosen through its "mode" parameter.
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/rig_player.hpp"
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "player/bone_segment_controller.hpp"
#include "player/section_tracker_controller.hpp"
#include "player/segment_skin.hpp"

// What the skeleton tells the character it belongs to. PlayerController implements it: the
// width and height notices forward to GameManager (and from there to the level), the size
// notice to the active zip line. Size changes themselves come in through UpdateSegmentWidths
// and UpdateHeight, called by the character's size tweens.
class SkeletonHost {
  public:
    virtual ~SkeletonHost() = default;
    // Only while the skeleton is enabled.
    virtual void OnSkeletonWidthChanged() {}
    virtual void OnSkeletonHeightChanged() {}
    // After every width or height update, even while disabled.
    virtual void OnSkeletonSizeChanged() {}
};

class SkeletonController final : public eng::ComponentBase<SkeletonController> {
  public:
    enum class PlayerAnimation {
        Idle = 0,
        Run = 1,
        Sprint = 2,
        Walk = 3,
        Jump = 4,
        Slide = 5,
        Dance = 6,
        Sad = 7,
        Fall = 8,
        FlyingKick = 9,
        WaitingToFight = 10,
        Fighting = 11,
        ZipLineHanging = 12,
    };

    struct ChainItem {
        eng::Ref<eng::Node> transform;
        bool isHead = false;
        bool isUpperBodyRoot = false;
        bool isKickingFoot = false;
    };
    struct SectionChain {
        std::vector<ChainItem> chain;
    };
    struct SkeletonSection {
        eng::Ref<eng::Node> parentTransform;
        std::vector<SectionChain> chains;
        bool isUpperBody = false;
    };

    // The "mode" value an animation request writes; none for Fighting and unknown values.
    static std::optional<int> modeFor(PlayerAnimation animation);

    eng::Ref<eng::RigPlayer> anim;
    float torsoLengthAdjustment = 0;
    float segmentWidth = 0.2f;
    float xMultiplier = 2;
    std::vector<SkeletonSection> trackingSections;
    eng::Ref<eng::Node> sectionTrackerPrefab;
    std::vector<eng::Ref<eng::Node>> boneSegmentPrefabs;
    int useBoneSegmentPrefabId = 0;
    eng::Ref<eng::Node> referenceTorsoStart, referenceTorsoEnd;
    eng::Ref<eng::Node> referenceLocalUtil;
    eng::Ref<eng::Node> upperBodyParent, lowerBodyParent;
    eng::Ref<BoneSegmentController> torsoSegment;
    eng::Ref<BoneSegmentController> upperBodyRoot;
    eng::Ref<eng::Node> kickingFootTransform;
    eng::Ref<eng::Node> headTransform;
    eng::Ref<BoneSegmentController> brokenTorsoTop, brokenTorsoBottom;
    std::vector<eng::Ref<SectionTrackerController>> sectionTrackers;
    std::vector<eng::Ref<BoneSegmentController>> boneSegments;
    eng::Ref<eng::Node> yAdjustment;
    bool isBackBroken = false;
    std::vector<int> punchingAnimModes{21, 22, 23, 29};
    std::vector<int> kickingAnimModes{24, 25, 26, 27, 28};
    std::vector<int> punchAndKickAnimModes{21, 22, 23, 24, 25, 26, 27, 28, 29};
    bool isDisabled = false;

    // Builds the figure; false (with a logged reason, nothing built) when the template is
    // incomplete. The host may be null.
    bool InitSkeleton(SkeletonHost* host);
    bool isInitialised() const { return setup_.initialised; }
    void setHost(SkeletonHost* host) { setup_.host = host; }

    void UpdateSegmentWidths(float width);
    void UpdateHeight(float newHeight);
    void UpdateParentPositions();
    void UpdateBoneSegments();
    void SetAnimationState(PlayerAnimation animation);
    void ResetAnimator();
    void SetNextRandomPunchAnimation();
    void SetNextRandomKickAnimation();
    void SetNextRandomFightAnimation();
    eng::Node* GetHeadSphereTransform() const;
    void EnableSkeleton();
    void DisableSkeleton();
    void DoBarrierTorsoHit(const eng::Vec3& barrierTopPosition,
                           const eng::Vec3& barrierBottomPosition);
    void UpdateBrokenTorsoPositions();
    void OnBrokenTorsoComplete();
    void DestroyAnimation();
    void ApplySkin(const SegmentSkin& skin);
    // Keeps the rig with the level so it goes away with it.
    void ReparentAnimationToLevel(eng::Node& levelNode);

    void onFrame() override;

  private:
    void setMode(int mode);
    void setRandomMode(const std::vector<int>& modes);
    // Checks the references set-up needs; names the first one missing.
    std::string missingPart() const;
    BoneSegmentController* createSegment(const SectionTrackerController& tracker);
    // UpdateParentPositions and UpdateBoneSegments in the frame of the rig's scratch node.
    void placeUpperBody(const BoneSegmentController::ScratchFrame& rigFrame);
    void placeBones(const BoneSegmentController::ScratchFrame& rigFrame);
    void setSegmentsShown(bool shown);

    // Not copied with the component: a copy of the template is set up afresh.
    struct Setup {
        SkeletonHost* host = nullptr;
        bool initialised = false;
        Setup() = default;
        Setup(const Setup&) {}
        Setup& operator=(const Setup&) { return *this; }
    };
    Setup setup_;
};
