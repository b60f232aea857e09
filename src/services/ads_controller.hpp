#pragma once
// The thin component over the ad network: loads and shows ads, and writes every event
// of the network to the debug text. The manager owns the rules of when to show what.
// Rewarded videos join with their final-answer protocol.
#include <string>

#include "engine/core/world.hpp"
#include "platform/ad_network.hpp"

class GameManager;

class AdsController : public eng::ComponentBase<AdsController>, public platform::AdListener {
  public:
    eng::Ref<GameManager> gameManager;

    void onCreate() override;
    void onFirstEnable() override;

    void loadBanner();
    void hideBanner();
    void displayBanner();
    void loadInterstitial();
    bool isInterstitialReady();
    void showInterstitial();
    void onApplicationPause(bool isPaused);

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

  private:
    GameManager* manager();
    platform::AdNetwork& network();
    void debug(const std::string& line);
};
