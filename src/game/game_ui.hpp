#pragma once
// The screens and widgets the manager drives: canvases, panels, labels, buttons and the
// switch images, as the UI builder wired them.
#include "engine/core/object.hpp"

namespace eng {
class Image;
class Label;
class Node;
}  // namespace eng
class RvDeclineButtonController;
class ShopController;
class MiniGameController;
class SkinProgressionController;
class AndroidInAppReviewController;

struct GameUi {
    eng::Ref<eng::Node> mainCanvas, loadingCanvas, spinnerCanvas;
    eng::Ref<eng::Node> panelHUD, panelStart, panelComplete, panelFail, panelBonusLevelPrompt,
        panelRevive, panelLockedForNoInternet, panelMetaItemsComplete, panelSettings;
    float panelBackgroundOpacity = 0.5f;
    float panelBackgroundFadeDuration = 1;
    eng::Ref<eng::Label> levelText, timerText, bonusLevelTitleText;
    eng::Ref<eng::Node> shopButton, settingsButton, alertIcon, upgradeButtonsContainer,
        miniGameControlsContainer, closeMetaGameButton;
    eng::Ref<eng::Node> getWinningsMultipledButton, skipLevelButton, reviveButton;
    eng::Ref<RvDeclineButtonController> declineWinningsMultipliedButton, declineSkipLevelButton,
        declineBonusLevelButton;
    eng::Ref<eng::Image> bonusLevelPromptImage;
    eng::Ref<eng::Node> hapticOnImage, hapticOffImage, soundOnImage, soundOffImage;
    eng::Ref<ShopController> shop;
    eng::Ref<MiniGameController> miniGame;  // the winnings slider
    eng::Ref<SkinProgressionController> skinProgression;
    // The publisher's cross-promotion widget.
    eng::Ref<eng::Node> publisherCrossPromo;
    // Asks the platform for a store review after the chosen levels.
    eng::Ref<AndroidInAppReviewController> androidInAppRater;
};
