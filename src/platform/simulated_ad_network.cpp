/*
 * Plays ads as timed events: load and show requests are logged, and their outcome is queued and
 * later reaches the listener through emit. A full-screen ad lives in ad_ from an accepted show
 * call until close. startAd queues open, open queues the end, and reachEnd or the close button
 * leads to close, which settles the reward. Queued steps are not withdrawn when an ad goes away,
 * so open, reachEnd and close carry the ad's id and do nothing once ad_ is empty or holds another
 * ad.
 */
#include "platform/simulated_ad_network.hpp"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/button.hpp"
#include "platform/ad_overlay.hpp"
#include "platform/callback.hpp"

namespace platform {

namespace {
constexpr const char* kService = "ads";
}

SimulatedAdNetwork::SimulatedAdNetwork(eng::World& world, Deliveries& deliveries, EventLog& log,
                                       AdBehaviour behaviour)
    : world_(world), deliveries_(deliveries), log_(log), behaviour_(behaviour) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    if (ad_) removeOverlay();
}

void SimulatedAdNetwork::setBehaviour(const AdBehaviour& behaviour) {
    behaviour_ = behaviour;
    // With no listener set nothing has been reported, so a change stays silent; setListener
    // reports the current state itself.
    if (reportedAvailable_) reportAvailability();
}

AdListener* SimulatedAdNetwork::listener() const {
    // The owner is checked at each emit, so an event queued before the owner died is still logged
    // but calls nobody. A listener given without an owner must be cleared by the caller before it
    // is destroyed.
    if (!listener_ || (listenerOwned_ && !listenerOwner_.alive())) return nullptr;
    return listener_;
}

template <class Fn>
void SimulatedAdNetwork::emit(const char* event, nlohmann::json fields, Fn&& call) {
    log_.record(kService, event, std::move(fields));
    if (AdListener* l = listener()) runGuarded("ad listener", [&] { call(*l); });
}

void SimulatedAdNetwork::emitError(const char* event, const AdError& error,
                                   void (AdListener::*handler)(const AdError&)) {
    emit(event, {{"code", error.code}, {"description", error.description}},
         [&](AdListener& l) { (l.*handler)(error); });
}

void SimulatedAdNetwork::failLater(const char* event, AdError error,
                                   void (AdListener::*handler)(const AdError&)) {
    // The failure is queued rather than raised inside the caller's show call. The event name stays
    // a bare pointer until then, so callers pass string literals.
    deliveries_.schedule(behaviour_.latency, [this, event, error = std::move(error), handler] {
        emitError(event, error, handler);
    });
}

// ---- set-up ----

void SimulatedAdNetwork::initialize(const std::string& appKey) {
    // An empty key leaves the state as it was; a repeated call with a key is only marked as an
    // error in the log.
    if (appKey.empty()) {
        log_.record(kService, "initialize", {{"error", "no application key"}});
        return;
    }
    nlohmann::json fields{{"appKey", appKey}};
    if (initialized_) fields["error"] = "already initialised";
    log_.record(kService, "initialize", std::move(fields));
    initialized_ = true;
}

void SimulatedAdNetwork::setListener(AdListener* listener, eng::ObjectRef owner) {
    listener_ = listener;
    listenerOwner_ = owner;
    listenerOwned_ = static_cast<bool>(owner.id());
    // A new listener learns whether a rewarded video is there, as it would after loading.
    reportedAvailable_.reset();
    if (listener) reportAvailability();
}

void SimulatedAdNetwork::reportAvailability() {
    const bool available = behaviour_.rewarded != RewardedMode::NoFill;
    // An empty optional equals neither value, so the first call after setListener queues an event
    // even when no video is available. Later, going from Complete to Fail queues nothing, since
    // both count as available.
    if (reportedAvailable_ == available) return;
    reportedAvailable_ = available;
    deliveries_.schedule(behaviour_.latency, [this, available] {
        emit("rewardedAvailabilityChanged", {{"available", available}},
             [&](AdListener& l) { l.onRewardedAvailabilityChanged(available); });
    });
}

