// Every mode of the simulated network answers with a real network's events, in order.
#include <algorithm>
#include <set>

#include "services_fixture.hpp"

using namespace platform;

namespace {

enum class Action { Rewarded, Interstitial, Banner };

struct AdCase {
    const char* name;
    Action action;
    // Called after the test has filled in its own latency and length, so a case may change those
    // as well as the modes.
    std::function<void(AdBehaviour&)> setUp;
    Names expected;  // the "ads" log after the set-up: calls and callbacks
};

// Keeps GoogleTest's output to the case name, as the struct holds a function object with no useful
// printed form.
void PrintTo(const AdCase& c, std::ostream* os) {
    *os << c.name;
}

// The log mixes calls with callbacks, and whatever is not named here counts as a callback. A case
// that expects a new call needs it added, or the listener would be expected to hear it.
const std::set<std::string> kCalls{"showRewarded",     "isRewardedAvailable", "loadInterstitial",
                                   "showInterstitial", "isInterstitialReady", "loadBanner"};

class AdModes : public ServicesTest, public ::testing::WithParamInterface<AdCase> {
  protected:
    RecordingAdListener listener;
    // Bases are constructed before members, so the services this refers to already exist.
    SimulatedAdNetwork& ads = services.simulatedAds();

    void SetUp() override {
        ads.setListener(&listener);
        // Lets the reports that follow setting a listener arrive, then drops them from the log and
        // the journal, so each case starts from nothing.
        frame();
        clearLog();
        listener.journal.clear();
    }
};

}  // namespace

TEST_P(AdModes, AnswerWithTheEventsOfARealNetwork) {
    const AdCase& c = GetParam();
    AdBehaviour b;
    b.latency = 0.2;
    b.length = 1;
    c.setUp(b);
    ads.setBehaviour(b);
    // Runs 0.3 seconds with the usual latency of 0.2, so a change in availability is logged before
    // the first call. The no-fill case expects it at the head of its list.
    runFor(b.latency + 0.1);
    switch (c.action) {
        case Action::Rewarded:
            ads.isRewardedAvailable();
            ads.showRewarded("Revive");
            break;
        case Action::Interstitial:
            ads.loadInterstitial();
            // Longer than the latency, so the load has been answered before the show is asked for.
            // Without the wait, the order in the expected lists would not hold.
            runFor(0.5);
            ads.showInterstitial();
            break;
        case Action::Banner:
            ads.loadBanner();
            break;
    }
    // Enough for the latency and the one second of ad, so late callbacks are in the log before it
    // is compared.
    runFor(3);
    EXPECT_EQ(events("ads"), c.expected);
    Names callbacks;
    for (const std::string& e : c.expected)
        if (!kCalls.count(e)) callbacks.push_back(e);
    EXPECT_EQ(listener.journal, callbacks) << "the listener hears what the log says";
    // This holds even in the cases where the close event is lost: the ad is over although nobody
    // was told.
    EXPECT_FALSE(ads.isShowingAd());
    // Only cases that grant a reward have this entry; the others skip the placement check.
    if (lastEntry("rewardedRewarded").is_object()) {
        EXPECT_EQ(listener.lastPlacement, "Revive");
    }
}

