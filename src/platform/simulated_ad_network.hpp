#pragma once
// An ad network that plays its ads itself, for desktop builds, the headless driver and
// tests. It answers with the events a real network sends, in a real network's order:
//
//   rewarded, complete     opened, started, ended, rewarded(placement), closed
//                          (closed before rewarded with rewardAfterClose)
//   rewarded, closeEarly   opened, started, closed
//   rewarded, fail         show failed
//   rewarded, noFill       availability changed(false); a show fails
//   interstitial           load: ready (load failed for noFill); show: opened, show
//                          succeeded, closed (show failed for fail, or when none is ready)
//   banner                 load: loaded, or load failed
//   loseCloseEvent         as above, without the closed event
//
// While an ad plays it is a full-screen overlay in the scene (see ad_overlay.hpp). It
// runs on the real-time clock, so it plays on while the game's time scale is 0, and it
// ends when its close button is pressed or, with autoClose, when its time is up. A
// close button pressed before a rewarded video has ended closes it early: no reward.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "platform/ad_behaviour.hpp"
#include "platform/ad_network.hpp"
#include "platform/deliveries.hpp"
#include "platform/event_log.hpp"

namespace platform {

class SimulatedAdNetwork final : public AdNetwork {
  public:
    SimulatedAdNetwork(eng::World& world, Deliveries& deliveries, EventLog& log,
                       AdBehaviour behaviour = {});
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // Takes effect for the requests that follow; an ad already on screen plays on as
    // it started.
    const AdBehaviour& behaviour() const { return behaviour_; }
    void setBehaviour(const AdBehaviour& behaviour);

    void initialize(const std::string& appKey) override;
    void setListener(AdListener* listener, eng::ObjectRef owner = {}) override;
    void trackNetworkState(bool on) override;
    void loadBanner() override;
    void displayBanner() override;
    void hideBanner() override;
    void loadInterstitial() override;
    bool isInterstitialReady() override;
    void showInterstitial() override;
    bool isRewardedAvailable() override;
    void showRewarded(const std::string& placement) override;
    void onApplicationPause(bool paused) override;

    // A full-screen ad has been asked for and has not closed yet.
    bool isShowingAd() const { return ad_.has_value(); }
    // The overlay on screen, if any.
    eng::Node* overlay() const { return ad_ ? ad_->overlay.get() : nullptr; }
    // What the viewer's hand does: the close button, and a tap on the banner.
    void closeAd();
    void clickBanner();

    bool isInitialized() const { return initialized_; }
    bool isBannerLoaded() const { return bannerLoaded_; }
    bool isBannerShown() const { return bannerShown_; }

  private:
    enum class Kind { Rewarded, Interstitial };
    enum class LoadState { None, Loading, Ready };
    struct PlayingAd {
        uint64_t id = 0;
        Kind kind = Kind::Rewarded;
        RewardedMode rewardedMode = RewardedMode::Complete;
        std::string placement;
        AdBehaviour behaviour;
        bool opened = false;
        bool ended = false;
        bool closing = false;
        eng::Ref<eng::Node> overlay;
    };

    template <class Fn>
    void emit(const char* event, nlohmann::json fields, Fn&& call);
    void emitError(const char* event, const AdError& error,
                   void (AdListener::*handler)(const AdError&));
    void failLater(const char* event, AdError error, void (AdListener::*handler)(const AdError&));
    void reportAvailability();
    void startAd(Kind kind, const std::string& placement);
    void open(uint64_t id);
    void reachEnd(uint64_t id);
    void close(uint64_t id);
    void tapAd(uint64_t id);
    void removeOverlay();
    AdListener* listener() const;

    eng::World& world_;
    Deliveries& deliveries_;
    EventLog& log_;
    AdBehaviour behaviour_;

    AdListener* listener_ = nullptr;
    eng::ObjectRef listenerOwner_;
    bool listenerOwned_ = false;

    bool initialized_ = false;
    std::optional<bool> reportedAvailable_;
    LoadState interstitial_ = LoadState::None;
    bool bannerLoading_ = false, bannerLoaded_ = false, bannerShown_ = false;
    std::optional<PlayingAd> ad_;
    uint64_t nextAdId_ = 1;
};

}  // namespace platform