void SimulatedAdNetwork::trackNetworkState(bool on) {
    log_.record(kService, "trackNetworkState", {{"on", on}});
}

void SimulatedAdNetwork::onApplicationPause(bool paused) {
    log_.record(kService, "applicationPause", {{"paused", paused}});
}

// ---- banner ----

void SimulatedAdNetwork::loadBanner() {
    log_.record(kService, "loadBanner");
    // The pending load answers for this call too, with a single event.
    if (bannerLoading_) return;
    bannerLoading_ = true;
    // The outcome is fixed when the load is asked for; setBehaviour during the wait affects the
    // next load.
    const BannerMode mode = behaviour_.banner;
    deliveries_.schedule(behaviour_.latency, [this, mode] {
        // Cleared before the event goes out, so a listener can load again from its failure
        // handler.
        bannerLoading_ = false;
        if (mode == BannerMode::Fail) {
            emitError("bannerLoadFailed", {ad_error::kLoadFailed, "no banner could be loaded"},
                      &AdListener::onBannerLoadFailed);
            return;
        }
        bannerLoaded_ = true;
        emit("bannerLoaded", nlohmann::json::object(), [](AdListener& l) { l.onBannerLoaded(); });
    });
}

void SimulatedAdNetwork::displayBanner() {
    log_.record(kService, "displayBanner");
    bannerShown_ = true;
}

void SimulatedAdNetwork::hideBanner() {
    log_.record(kService, "hideBanner");
    bannerShown_ = false;
}

void SimulatedAdNetwork::clickBanner() {
    if (!bannerLoaded_ || !bannerShown_) return;
    deliveries_.schedule(0, [this] {
        emit("bannerClicked", nlohmann::json::object(), [](AdListener& l) { l.onBannerClicked(); });
        emit("bannerScreenPresented", nlohmann::json::object(),
             [](AdListener& l) { l.onBannerScreenPresented(); });
    });
    // The banner's screen stays up for at least 0.1 seconds: a latency of 0 gives 0.1, a latency
    // of 2 gives 2.
    deliveries_.schedule(std::max(behaviour_.latency, 0.1), [this] {
        emit("bannerScreenDismissed", nlohmann::json::object(),
             [](AdListener& l) { l.onBannerScreenDismissed(); });
    });
}

// ---- interstitial ----

void SimulatedAdNetwork::loadInterstitial() {
    // Only the None state accepts a load. A refused call leaves a log record but brings no event
    // of its own.
    if (interstitial_ != LoadState::None) {
        log_.record(
            kService, "loadInterstitial",
            {{"ignored", interstitial_ == LoadState::Ready ? "ready already" : "loading already"}});
        return;
    }
    log_.record(kService, "loadInterstitial");
    interstitial_ = LoadState::Loading;
    const InterstitialMode mode = behaviour_.interstitial;
    deliveries_.schedule(behaviour_.latency, [this, mode] {
        if (mode == InterstitialMode::NoFill) {
            // Back to None before the event, so the listener can retry from its failure handler.
            interstitial_ = LoadState::None;
            emitError("interstitialLoadFailed",
                      {ad_error::kNoFill, "no interstitial to fill the request"},
                      &AdListener::onInterstitialLoadFailed);
            return;
        }
        interstitial_ = LoadState::Ready;
        emit("interstitialReady", nlohmann::json::object(),
             [](AdListener& l) { l.onInterstitialReady(); });
    });
}

bool SimulatedAdNetwork::isInterstitialReady() {
    const bool ready = interstitial_ == LoadState::Ready;
    log_.record(kService, "isInterstitialReady", {{"value", ready}});
    return ready;
}

