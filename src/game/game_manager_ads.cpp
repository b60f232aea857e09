// The interstitial rules the manager owns: the publisher gate with the frequency rule,
// the two timed interstitials and what follows an interstitial.
#include "game/game_manager.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "platform/services.hpp"
#include "services/ads_controller.hpp"

// Decides when an interstitial may run, stops the game while an ad shows and sends the player on
// afterwards. The timed interstitials raise their own flag before ShowInterstitial, and
// InterstitialAdComplete reads the flags to learn which ad has ended and where to go next.
// Rewarded videos work alike, with the placement name in rewardedVideoType as the memory between
// the request and the answer. Both paths set the time scale to zero or back to its default, so a
// request must end in its completion call or the game stays frozen.
bool GameManager::InterstitialAllowedNow() {
    return services().publisher().interstitialAllowed() &&
           lastInterstitialAdTime <= sceneClock() - interstitialAdFrequency;
}

// Only the publisher gate is asked here. The spacing checked by InterstitialAllowedNow is not, so
// a caller that wants it must test it first.
void GameManager::ShowMidLevelInterstitialAd() {
    if (!services().publisher().interstitialAllowed()) {
        levelStartTime += 2;  // ask again two seconds later
        return;
    }
    world().clock().setTimeScale(0);
    // Set before the call because, with no ads component, ShowInterstitial runs the completion at
    // once and the completion reads this flag.
    currentlyShowingMidLevelAd = true;
    ShowInterstitial();
}

void GameManager::ShowNoTouchInterstitialAd() {
    if (!services().publisher().interstitialAllowed()) {
        noTouchInterstitialTimerStartTime += 2;
        return;
    }
    world().clock().setTimeScale(0);
    currentlyShowingNoTouchAd = true;
    ShowInterstitial();
}

void GameManager::ShowInterstitial() {
    if (AdsController* a = ads.get())
        a->showInterstitial();
    else
        InterstitialAdComplete();  // no ads component: carry straight on
}

void GameManager::InterstitialAdComplete() {
    world().clock().setTimeScale(defaultTimeScale);
    // Requests the next interstitial as soon as this one ends, before any level change below.
    if (AdsController* a = ads.get()) a->loadInterstitial();
    // One branch runs per completion, in this order. With no flag set, the ad is taken as one
    // between levels and the last branch loads what follows.
    if (currentlyShowingMidLevelAd) {
        currentlyShowingMidLevelAd = false;
        lastInterstitialAdTime = sceneClock();
        levelStartTime = sceneClock();
    } else if (currentlyShowingNoTouchAd) {
        currentlyShowingNoTouchAd = false;
        lastInterstitialAdTime = sceneClock();
        // This timer runs on the real clock while the level timer above runs on the scene clock,
        // so the two values must not be mixed.
        noTouchInterstitialTimerStartTime = realClock();
    } else if (currentlyShowingInterstitialBeforeWin) {
        currentlyShowingInterstitialBeforeWin = false;
        lastInterstitialAdTime = sceneClock();
        ResumeAfterInterstitialBeforeWin();
    } else {
        lastInterstitialAdTime = sceneClock();
        if (startMetaAfterInterstitial)
            StartMetaGameOrNextLevel();
        else
            LoadLevel();
    }
    // Cleared after every branch, so the choice holds for one completion only. A value set during
    // the calls above is lost here too.
    startMetaAfterInterstitial = false;
}

// ---- rewarded videos ----

bool GameManager::RewardedVideoAvailable() {
    AdsController* a = ads.get();
    return a && a->isRewardedVideoAvailable();
}

void GameManager::ShowRewardedVideo(const std::string& placement) {
    world().clock().setTimeScale(0);
    watchRVButtonInProgress = true;
    // The answer brings only a yes or no, so the placement must be stored before the video is
    // requested.
    rewardedVideoType = placement;
    if (AdsController* a = ads.get())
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
    // The upgrade and shop buttons refresh here once they exist.
}

void GameManager::RewardVideoFinalResponseEvent(bool rewardGiven) {
    WriteToDebugText("RewardVideoFinalResponseEvent called... rewardGiven: " +
                     std::string(rewardGiven ? "True" : "False") +
                     ", rewardedVideoType: " + rewardedVideoType);
    rewardedVideoType = UpdatePlacementNameForKiosk(rewardedVideoType);
    // The branches compare this copy because the member is emptied before they run.
    const std::string placement = rewardedVideoType;
    auto said = [&](const char* name) {
        WriteToDebugText(std::string(name) + (rewardGiven ? " - rewarded" : " - not rewarded"));
    };
    // The game runs again before whatever the answer leads to.
    world().clock().setTimeScale(defaultTimeScale);
    // A rewarded video counts as an ad for the interstitial spacing, so the wait starts over. A
    // refused one leaves the spacing as it was.
    if (rewardGiven && !disableRVCoolDownTimer) lastInterstitialAdTime = sceneClock();
    rewardedVideoType = "";

    if (placement == "End_Level_Winnings") {
        watchRVButtonInProgress = false;
        said("End_Level_Winnings");
        // The multiplied winnings join with the mini game.
        RouteAfterWinnings();
    } else if (placement == "Skip_Level") {
        watchRVButtonInProgress = false;
        said("Skip");
        if (rewardGiven) {
            // The callback tests this reference before using it, so an answer that finds no
            // manager does nothing.
            eng::Ref<GameManager> self(this);
            services().publisher().levelCompleted(
                currentUserFacingLevelNumber,
                [self] {
                    if (GameManager* gm = self.get()) gm->PublisherPlayerWonCompleteOnSkipRV();
                },
                eng::ObjectRef(this));
        } else {
            LoadLevel();
        }
    } else if (placement == "Revive") {
        watchRVButtonInProgress = false;
        said("Revive");
        if (rewardGiven) {
            show(panelFail, false);
            show(panelRevive, true);
        } else {
            LoadLevel();
        }
    } else if (placement == "Bonus_Level") {
        watchRVButtonInProgress = false;
        said("Bonus_Level");
        // Refusing the bonus level moves the saved progress on before loading. Accepting it loads
        // with the progress untouched.
        if (!rewardGiven) AdvanceSavedLevelProgress(true);
        LoadLevel();
    } else if (placement == "MetaBuildBuilding" || placement == "MetaFinishBuilding") {
        watchRVButtonInProgress = false;
        said(placement.c_str());
        if (rewardGiven)
            if (MetaBuildableItemController* building = activeMetaBuilding.get())
                building->CompleteRVClaim();
    }
    // Other placements (upgrades, shop, skin progression, kiosks) answer with their pieces;
    // until then `watchRVButtonInProgress` stays set for them.
}
