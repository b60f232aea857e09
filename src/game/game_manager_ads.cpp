// The interstitial rules the manager owns: the publisher gate with the frequency rule,
// the two timed interstitials and what follows an interstitial.
#include "game/game_manager.hpp"
#include "platform/services.hpp"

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
    // With nothing loaded the flow goes straight on; otherwise the closed event does.
    if (!services().ads().isInterstitialReady()) {
        InterstitialAdComplete();
        return;
    }
    services().ads().showInterstitial();
}

void GameManager::InterstitialAdComplete() {
    world().clock().setTimeScale(defaultTimeScale);
    services().ads().loadInterstitial();
    if (currentlyShowingMidLevelAd) {
        currentlyShowingMidLevelAd = false;
        lastInterstitialAdTime = sceneClock();
        levelStartTime = sceneClock();
    } else if (currentlyShowingNoTouchAd) {
        currentlyShowingNoTouchAd = false;
        lastInterstitialAdTime = sceneClock();
        noTouchInterstitialTimerStartTime = realClock();
    } else {
        lastInterstitialAdTime = sceneClock();
        LoadLevel();
    }
    startMetaAfterInterstitial = false;
}