void SimulatedAdNetwork::showInterstitial() {
    log_.record(kService, "showInterstitial");
    // Refused before the loaded state is touched, so an interstitial that is ready stays ready for
    // a later show.
    if (ad_) {
        failLater("interstitialShowFailed", {ad_error::kAlreadyShowing, "an ad is on screen"},
                  &AdListener::onInterstitialShowFailed);
        return;
    }
    if (interstitial_ != LoadState::Ready) {
        failLater("interstitialShowFailed", {ad_error::kNotReady, "no interstitial is loaded"},
                  &AdListener::onInterstitialShowFailed);
        return;
    }
    interstitial_ = LoadState::None;  // spent, shown or not
    // Read at the time of the show, unlike the load's mode: an interstitial that loaded well still
    // fails if the behaviour was switched to Fail since.
    if (behaviour_.interstitial == InterstitialMode::Fail) {
        failLater("interstitialShowFailed",
                  {ad_error::kShowFailed, "the interstitial could not be shown"},
                  &AdListener::onInterstitialShowFailed);
        return;
    }
    startAd(Kind::Interstitial, "");
}

// ---- rewarded video ----

bool SimulatedAdNetwork::isRewardedAvailable() {
    const bool available = behaviour_.rewarded != RewardedMode::NoFill;
    log_.record(kService, "isRewardedAvailable", {{"value", available}});
    return available;
}

void SimulatedAdNetwork::showRewarded(const std::string& placement) {
    log_.record(kService, "showRewarded", {{"placement", placement}});
    auto fail = [&](int code, const char* description) {
        failLater("rewardedShowFailed", {code, description}, &AdListener::onRewardedShowFailed);
    };
    if (ad_) return fail(ad_error::kAlreadyShowing, "an ad is on screen");
    if (placement.empty()) return fail(ad_error::kBadCall, "a rewarded video needs a placement");
    // CloseEarly starts just as Complete does; the two part in open, which never queues the end of
    // the former.
    switch (behaviour_.rewarded) {
        case RewardedMode::NoFill:
            return fail(ad_error::kNoFill, "no rewarded video available");
        case RewardedMode::Fail:
            return fail(ad_error::kShowFailed, "the rewarded video could not be shown");
        case RewardedMode::Complete:
        case RewardedMode::CloseEarly:
            startAd(Kind::Rewarded, placement);
            return;
    }
}

// ---- a full-screen ad playing ----

void SimulatedAdNetwork::startAd(Kind kind, const std::string& placement) {
    // ad_ is filled before the latency passes, so a second show during the wait is refused as
    // already showing. The behaviour is copied so that setBehaviour cannot alter this ad.
    PlayingAd ad;
    ad.id = nextAdId_++;
    ad.kind = kind;
    ad.rewardedMode = behaviour_.rewarded;
    ad.placement = placement;
    ad.behaviour = behaviour_;
    ad_ = std::move(ad);
    deliveries_.schedule(behaviour_.latency, [this, id = ad_->id] { open(id); });
}

void SimulatedAdNetwork::open(uint64_t id) {
    if (!ad_ || ad_->id != id) return;
    const bool rewarded = ad_->kind == Kind::Rewarded;
    std::string caption = rewarded ? "AD\nRewarded video\n" + ad_->placement : "AD\nInterstitial";
    eng::Node& overlay = buildAdOverlay(world_, caption,
                                        {[this, id] {
                                             // closeAd takes no id, so without this check a button
                                             // of an earlier ad could close the one now playing.
                                             if (ad_ && ad_->id == id) closeAd();
                                         },
                                         [this, id] { tapAd(id); }});
    // Stored before the events below, so that a listener calling closeAd from one of them is
    // heeded.
    ad_->overlay = overlay;
    ad_->opened = true;
    // A negative length counts as 0.
    const double length = std::max(ad_->behaviour.length, 0.0);
    const bool autoClose = ad_->behaviour.autoClose;
    if (rewarded) {
        emit("rewardedOpened", nlohmann::json::object(),
             [](AdListener& l) { l.onRewardedOpened(); });
        emit("rewardedStarted", nlohmann::json::object(),
             [](AdListener& l) { l.onRewardedStarted(); });
    } else {
        emit("interstitialOpened", nlohmann::json::object(),
             [](AdListener& l) { l.onInterstitialOpened(); });
        emit("interstitialShowSucceeded", nlohmann::json::object(),
             [](AdListener& l) { l.onInterstitialShowSucceeded(); });
    }
    // A listener may have closed it from inside those events.
    if (!ad_ || ad_->id != id) return;
    // With a length of 10 the ad closes after 5 seconds. reachEnd is never queued, so ended stays
    // false and no reward follows; without autoClose the ad waits for closeAd.
    if (rewarded && ad_->rewardedMode == RewardedMode::CloseEarly) {
        // The viewer gives up half-way.
        if (autoClose)
            deliveries_.schedule(length / 2, [this, id] {
                if (ad_ && ad_->id == id) close(id);
            });
        return;
    }
    deliveries_.schedule(length, [this, id] { reachEnd(id); });
}

