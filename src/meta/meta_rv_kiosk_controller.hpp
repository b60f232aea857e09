#pragma once
// A kiosk in a town block sells a size boost for one rewarded video: taller, wider, both,
// or keeping the runner's size for the next level. A figure on the pad shows the offer;
// stepping on the pad pops up the video prompt, and a paid video applies the boost to the
// live player. A used kiosk leaves the block for the rest of the visit.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {
class Node;
class TextLabel;
class MeshRenderer;
}  // namespace eng

class GameManager;
class MetaBlockSectionController;
class PlayerController;

class MetaRvKioskController final : public eng::ComponentBase<MetaRvKioskController> {
  public:
    // The offer; each has a video placement of its own.
    enum class KioskRvType {
        SizeUp100 = 0,
        SizeUp150 = 1,
        SizeUp200 = 2,
        SizeUp250 = 3,
        GetTaller100 = 4,
        GetTaller125 = 5,
        GetTaller150 = 6,
        GetWider100 = 7,
        GetWider125 = 8,
        GetWider150 = 9,
        KeepSizeOnNextLevel = 10
    };
    static constexpr int kRvTypeCount = 11;

    struct RvTypeProperties {
        enum class KioskControlsConfig {
            IsSingleUpgradeTaller = 0,
            IsSingleUpgradeWider = 1,
            IsDoubleUpgrade = 2,
            IsKeepSize = 3
        };
        KioskRvType rvType = KioskRvType::SizeUp100;
        KioskControlsConfig controlsConfig = KioskControlsConfig::IsDoubleUpgrade;
        std::string rvPlacementName = "MetaSizeUp_100";
        std::string titleText;  // the kiosk shows its fixed title instead
        eng::Color fillColor{0.6f, 0.4f, 0.9f, 1};
        int firstUpgradeCount = 0;   // height units, or the single boost's units
        int secondUpgradeCount = 0;  // width units of a double boost
    };
    using ControlsConfig = RvTypeProperties::KioskControlsConfig;

    static constexpr float kFootprintGrowScale = 1.1f;
    static constexpr float kFootprintScaleSeconds = 0.25f;
    // A paid boost: the kiosk shrinks away after this long, over kScaleDownSeconds, and is
    // hidden after kHideDelay.
    static constexpr float kScaleDownDelay = 0.5f;
    static constexpr float kScaleDownSeconds = 0.25f;
    static constexpr float kHideDelay = 1;
    // The keep-size claim leaves the town this long after the paid video.
    static constexpr float kCloseTownDelay = 0.5f;
    // The keep-size figure keeps turning on its stand, a quarter turn a second.
    static constexpr float kStandQuarterTurnSeconds = 1;

    KioskRvType rvType = KioskRvType::SizeUp100;
    eng::Ref<eng::Node> footprint;
    eng::Ref<eng::MeshRenderer> fillSprite;
    eng::Ref<eng::TextLabel> titleText;
    eng::Ref<eng::Node> singleUpgradeContainer;
    eng::Ref<eng::Node> doubleUpgradeContainer;
    eng::Ref<eng::TextLabel> singleCountText;
    eng::Ref<eng::Node> singleTallerIcon, singleWiderIcon;
    eng::Ref<eng::TextLabel> doubleTallerCountText, doubleWiderCountText;
    eng::Ref<eng::Node> keepSizeSubText;
    eng::Ref<eng::Node> playerPosition;
    eng::Ref<eng::Node> popupUIPosition;
    eng::Ref<eng::Node> rvPromptUiContainer;
    eng::Ref<eng::Node> rvPromptScaler;
    eng::Ref<eng::TextLabel> rvPromptBuildText;
    float rvPromptScaleDuraction = 0.25f;
    float rvPromptScaleUpStartDelay = 1;  // kiosks pop up without it
    std::vector<RvTypeProperties> rvTypeProperties;
    RvTypeProperties currentRvTypeProperties;
    bool showingRvPromptUI = false;
    // Set by InitKiosk: before the runner lands the kiosk stands closed behind the boss.
    bool opened = false;
    // Set by a paid video: the kiosk sells once, even if the answer comes twice.
    bool used = false;
    eng::Ref<PlayerController> activePlayer;
    eng::Ref<PlayerController> playerModel;
    eng::Ref<MetaBlockSectionController> block;
    // Found by name on first use when not set.
    eng::Ref<GameManager> gameManager;

    void onCreate() override;
    void InitKiosk(MetaBlockSectionController* owner);
    void OnPlayerEnteredTrigger(PlayerController* character);
    void OnPlayerExitedTrigger(PlayerController* character);
    void ShowRvPrompt();
    void HideRvPrompt();
    std::string GetRvPromptTitleText() const;
    void OnButtonPressed() { StartRVClaim(); }
    void StartRVClaim();
    void CompleteRVClaim();
    void ScaleDownAndHideKiosk();
    // Only the keep-size figure follows the live player's size.
    void OnLivePlayerHeightChange(float height);
    void OnLivePlayerWidthChange(float width);

    // The first offer of the table for this type; null when the table has none.
    const RvTypeProperties* FindProperties(KioskRvType type) const;
    // The texts the kiosk shows.
    static std::string TitleText(ControlsConfig config);
    static std::string PromptText(const RvTypeProperties& offer);
    static std::string CountText(int units);
    // The placement names the offers may use, by type.
    static const char* PlacementName(KioskRvType type);
    static bool IsKioskPlacement(const std::string& name);

    GameManager* manager();

  private:
    void createFigure(GameManager& gm);
    void setActiveIdle();
};
