#pragma once
// A construction site in a town block: the runner stands on its pad and throws resources
// (gems, its own size, or one rewarded video) until the delivered amount reaches the cost;
// then the parts fly into place and the building stays built. Progress is stored at every
// delivery, so a building can be finished over several visits.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/ease.hpp"

namespace eng {
class Node;
class TextLabel;
class Mesh;
class KeyValueStore;
}  // namespace eng

class GameManager;
class PlayerController;
class MetaBuildableItemController;

// What a building needs from the block that holds it. The town block implements it; a
// building without a block still works, saving under an empty block name.
class MetaBuildingBlock {
  public:
    virtual ~MetaBuildingBlock() = default;
    // The block's name as used in save keys (template name + "_index_" + counter).
    virtual std::string BlockName() const = 0;
    // A building finished during play (never called while initialising).
    virtual void OnBuildingComplete(MetaBuildableItemController& building, bool initialising) = 0;
    // The shared video-prompt template for buildings without their own; may be null.
    virtual const eng::Node* RvButtonPopupPrefab() const = 0;
};

// One piece of a finished building. Its built pose is recorded when it is created, so the
// assembly animation knows where to fly it back to.
class MetaBuildingPartController final : public eng::ComponentBase<MetaBuildingPartController> {
  public:
    bool onlyVisibleDuringAnimation = false;  // scaffolding
    bool doNotRotate = false;
    bool scaleUpY = false;  // grows out of the ground instead of flying in
    eng::Vec3 builtLocalPosition{0};
    eng::Vec3 builtLocalRotation{0};  // Euler angles, degrees
    eng::Vec3 builtScale{1};
    eng::Ref<eng::Node> builtParent;
    bool isLastItem = false;
    eng::Ref<MetaBuildableItemController> building;

    void onCreate() override { RecordBuiltPose(); }
    void RecordBuiltPose();
    // Hidden, and scaled (and turned) away from its built pose.
    void PrepareForAnimtation();
    // Shows the part and moves it back to its built pose after `delay` seconds.
    void Animate(float delay, bool last, float duration, eng::Ease ease);
    void AnimationComplete();
};

// The progress ring: a flat annulus in the node's xz plane, swept from +z clockwise.
class MetaProgressRing final : public eng::ComponentBase<MetaProgressRing> {
  public:
    float innerRadius = 0.8f;
    float outerRadius = 1;
    int segments = 64;  // for a full turn
    float sweepDegrees = 0;
    eng::Color color{1, 1, 1, 1};
    std::shared_ptr<eng::Mesh> mesh;  // shared with the node's renderer

    void SetSweep(float degrees);
    void RebuildMesh();
};

class MetaBuildableItemController final : public eng::ComponentBase<MetaBuildableItemController> {
  public:
    enum class ResourceType { Gems = 0, SizeUnits = 1, RV = 2 };
    enum class BuildingState {
        AwaitingDependent = 0,
        AwaitingStart = 1,
        PartiallyComplete = 2,
        Complete = 3
    };
    enum class RvButtonMode { ClaimBuilding = 0, FinishBuilding = 1 };

    static constexpr const char* kClaimPlacement = "MetaBuildBuilding";
    static constexpr const char* kFinishPlacement = "MetaFinishBuilding";
    // About this many throws fill any building.
    static constexpr int kThrowsPerBuilding = 50;
    static constexpr float kTriggerGrowScale = 1.1f;
    static constexpr float kTriggerScaleSeconds = 0.25f;
    static constexpr float kRvRewardDelay = 0.5f;

