// The interstitial rules the manager owns: the publisher gate with the frequency rule,
// the two timed interstitials and what follows an interstitial.
#include "game/game_manager.hpp"
#include "platform/services.hpp"
#include "services/ads_controller.hpp"

bool GameManager::InterstitialAllowedNow() {
    return services().publisher().interstitialAllowed() &&
           lastInterstitialAdTime <= sceneClock() - interstitialAdFrequency;
}

void GameManager::ShowMidLevelInterstitialAd() {
    if (!services().publisher().interstitialAllowed()) {
        levelStartTime += 2;  // ask again two seconds later
        return;
    }
    world().clock().setTimeScale(0);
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
    if (AdsController* a = ads.get()) a->loadInterstitial();
    if (currentlyShowingMidLevelAd) {
        currentlyShowingMidLevelAd = false;
        lastInterstitialAdTime = sceneClock();
        levelStartTime = sceneClock();
    } else if (currentlyShowingNoTouchAd) {
        currentlyShowingNoTouchAd = false;
        lastInterstitialAdTime = sceneClock();
        noTouchInterstitialTimerStartTime = realClock();
    } else if (currentlyShowingInterstitialBeforeWin) {
        currentlyShowingInterstitialBeforeWin = false;
        lastInterstitialAdTime = sceneClock();
        ResumeAfterInterstitialBeforeWin();
    } else {
        lastInterstitialAdTime = sceneClock();
        LoadLevel();
    }
    startMetaAfterInterstitial = false;
}
