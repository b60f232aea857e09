// The rewarded-video protocol: the network's reward event may come before or after its
// closed event, or not at all. The manager gets one answer per video shown: rewarded as
// soon as both events are in, not rewarded a second after a close without a reward.
#include "game/game_manager.hpp"
#include "platform/services.hpp"
#include "services/ads_controller.hpp"

double AdsController::now() const {
    return world().clock().realTime();
}

bool AdsController::isRewardedVideoAvailable() {
    const bool available = network().isRewardedAvailable();
    debug(std::string("isRewardedVideoAvailable called... value: ") +
          (available ? "True" : "False"));
    return available;
}

void AdsController::showRewardedVideo(const std::string& placement) {
    debug("showRewardedVideo called...");
    rvCallTime = now();
    rvAdClosedTime = 0;
    rvAdRewardedTime = 0;
    enableRvTimedResponse = false;
    videoInFlight_ = true;
    network().showRewarded(placement);
}

void AdsController::answer(bool rewarded) {
    enableRvTimedResponse = false;
    if (!videoInFlight_) return;  // a second close or reward for the same video
    videoInFlight_ = false;
    if (GameManager* gm = manager()) gm->RewardVideoFinalResponseEvent(rewarded);
}

void AdsController::onFrame() {
    if (interstitialInFlight_ && now() - interstitialShownTime_ > interstitialGiveUpTime) {
        debug("interstitial never closed, going on without it");
        completeInterstitial();
    }
    // A video whose close never comes pays if its reward came.
    if (videoInFlight_ && rvAdClosedTime == 0 && now() - rvCallTime > rewardedGiveUpTime) {
        debug("rewarded video never closed, answering without it");
        answer(rvAdRewardedTime != 0);
        return;
    }
    checkRewardedWindow();
}

void AdsController::checkRewardedWindow() {
    if (!enableRvTimedResponse) return;
    if (rvAdRewardedTime != 0 && rvAdClosedTime != 0) {
        debug(
            "gameManager.RewardVideoFinalResponseEvent() called from update timer... value: "
            "true");
        answer(true);
    } else if (rvAdClosedTime != 0 && now() - rvAdClosedTime > timeToAllowForRewardResponse) {
        const bool rewarded = rvAdRewardedTime != 0;
        debug("gameManager.RewardVideoFinalResponseEvent() called from update timer... value: " +
              std::string(rewarded ? "true" : "false"));
        answer(rewarded);
    }
}

void AdsController::onRewardedOpened() {
    debug("RewardedVideoAdOpenedEvent fired...");
}
void AdsController::onRewardedStarted() {
    debug("RewardedVideoAdStartedEvent fired...");
}
void AdsController::onRewardedEnded() {
    debug("RewardedVideoAdEndedEvent fired...");
}
void AdsController::onRewardedRewarded(const std::string& placement) {
    debug("RewardedVideoAdRewardedEvent fired... placement: " + placement);
    // A reward long after the close belongs to no video any more.
    if (videoInFlight_) rvAdRewardedTime = now();
}
void AdsController::onRewardedClosed() {
    debug("RewardedVideoAdClosedEvent fired...");
    if (!videoInFlight_) return;
    rvAdClosedTime = now();
    if (rvAdRewardedTime != 0) {
        debug("rvAdRewardedTime != 0, calling RewardVideoFinalResponseEvent...");
        answer(true);
    } else {
        debug("rvAdRewardedTime = 0, enabling enableRvTimedResponse...");
        enableRvTimedResponse = true;
    }
}
void AdsController::onRewardedAvailabilityChanged(bool available) {
    debug(std::string("RewardedVideoAvailabilityChangedEvent fired... value: ") +
          (available ? "True" : "False"));
    if (GameManager* gm = manager()) gm->RewardVideoLoaded();
}
void AdsController::onRewardedShowFailed(const platform::AdError& e) {
    debug("RewardedVideoAdShowFailedEvent fired... Error code: " + std::to_string(e.code) +
          " / Error Description: " + e.description);
    // Nothing will close it: answer "not rewarded" now, so the game does not stay frozen.
    answer(false);
}