void SimulatedAdNetwork::reachEnd(uint64_t id) {
    // Once a close has been requested the end no longer counts, so a rewarded video closed just
    // before its time pays nothing.
    if (!ad_ || ad_->id != id || ad_->closing) return;
    ad_->ended = true;
    if (ad_->kind == Kind::Rewarded)
        emit("rewardedEnded", nlohmann::json::object(), [](AdListener& l) { l.onRewardedEnded(); });
    // Checked afresh because the listener has just run. If it called closeAd, this closes the ad
    // at once and the queued close finds nothing to do.
    if (ad_ && ad_->id == id && ad_->behaviour.autoClose) close(id);
}

void SimulatedAdNetwork::closeAd() {
    // A press before the overlay opens, or a second press, does nothing.
    if (!ad_ || !ad_->opened || ad_->closing) return;
    ad_->closing = true;
    // Queued so that the overlay is not destroyed while its own button's click handler is still
    // running.
    deliveries_.schedule(0, [this, id = ad_->id] { close(id); });
}

void SimulatedAdNetwork::close(uint64_t id) {
    if (!ad_ || ad_->id != id) return;
    removeOverlay();
    // The rest works on this local copy, because a listener that starts another ad refills ad_.
    PlayingAd ad = std::move(*ad_);
    ad_.reset();  // the listener may ask for the next ad from the close event
    const bool lost = ad.behaviour.loseCloseEvent;
    if (ad.kind == Kind::Interstitial) {
        // Only the event is lost: the overlay is gone and ad_ is empty, so another ad can be
        // shown.
        if (lost) return;
        emit("interstitialClosed", nlohmann::json::object(),
             [](AdListener& l) { l.onInterstitialClosed(); });
        return;
    }
    // Holds its own copy of the placement, since a delayed reward runs after the local ad is gone.
    auto reward = [this, placement = ad.placement] {
        emit("rewardedRewarded", {{"placement", placement}},
             [&](AdListener& l) { l.onRewardedRewarded(placement); });
    };
    const bool paid = ad.ended;
    // Paid first by default. With rewardAfterClose and a delay of 2, the closed event comes now
    // and the reward 2 seconds later, by when another ad may be playing. A lost close event does
    // not cancel the reward.
    if (paid && !ad.behaviour.rewardAfterClose) reward();
    if (!lost)
        emit("rewardedClosed", nlohmann::json::object(),
             [](AdListener& l) { l.onRewardedClosed(); });
    if (paid && ad.behaviour.rewardAfterClose)
        deliveries_.schedule(ad.behaviour.rewardDelayAfterClose, reward);
}

void SimulatedAdNetwork::tapAd(uint64_t id) {
    // Taps on a rewarded video, or on an ad already closing, have no effect.
    if (!ad_ || ad_->id != id || ad_->kind != Kind::Interstitial || ad_->closing) return;
    deliveries_.schedule(0, [this] {
        emit("interstitialClicked", nlohmann::json::object(),
             [](AdListener& l) { l.onInterstitialClicked(); });
    });
}

void SimulatedAdNetwork::removeOverlay() {
    // Callers make sure ad_ holds an ad. The node is null when the ad has not opened yet, which is
    // the case if the network is destroyed during the latency.
    eng::Node* node = ad_->overlay.get();
    ad_->overlay.reset();
    if (!node) return;
    // Its buttons call into this network: silence them before it goes.
    std::vector<eng::Button*> buttons;
    node->getAllInChildren(buttons, true);
    for (eng::Button* b : buttons)
        b->clearClickHandlers();
    world_.destroy(*node);
}

}  // namespace platform
