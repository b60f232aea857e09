// The start screen's upgrade buttons: their refreshes, the video that buys a level when the
// gems do not, and what a bought level changes at once (the runner, the shop's alert).
#include "game/game_manager.hpp"
#include "shop/shop_controller.hpp"

void GameManager::InitUpgradeButtons() {
    for (const eng::Ref<UpgradeButtonController>& b : upgradeButtons)
        if (UpgradeButtonController* button = b.get()) button->InitUpgradeButton(*this);
}

void GameManager::RefreshUpgradeButtons() {
    for (const eng::Ref<UpgradeButtonController>& b : upgradeButtons)
        if (UpgradeButtonController* button = b.get()) button->Refresh();
}

int GameManager::GetUpgradeLevel(UpgradeType upgradeType) const {
    for (const eng::Ref<UpgradeButtonController>& b : upgradeButtons)
        if (const UpgradeButtonController* button = b.get();
            button && button->upgradeType == upgradeType)
            return button->currentLevel;
    return 1;
}

void GameManager::OnUpgradeRVPurchaseRequested(UpgradeButtonController& button) {
    // One video at a time: a second tap while one plays would get no answer of its own.
    if (currentlyUpgradingButton.get()) return;
    currentlyUpgradingButton = eng::Ref<UpgradeButtonController>(button);
    ShowRewardedVideo(button.videoPlacement());
}

void GameManager::OnUpgradeVideoAnswered(const std::string& placement, bool rewardGiven) {
    ads.watchRVButtonInProgress = false;
    WriteToDebugText(placement + (rewardGiven ? " - rewarded" : " - not rewarded"));
    UpgradeButtonController* button = currentlyUpgradingButton.get();
    currentlyUpgradingButton = {};
    if (!rewardGiven || !button || button->videoPlacement() != placement) return;
    button->CompleteRVPurchase();
}

void GameManager::OnUpgradeComplete(UpgradeButtonController& button) {
    // The runner on the start screen takes the new level at once.
    PlayerController* player = cast.player.get();
    if (player) player->ResetForNewLevel();
    RefreshUpgradeButtons();
    if (ShopController* shop = ui.shop.get()) show(ui.alertIcon, shop->ItemsArePurchasable());
    wallet.gemCountAtStartOfLevel = wallet.currentGemCount;
    if (player) player->ShowUpgradeFx(static_cast<int>(button.upgradeType));
}
