#pragma once
// The advertising rules' settings and where the interstitials and rewarded videos stand.
#include <string>

#include "engine/core/object.hpp"
#include "game/game_manager_types.hpp"

class AdsController;
class MetaBuildableItemController;
class MetaRvKioskController;

struct AdsFlow {
    eng::Ref<AdsController> controller;

    // Editor values (the ready handler overwrites some of them).
    float interstitialAdFrequency = 20;  // seconds at least from one interstitial to the next
    bool disableRVCoolDownTimer = false;
    bool enableMidLevelAds = false;
    bool preventMidLevelAdsDuringEndSequence = true;
    float midLevelAdTimerDuration = 25;
    int preventMidLevelAdsBeforeLevel = 10;
    bool enableNoTouchInterstitial = false;
    float noTouchInterstitialTimer = 7;
    bool enableInterstitialBeforeWin = false;

    // Scene time of the last interstitial (or paid video), and the real time the start
    // screen's wait for a touch began.
    float lastInterstitialAdTime = 0;
    float noTouchInterstitialTimerStartTime = 0;
    bool temporarilyPreventMidLevelAds = false;
    bool currentlyShowingMidLevelAd = false;
    bool currentlyShowingNoTouchAd = false;
    bool currentlyShowingInterstitialBeforeWin = false;
    // The outcome an interstitial before the win holds back.
    GameManagerTypes::InterstitialBeforeEventType interstitialBeforeEventType =
        GameManagerTypes::InterstitialBeforeEventType::Won;
    // The interstitial between levels leads into the town instead of the next level.
    bool startMetaAfterInterstitial = false;
    bool watchRVButtonInProgress = false;
    std::string rewardedVideoType = "skip";
    // The building a "MetaBuildBuilding" or "MetaFinishBuilding" video pays for.
    eng::Ref<MetaBuildableItemController> activeMetaBuilding;
    // The kiosk whose prompt is up; a "MetaKiosk" video pays it.
    eng::Ref<MetaRvKioskController> activeMetaKiosk;
};