    std::string buildingName = "Office";
    ResourceType resourceType = ResourceType::Gems;
    BuildingState buildingState = BuildingState::AwaitingStart;
    RvButtonMode rvButtonMode = RvButtonMode::ClaimBuilding;
    int cost = 100;
    int resourceUnitsPerThrow = 1;
    int progress = 0;
    bool complete = false;
    eng::Ref<eng::Node> footprintContainer;
    eng::Ref<eng::Node> buildingContainer;
    eng::Ref<eng::Node> triggerContainer;
    eng::Ref<eng::TextLabel> percentText;
    eng::Ref<MetaProgressRing> percentChart;
    eng::Ref<eng::TextLabel> footprintTitleText;
    eng::Ref<eng::TextLabel> triggerTitleText;
    eng::Ref<eng::TextLabel> triggerProgressText;
    eng::Ref<eng::Node> gemIcon, sizeIcon, videoIcon;
    eng::Ref<eng::Node> rvPromptUiContainer;
    eng::Ref<eng::Node> rvPromptScaler;
    eng::Ref<eng::TextLabel> rvPromptBuildText;
    float rvPromptScaleDuraction = 0.25f;
    float rvPromptScaleUpStartDelay = 1;
    float buildPercentageToOfferRvToComplete = 0.65f;
    std::vector<eng::Ref<eng::Node>> targetPoints;
    eng::Ref<MetaBuildableItemController> dependentOn;
    std::vector<eng::Ref<MetaBuildableItemController>> dependents;
    float buildingPartAnimationDuration = 1;
    eng::Ease buildingPartAnimationEase = eng::Ease::InOutQuad;
    float fullAnimationDuration = 1;
    float buildingAnimationPerPartDelay = 0.1f;
    std::vector<eng::Ref<MetaBuildingPartController>> parts;
    MetaBuildingBlock* block = nullptr;  // the block owns the building, so outlives it
    std::string altSaveName;
    bool showingRvPromptUI = false;
    bool rvRewardPending = false;  // a paid video's units arrive after kRvRewardDelay
    int loopCount = 0;
    eng::Ref<PlayerController> activePlayer;
    // Found by name on first use when not set.
    eng::Ref<GameManager> gameManager;

    void InitBuildableItem(MetaBuildingBlock* owner, int loop);
    void UpdateState(bool initialising);
    void RefreshUI();
    // Adds delivered units (capped at the cost); 0 only redraws the counters.
    void AddResources(int count);
    void OnReceivedResource(int count) { AddResources(count); }
    void MarkAsCompleted(bool initialising);
    void RegisterDependent(MetaBuildableItemController& dependent);
    void UpdateDependent();
    void PrepareBuildingForAnimation();
    void DoBuildingAnimation();
    void HideItemsOnlyVisibleForAnimation();
    void OnLastItemAnimationComplete();
    // Null when the building has no target points.
    eng::Node* GetRandomResourceTargetPoint();
    int GetRequiredResourceCountToComplete() const { return cost - progress; }
    void OnPlayerEnteredTrigger(PlayerController* character);
    void OnPlayerExitedTrigger(PlayerController* character);
    std::string GetSaveName() const { return altSaveName.empty() ? buildingName : altSaveName; }
    std::string SaveKey() const;
    void OnButtonPressed() { StartRVClaim(); }
    void StartRVClaim();
    void CompleteRVClaim();
    bool RvBuildCompleteIsAvailable();
    void ShowRvPromptToCompleteBuilding();
    void ShowRvPromptToBuild();
    void HideRvPrompt();

    // The texts the site shows.
    static std::string UpperCase(const std::string& text);
    static std::string ClaimPromptText(const std::string& name);
    static std::string FinishQuestionText(const std::string& name);
    static std::string FinishOfferText(int missingUnits);
    static std::string CounterText(int progress, int cost);
    static std::string PercentText(int percent);
    // Units per throw so that about kThrowsPerBuilding throws fill a building.
    static int UnitsPerThrow(int cost);

    GameManager* manager();

  private:
    eng::KeyValueStore* store() const;
    void saveProgress();
    void showPrompt(RvButtonMode mode, const std::string& text, float delay);
    void setBuildingCollidersEnabled(bool enabled);
    void setIdle();
    int percent_ = 0;
};
