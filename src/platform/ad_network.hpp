#pragma once
// The ad network: a banner at the bottom of the screen, interstitials and rewarded
// videos. What happens to them comes back through one listener, on the main thread and
// on a later frame than the call that caused it.
#include <string>

#include "engine/core/object.hpp"

namespace platform {

struct AdError {
    int code = 0;
    std::string description;
};

// Error codes of the local networks.
namespace ad_error {
constexpr int kNoFill = 1;          // nothing to show
constexpr int kNotReady = 2;        // shown before it was loaded
constexpr int kShowFailed = 3;      // loaded, but it could not be shown
constexpr int kAlreadyShowing = 4;  // another full-screen ad is on screen
constexpr int kLoadFailed = 5;
constexpr int kBadCall = 6;  // e.g. a rewarded video without a placement name
}  // namespace ad_error

// Every event of the three families. All do nothing unless overridden.
class AdListener {
  public:
    virtual ~AdListener() = default;

    virtual void onRewardedOpened() {}
    virtual void onRewardedStarted() {}
    virtual void onRewardedEnded() {}
    virtual void onRewardedRewarded(const std::string& /*placement*/) {}
    virtual void onRewardedClosed() {}
    virtual void onRewardedAvailabilityChanged(bool /*available*/) {}
    virtual void onRewardedShowFailed(const AdError& /*error*/) {}

    virtual void onInterstitialReady() {}
    virtual void onInterstitialLoadFailed(const AdError& /*error*/) {}
    virtual void onInterstitialOpened() {}
    virtual void onInterstitialShowSucceeded() {}
    virtual void onInterstitialShowFailed(const AdError& /*error*/) {}
    virtual void onInterstitialClicked() {}
    virtual void onInterstitialClosed() {}

    virtual void onBannerLoaded() {}
    virtual void onBannerLoadFailed(const AdError& /*error*/) {}
    virtual void onBannerClicked() {}
    virtual void onBannerScreenPresented() {}
    virtual void onBannerScreenDismissed() {}
    virtual void onBannerLeftApplication() {}
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    // The application key comes from the game's settings.
    virtual void initialize(const std::string& appKey) = 0;
    // One listener at a time (null detaches). With an owner, the listener is dropped once
    // the owner is destroyed; without one, it must detach before it goes away.
    virtual void setListener(AdListener* listener, eng::ObjectRef owner = {}) = 0;
    virtual void trackNetworkState(bool on) = 0;

    // A banner of the network's adaptive size at the bottom of the screen.
    virtual void loadBanner() = 0;
    virtual void displayBanner() = 0;
    virtual void hideBanner() = 0;

    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() = 0;
    virtual void showInterstitial() = 0;

    virtual bool isRewardedAvailable() = 0;
    virtual void showRewarded(const std::string& placement) = 0;

    // The application went to the background (true) or came back (false).
    virtual void onApplicationPause(bool paused) = 0;
};

}  // namespace platform