// The lists are compared whole, so what is missing counts as much as what is there. Closing early
// brings neither an ended nor a rewarded event. A failed show reports the failure without an
// opened event. A lost close ends the list at the reward, or at the show success for an
// interstitial, so a caller waiting for the close would wait for good. Showing an interstitial
// after a failed load still gets an answer of its own.
INSTANTIATE_TEST_SUITE_P(
    All, AdModes,
    ::testing::Values(
        AdCase{"RewardedComplete",
               Action::Rewarded,
               [](AdBehaviour&) {},
               {"isRewardedAvailable", "showRewarded", "rewardedOpened", "rewardedStarted",
                "rewardedEnded", "rewardedRewarded", "rewardedClosed"}},
        AdCase{"RewardedCompleteRewardAfterClose",
               Action::Rewarded,
               [](AdBehaviour& b) { b.rewardAfterClose = true; },
               {"isRewardedAvailable", "showRewarded", "rewardedOpened", "rewardedStarted",
                "rewardedEnded", "rewardedClosed", "rewardedRewarded"}},
        AdCase{"RewardedCloseEarly",
               Action::Rewarded,
               [](AdBehaviour& b) { b.rewarded = RewardedMode::CloseEarly; },
               {"isRewardedAvailable", "showRewarded", "rewardedOpened", "rewardedStarted",
                "rewardedClosed"}},
        AdCase{"RewardedCloseLost",
               Action::Rewarded,
               [](AdBehaviour& b) { b.loseCloseEvent = true; },
               {"isRewardedAvailable", "showRewarded", "rewardedOpened", "rewardedStarted",
                "rewardedEnded", "rewardedRewarded"}},
        AdCase{"RewardedFail",
               Action::Rewarded,
               [](AdBehaviour& b) { b.rewarded = RewardedMode::Fail; },
               {"isRewardedAvailable", "showRewarded", "rewardedShowFailed"}},
        AdCase{"RewardedNoFill",
               Action::Rewarded,
               [](AdBehaviour& b) { b.rewarded = RewardedMode::NoFill; },
               {"rewardedAvailabilityChanged", "isRewardedAvailable", "showRewarded",
                "rewardedShowFailed"}},
        AdCase{"InterstitialComplete",
               Action::Interstitial,
               [](AdBehaviour&) {},
               {"loadInterstitial", "interstitialReady", "showInterstitial", "interstitialOpened",
                "interstitialShowSucceeded", "interstitialClosed"}},
        AdCase{"InterstitialCloseLost",
               Action::Interstitial,
               [](AdBehaviour& b) { b.loseCloseEvent = true; },
               {"loadInterstitial", "interstitialReady", "showInterstitial", "interstitialOpened",
                "interstitialShowSucceeded"}},
        AdCase{"InterstitialFail",
               Action::Interstitial,
               [](AdBehaviour& b) { b.interstitial = InterstitialMode::Fail; },
               {"loadInterstitial", "interstitialReady", "showInterstitial",
                "interstitialShowFailed"}},
        AdCase{"InterstitialNoFill",
               Action::Interstitial,
               [](AdBehaviour& b) { b.interstitial = InterstitialMode::NoFill; },
               {"loadInterstitial", "interstitialLoadFailed", "showInterstitial",
                "interstitialShowFailed"}},
        AdCase{"BannerOk", Action::Banner, [](AdBehaviour&) {}, {"loadBanner", "bannerLoaded"}},
        AdCase{"BannerFail",
               Action::Banner,
               [](AdBehaviour& b) { b.banner = BannerMode::Fail; },
               {"loadBanner", "bannerLoadFailed"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ServicesTest, NoFillIsReportedAndAvailabilityComesBack) {
    SimulatedAdNetwork& ads = services.simulatedAds();
    RecordingAdListener listener;
    ads.setListener(&listener);
    frame();
    // The first report after the listener was set is dropped, so the journal at the end holds only
    // the two changes made here.
    listener.journal.clear();
    AdBehaviour b;
    b.rewarded = RewardedMode::NoFill;
    ads.setBehaviour(b);
    // A change in availability is delivered with a frame, not from inside setBehaviour.
    frame();
    EXPECT_FALSE(ads.isRewardedAvailable());
    EXPECT_FALSE(listener.lastAvailable);
    b.rewarded = RewardedMode::Complete;
    ads.setBehaviour(b);
    ads.setBehaviour(b);  // no change, no second report
    frame();
    EXPECT_TRUE(listener.lastAvailable);
    EXPECT_EQ(listener.journal,
              (Names{"rewardedAvailabilityChanged", "rewardedAvailabilityChanged"}));
}

TEST_F(ServicesTest, TheRewardAfterTheCloseComesItsDelayLater) {
    SimulatedAdNetwork& ads = services.simulatedAds();
    AdBehaviour b;
    b.length = 1;
    b.rewardAfterClose = true;
    b.rewardDelayAfterClose = 0.5;
    ads.setBehaviour(b);
    ads.showRewarded("Shop_Skin");
    // Steps frames until the newest log entry is the given event, then returns the time. The log
    // must not be empty when this is called, which the show call above ensures. The limit of 300
    // frames keeps a missing event from looping forever. As only the newest entry is looked at,
    // events must be waited for in the order they come.
    auto frameUntil = [&](const char* event) {
        for (int i = 0; i < 300 && events("ads").back() != event; ++i)
            frame();
        return realTime();
    };
    const double closedAt = frameUntil("rewardedClosed");
    const double rewardedAt = frameUntil("rewardedRewarded");
    // The time is read only after whole frames, so the measured delay can be off by up to one
    // frame.
    EXPECT_NEAR(rewardedAt - closedAt, 0.5, 1.0 / 60);
    EXPECT_EQ(lastEntry("rewardedRewarded")["placement"], "Shop_Skin");
}

TEST_F(ServicesTest, AShowWhileAnAdIsUpFailsAndLeavesItPlaying) {
    SimulatedAdNetwork& ads = services.simulatedAds();
    RecordingAdListener listener;
    ads.setListener(&listener);
    // The first show holds the screen, and the three calls after it must each fail without
    // disturbing it.
    ads.showRewarded("Revive");
    ads.showRewarded("Skip_Level");
    ads.showInterstitial();
    ads.showRewarded("");  // no placement
    runFor(2);
    nlohmann::json failed = lastEntry("rewardedShowFailed");
    // The last failed call had no placement either, yet it is refused because an ad is up: that
    // check comes before the one on the placement.
    EXPECT_EQ(failed["code"], ad_error::kAlreadyShowing);
    EXPECT_EQ(lastEntry("interstitialShowFailed")["code"], ad_error::kAlreadyShowing);
    // One close in all, which belongs to the ad that was playing; refused shows must not report a
    // close.
    EXPECT_EQ(std::count(listener.journal.begin(), listener.journal.end(), "rewardedClosed"), 1);
    EXPECT_EQ(listener.lastPlacement, "Revive");
    // The same call with no ad up now fails for its missing placement.
    ads.showRewarded("");
    runFor(0.1);
    EXPECT_EQ(lastEntry("rewardedShowFailed")["code"], ad_error::kBadCall);
}

TEST_F(ServicesTest, AListenerWhoseOwnerIsGoneHearsNothingButTheLogGoesOn) {
    SimulatedAdNetwork& ads = services.simulatedAds();
    RecordingAdListener listener;
    eng::Node& node = world.createNode("ads");
    // The second argument ties the listener to a component, and callbacks stop once that component
    // is gone.
    ads.setListener(&listener, &node.add<Owner>());
    frame();
    world.destroy(node);
    // Gives the destruction a frame to take effect before the journal is emptied, so only later
    // events could fill it.
    frame();
    listener.journal.clear();
    ads.showRewarded("Revive");
    runFor(2);
    EXPECT_TRUE(listener.journal.empty());
    // The network still plays the ad to its close; only the delivery to the listener is dropped.
    EXPECT_EQ(events("ads").back(), "rewardedClosed");
}

TEST_F(ServicesTest, TheApplicationKeyAndOtherCallsAreRecorded) {
    SimulatedAdNetwork& ads = services.simulatedAds();
    ads.initialize("");
    EXPECT_FALSE(ads.isInitialized());
    EXPECT_TRUE(lastEntry("initialize")["error"].is_string());
    ads.initialize("key-from-settings");
    ads.trackNetworkState(true);
    ads.onApplicationPause(true);
    ads.displayBanner();
    ads.hideBanner();
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_EQ(lastEntry("initialize")["appKey"], "key-from-settings");
    EXPECT_EQ(lastEntry("applicationPause")["paused"], true);
    // The refused initialize is logged as well as the accepted one, so the name appears twice.
    // Asking isInitialized leaves no entry, unlike isRewardedAvailable, which the cases above
    // expect in the log.
    EXPECT_EQ(events("ads"), (Names{"initialize", "initialize", "trackNetworkState",
                                    "applicationPause", "displayBanner", "hideBanner"}));
}

struct BehaviourRequest {
    const char* name;
    const char* json;
    bool ok;
};

// Prints the JSON along with the name, so a failure shows the request that caused it.
void PrintTo(const BehaviourRequest& r, std::ostream* os) {
    *os << r.name << ": " << r.json;
}

class AdBehaviourRequests : public ::testing::TestWithParam<BehaviourRequest> {};

TEST_P(AdBehaviourRequests, SetEveryFieldOrNoneWithTheReason) {
    AdBehaviour b;
    // Neither the 0.5 that the good request sets nor a value from a bad one, so an untouched
    // latency can be told from a written one.
    b.latency = 0.3;
    // Returns the reason for a refusal, or an empty text when the request was applied.
    std::string error = applyAdBehaviour(nlohmann::json::parse(GetParam().json), b);
    if (GetParam().ok) {
        EXPECT_EQ(error, "");
        EXPECT_EQ(b.rewarded, RewardedMode::CloseEarly);
        EXPECT_EQ(b.interstitial, InterstitialMode::NoFill);
        EXPECT_EQ(b.banner, BannerMode::Fail);
        EXPECT_DOUBLE_EQ(b.latency, 0.5);
        EXPECT_TRUE(b.loseCloseEvent);
    } else {
        EXPECT_NE(error, "");
        // Most bad requests also carry a valid rewarded mode. Had fields been written one by one
        // before the fault was found, closeEarly would show up here.
        EXPECT_EQ(b.rewarded, RewardedMode::Complete) << "left as it was";
        EXPECT_DOUBLE_EQ(b.latency, 0.3);
    }
}

// Each refused request has one fault. Latency is tried just past the limit, at 3601 against 3600
// seconds, and length with 1e300, which is a finite number and so needs a real upper bound to be
// caught. Types are strict: the number 1 is not taken for true. A name that is not known fails the
// whole request, while the op field is let through.
INSTANTIATE_TEST_SUITE_P(
    Fields, AdBehaviourRequests,
    ::testing::Values(
        BehaviourRequest{"EveryField",
                         R"({"op":"ads","rewarded":"closeEarly","interstitial":"noFill",
                            "banner":"fail","latency":0.5,"length":2,"autoClose":false,
                            "loseClose":true})",
                         true},
        BehaviourRequest{"NegativeLatency", R"({"rewarded":"closeEarly","latency":-1})", false},
        BehaviourRequest{"LatencyAboveAnHour", R"({"rewarded":"closeEarly","latency":3601})",
                         false},
        BehaviourRequest{"HugeLength", R"({"rewarded":"closeEarly","length":1e300})", false},
        BehaviourRequest{"UnknownMode", R"({"rewarded":"later"})", false},
        BehaviourRequest{"ModeNotAText", R"({"rewarded":"closeEarly","banner":true})", false},
        BehaviourRequest{"SwitchNotABool", R"({"rewarded":"closeEarly","autoClose":"yes"})", false},
        BehaviourRequest{"LoseCloseNotABool", R"({"rewarded":"closeEarly","loseClose":1})", false},
        BehaviourRequest{"UnknownField", R"({"rewarded":"closeEarly","speed":2})", false},
        BehaviourRequest{"NotAnObject", R"([1,2])", false}),
    [](const auto& p) { return std::string(p.param.name); });
