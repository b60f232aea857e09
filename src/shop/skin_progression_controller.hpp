#pragma once
// The meter on the complete screen that fills towards a free skin: the next skin of a fixed
// order fills a little more with every won level; at 100 % a video claims it (or the player
// passes it over and the next one starts). Below 100 % a video speeds it up once a screen.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/tween/tweens.hpp"
#include "shop/skin.hpp"

namespace eng {
class Image;
class Label;
class Node;
}  // namespace eng
class GameManager;
class RvDeclineButtonController;

class SkinProgressionController final : public eng::ComponentBase<SkinProgressionController> {
  public:
    enum class ProgressionState { NewProgression = 0, InProgress = 1, Completed = 2 };

    ProgressionState state = ProgressionState::NewProgression;
    eng::Ref<eng::Node> sunburst;
    int startingProgressionPercent = 9;
    int incrementalProgressionPercent = 13;
    int currentProgressAmount = 0;
    int targetProgressAmount = 0;
    bool targetProgressWillComplete = false;
    eng::Ref<eng::Image> skinBackgroundImage, skinFillImage;
    eng::Ref<eng::Label> itemTitleText, progressPercentText;
    eng::Ref<eng::Node> speedProgressButton, claimButtonControlsContainer;
    eng::Ref<RvDeclineButtonController> noThanksButton;  // in the claim's controls
    float preAnimationDelay = 1;
    float animationDuration = 2;
    float punchScaleAmount = 1.25f;
    float punchScaleDuration = 2;
    std::vector<std::string> orderedSkinNames;
    std::string currentProgressingSkinName;
    bool enableProgression = true;
    bool speedProgressComplete = false;
    std::optional<ShopSkin> currentProgressingSkin;
    eng::Ref<GameManager> gameManager;

    // The speed-up video's fixed step.
    static constexpr int kSpeedUpPercent = 20;

    void InitSkinProgression(GameManager& manager);
    void StartProgressionDisplay();
    void StopProgressionDisplay();
    std::optional<ShopSkin> GetCurrentlyProgressingSkin();
    void ResetSavedProgression();
    void DoProgressAnimation();
    void UpdateProgress(float value);
    void ProgressComplete();
    void OnPlayerTappedSpeedProgressButton();
    void AddProgressFromRV();
    void OnPlayerTappedClaimSkinButton();
    void ClaimSkin();
    void OnPlayerTappedNoThanksButton();

  private:
    // The skin table's record of that name, or none.
    const ShopSkin* skinNamed(const std::string& name) const;
    bool owned(const std::string& name) const;
    void showMeter(bool shown);
    // Sets the target from the stored progress plus `step` and starts the meter.
    void progressBy(int step);
    void reportComplete(bool showMiniGame);
    // A tap on a video button: its sound, then the video of that placement.
    void askForVideo(const char* placement);
    eng::TweenHandle meterTween_;
};
