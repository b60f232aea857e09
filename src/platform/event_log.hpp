#pragma once
// One log shared by every outside service: each call the game makes and each callback
// it is given, in order, as a JSON object {"service": ..., "event": ..., fields...}.
// The headless driver drains it for its "events" list; tests read it.
//
// Entries, by service (calls are the game's, callbacks are the service's answers):
//   publisher      calls: initialize, remoteConfigInt {key, default, value[, beforeReady]},
//                  levelStarted {level}, levelCompleted {level}, levelFailed {level},
//                  interstitialAllowed {value}, openPrivacyPolicy, showCrossPromo,
//                  hideCrossPromo
//                  callbacks: ready, levelCompletedAnswer {level}, levelFailedAnswer
//                  {level}; a repeated answer carries "duplicate": true and "delivered"
//   ads            calls: initialize {appKey}, trackNetworkState {on}, loadBanner,
//                  displayBanner, hideBanner, loadInterstitial [ignored], isInterstitialReady
//                  {value}, showInterstitial, isRewardedAvailable {value}, showRewarded
//                  {placement}, applicationPause {paused}
//                  callbacks: rewardedOpened, rewardedStarted, rewardedEnded,
//                  rewardedRewarded {placement}, rewardedClosed,
//                  rewardedAvailabilityChanged {available}, rewardedShowFailed {code,
//                  description}, interstitialReady, interstitialLoadFailed {code,
//                  description}, interstitialOpened, interstitialShowSucceeded,
//                  interstitialShowFailed {code, description}, interstitialClicked,
//                  interstitialClosed, bannerLoaded, bannerLoadFailed {code,
//                  description}, bannerClicked, bannerScreenPresented,
//                  bannerScreenDismissed, bannerLeftApplication
//   analytics      calls: designEvent {name[, value]}, customDimension {index, value}
//   review         calls: requestReviewFlow {request}, launchReviewFlow {request}
//                  callbacks: requestReviewFlowDone {request[, error]},
//                  launchReviewFlowDone {request, dialogShown | error}
//   connectivity   calls: subscribe {subscription}, unsubscribe {subscription}
//                  callbacks: onlineChanged {online}; the report a new subscriber gets
//                  of the current status also names its subscription
// A call the service refuses carries "error" with the reason. Haptic pulses have their
// own list (LocalHaptics).
#include <cstddef>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class AnalyticsLogFile;

// Declared with the JSON type only named, so the headers of the services stay light;
// what touches the entries lives in the .cpp.
class EventLog {
  public:
    EventLog();
    ~EventLog();

    void record(std::string_view service, std::string_view event);
    // `fields` must be a JSON object (anything else is kept under "value").
    void record(std::string_view service, std::string_view event, nlohmann::json fields);

    const std::vector<nlohmann::json>& entries() const { return entries_; }
    size_t size() const;
    // The entries since the last drain as a JSON array, oldest first; empties the log.
    nlohmann::json drain();

    // Nobody draining keeps only the newest kLimit entries.
    static constexpr size_t kLimit = 4096;

    // Also writes every reported event to `file` (null: none); it must outlive the log.
    void setFile(AnalyticsLogFile* file) { file_ = file; }

  private:
    std::vector<nlohmann::json> entries_;
    bool overflowWarned_ = false;
    AnalyticsLogFile* file_ = nullptr;
};

}  // namespace platform
