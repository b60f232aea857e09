// The interstitial rules the manager owns: the publisher gate with the frequency rule,
// the two timed interstitials and what follows an interstitial.
#include "end_sequence/mini_game_controller.hpp"
#include "game/game_manager.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"
#include "platform/services.hpp"
#include "services/ads_controller.hpp"
#include "shop/purchase_rv_button_controller.hpp"
#include "shop/shop_controller.hpp"
#include "shop/skin_progression_controller.hpp"

namespace {

// A timed interstitial waits while a rewarded video plays: an upgrade video on the start
// screen leaves the game waiting for its start tap.
bool rewardedVideoPlaying(const AdsFlow& ads) {
    const AdsController* a = ads.controller.get();
    return a && a->isRewardedInFlight();
}

}  // namespace

bool GameManager::InterstitialAllowedNow() {
    return services().publisher().interstitialAllowed() &&
           ads.lastInterstitialAdTime <= sceneClock() - ads.interstitialAdFrequency;
}

void GameManager::ShowMidLevelInterstitialAd() {
    if (!services().publisher().interstitialAllowed() || rewardedVideoPlaying(ads)) {
        levelStartTime += 2;  // ask again two seconds later
        return;
    }
    world().clock().setTimeScale(0);
    ads.currentlyShowingMidLevelAd = true;
    ShowInterstitial();
}

void GameManager::ShowNoTouchInterstitialAd() {
    if (!services().publisher().interstitialAllowed() || rewardedVideoPlaying(ads)) {
        ads.noTouchInterstitialTimerStartTime += 2;
        return;
    }
    world().clock().setTimeScale(0);
    ads.currentlyShowingNoTouchAd = true;
    ShowInterstitial();
}

void GameManager::ShowInterstitial() {
    if (AdsController* a = ads.controller.get())
        a->showInterstitial();
    else
        InterstitialAdComplete();  // no ads component: carry straight on
}

void GameManager::InterstitialAdComplete() {
    world().clock().setTimeScale(config.defaultTimeScale);
    if (AdsController* a = ads.controller.get()) a->loadInterstitial();
    if (ads.currentlyShowingMidLevelAd) {
        ads.currentlyShowingMidLevelAd = false;
        ads.lastInterstitialAdTime = sceneClock();
        levelStartTime = sceneClock();
    } else if (ads.currentlyShowingNoTouchAd) {
        ads.currentlyShowingNoTouchAd = false;
        ads.lastInterstitialAdTime = sceneClock();
        ads.noTouchInterstitialTimerStartTime = realClock();
    } else if (ads.currentlyShowingInterstitialBeforeWin) {
        ads.currentlyShowingInterstitialBeforeWin = false;
        ads.lastInterstitialAdTime = sceneClock();
        ResumeAfterInterstitialBeforeWin();
    } else {
        ads.lastInterstitialAdTime = sceneClock();
        if (ads.startMetaAfterInterstitial)
            StartMetaGameOrNextLevel();
        else
            LoadLevel();
    }
    ads.startMetaAfterInterstitial = false;
}

// ---- rewarded videos ----

bool GameManager::RewardedVideoAvailable() {
    AdsController* a = ads.controller.get();
    return a && a->isRewardedVideoAvailable();
}

void GameManager::ShowRewardedVideo(const std::string& placement) {
    // A second tap before the first video is up would cut that video's answer short.
    if (rewardedVideoPlaying(ads)) {
        WriteToDebugText("ShowRewardedVideo ignored: a video is playing, placement: " + placement);
        return;
    }
    world().clock().setTimeScale(0);
    ads.watchRVButtonInProgress = true;
    ads.rewardedVideoType = placement;
    if (AdsController* a = ads.controller.get())
        a->showRewardedVideo(placement);
    else
        RewardVideoFinalResponseEvent(false);  // no ads component: nothing to watch
}

// Matches whole names only: "MetaSizeUp_100" becomes "MetaKiosk", while a name outside the list,
// such as "Revive", comes back unchanged.
std::string GameManager::UpdatePlacementNameForKiosk(const std::string& placement) {
    static const char* const kKiosks[] = {
        "MetaSizeUp_100",    "MetaSizeUp_150",    "MetaSizeUp_200",         "MetaSizeUp_250",
        "MetaGetTaller_100", "MetaGetTaller_125", "MetaGetTaller_150",      "MetaGetWider_100",
        "MetaGetWider_125",  "MetaGetWider_150",  "MetaKeepSizeOnNextLevel"};
    for (const char* kiosk : kKiosks)
        if (placement == kiosk) return "MetaKiosk";
    return placement;
}

