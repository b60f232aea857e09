#pragma once
// The thin component over the ad network: loads and shows ads, writes every event of the
// network to the debug text, and turns the rewarded-video events (whose reward and close may
// come in either order, or the reward never) into exactly one answer for the manager. The
// manager owns the rules of when to show what.
#include <string>

#include "engine/core/world.hpp"
#include "platform/ad_network.hpp"

class GameManager;

class AdsController final : public eng::ComponentBase<AdsController>, public platform::AdListener {
  public:
    eng::Ref<GameManager> gameManager;
    // How long after a close without reward a late reward still counts (real seconds).
    float timeToAllowForRewardResponse = 1;
    double rvCallTime = 0;
    double rvAdClosedTime = 0;    // 0: not closed yet
    double rvAdRewardedTime = 0;  // 0: no reward yet
    bool enableRvTimedResponse = false;
    // How long the game waits for a network that never reports an ad closed before it
    // goes on without it (real seconds from the show call): longer than any ad with its
    // end card plays, short enough that a player is not left long on a frozen screen.
    float interstitialGiveUpTime = 60;
    float rewardedGiveUpTime = 90;

    void onCreate() override;
    void onFirstEnable() override;

    void loadBanner();
    void hideBanner();
    void displayBanner();
    void loadInterstitial();
    bool isInterstitialReady();
    void showInterstitial();
    void onApplicationPause(bool isPaused);
    bool isRewardedVideoAvailable();
    void showRewardedVideo(const std::string& placement);
    // The late-reward window and the give-up waits, on the real-time clock (they run
    // while the game is frozen).
    void onFrame() override;
    bool isInterstitialInFlight() const { return interstitialInFlight_; }
    bool isRewardedInFlight() const { return videoInFlight_; }

    // Network events.
    void onInterstitialReady() override;
    void onInterstitialLoadFailed(const platform::AdError& error) override;
    void onInterstitialOpened() override;
    void onInterstitialShowSucceeded() override;
    void onInterstitialShowFailed(const platform::AdError& error) override;
    void onInterstitialClicked() override;
    void onInterstitialClosed() override;
    void onBannerLoaded() override;
    void onBannerLoadFailed(const platform::AdError& error) override;
    void onBannerClicked() override;
    void onBannerScreenPresented() override;
    void onBannerScreenDismissed() override;
    void onBannerLeftApplication() override;
    void onRewardedOpened() override;
    void onRewardedStarted() override;
    void onRewardedEnded() override;
    void onRewardedRewarded(const std::string& placement) override;
    void onRewardedClosed() override;
    void onRewardedAvailabilityChanged(bool available) override;
    void onRewardedShowFailed(const platform::AdError& error) override;

  private:
    GameManager* manager();
    platform::AdNetwork& network();
    void debug(const std::string& line);
    double now() const;
    // The one answer for the video in flight.
    void answer(bool rewarded);
    // The one completion for the interstitial in flight.
    void completeInterstitial();
    void checkRewardedWindow();
    bool videoInFlight_ = false;
    bool interstitialInFlight_ = false;
    double interstitialShownTime_ = 0;
};