void GameManager::RewardVideoLoaded() {
    // Video skins, the gems-for-a-video offer and the upgrade video badges light up.
    RefreshUpgradeButtons();
    if (ShopController* shop = ui.shop.get()) shop->RefreshButtonUI();
}

void GameManager::RewardVideoFinalResponseEvent(bool rewardGiven) {
    WriteToDebugText("RewardVideoFinalResponseEvent called... rewardGiven: " +
                     std::string(rewardGiven ? "True" : "False") +
                     ", rewardedVideoType: " + ads.rewardedVideoType);
    ads.rewardedVideoType = UpdatePlacementNameForKiosk(ads.rewardedVideoType);
    const std::string placement = ads.rewardedVideoType;
    auto said = [&](const char* name) {
        WriteToDebugText(std::string(name) + (rewardGiven ? " - rewarded" : " - not rewarded"));
    };
    // The game runs again before whatever the answer leads to.
    world().clock().setTimeScale(config.defaultTimeScale);
    if (rewardGiven && !ads.disableRVCoolDownTimer) ads.lastInterstitialAdTime = sceneClock();
    ads.rewardedVideoType = "";

    if (placement == "End_Level_Winnings") {
        ads.watchRVButtonInProgress = false;
        said("End_Level_Winnings");
        // The level's own gems are in the wallet already: the video adds what the
        // multiplier makes on top of them.
        if (rewardGiven)
            if (const MiniGameController* slider = ui.miniGame.get())
                AddMoreGems(slider->multipliedGemsEarnedCount - slider->gemsEarnedCount);
        RouteAfterWinnings();
    } else if (placement == "Skip_Level") {
        ads.watchRVButtonInProgress = false;
        said("Skip");
        if (rewardGiven) {
            eng::Ref<GameManager> self(this);
            services().publisher().levelCompleted(
                catalogue.currentUserFacingLevelNumber,
                [self] {
                    if (GameManager* gm = self.get()) gm->PublisherPlayerWonCompleteOnSkipRV();
                },
                eng::ObjectRef(this));
        } else {
            LoadLevel();
        }
    } else if (placement == "Revive") {
        ads.watchRVButtonInProgress = false;
        said("Revive");
        if (rewardGiven) {
            show(ui.panelFail, false);
            show(ui.panelRevive, true);
        } else {
            LoadLevel();
        }
    } else if (placement == "Bonus_Level") {
        ads.watchRVButtonInProgress = false;
        said("Bonus_Level");
        if (!rewardGiven) AdvanceSavedLevelProgress(true);
        LoadLevel();
    } else if (placement == "Unlock_Gift" || placement == "Accelerate_Prize") {
        ads.watchRVButtonInProgress = false;
        said(placement.c_str());
        // Without the reward the meter's buttons stay as they were.
        if (SkinProgressionController* meter = ui.skinProgression.get(); meter && rewardGiven) {
            if (placement == "Unlock_Gift")
                meter->ClaimSkin();
            else
                meter->AddProgressFromRV();
        }
    } else if (placement == "Shop_Skin") {
        ads.watchRVButtonInProgress = false;
        if (ShopController* shop = ui.shop.get()) {
            shop->OnVideoAnswered();
            if (rewardGiven) shop->CompleteRVPurchase();
        }
    } else if (placement == "Shop_Money") {
        ads.watchRVButtonInProgress = false;
        said("Shop_Money");
        if (ShopController* shop = ui.shop.get()) {
            shop->OnVideoAnswered();
            PurchaseRVButtonController* offer = shop->purchaseRVButton.get();
            if (rewardGiven) {
                AddMoreGems(offer ? offer->currentPurchaseCount : 0);
                shop->OpenShop();
            }
            // Paid or not, the offer can be asked for again.
            if (offer) offer->Refresh();
        }
    } else if (placement == "Upgrade_Speed" || placement == "Upgrade_Taller" ||
               placement == "Upgrade_Wider") {
        OnUpgradeVideoAnswered(placement, rewardGiven);
    } else if (placement == "MetaBuildBuilding" || placement == "MetaFinishBuilding") {
        ads.watchRVButtonInProgress = false;
        said(placement.c_str());
        if (rewardGiven)
            if (MetaBuildableItemController* building = ads.activeMetaBuilding.get())
                building->CompleteRVClaim();
    } else if (placement == "MetaKiosk") {
        ads.watchRVButtonInProgress = false;
        said("MetaKiosk");
        // The kiosk whose prompt the player still stands at; one left since pays nothing.
        if (rewardGiven)
            if (MetaRvKioskController* kiosk = ads.activeMetaKiosk.get()) kiosk->CompleteRVClaim();
    }
    // Any other placement is no video of this game: nothing answers it and
    // `watchRVButtonInProgress` stays set.
}
