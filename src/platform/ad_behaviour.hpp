#pragma once
// How the simulated ad network behaves: what each kind of ad does when asked for, how
// long the network takes to answer and how long an ad plays. The headless driver's "ads"
// request sets these fields by the same names.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class RewardedMode {
    Complete,    // plays to its end and pays out
    CloseEarly,  // the viewer closes it before the end: no reward
    Fail,        // available, but showing it fails
    NoFill,      // nothing available
};
enum class InterstitialMode { Complete, Fail, NoFill };
enum class BannerMode { Ok, Fail };

struct AdBehaviour {
    RewardedMode rewarded = RewardedMode::Complete;
    InterstitialMode interstitial = InterstitialMode::Complete;
    BannerMode banner = BannerMode::Ok;
    double latency = 0;  // real seconds from a call to the network's answer
    double length = 1;   // real seconds an ad plays
    // The ad closes itself when its time is up (at the end, or half-way when the viewer
    // closes early); otherwise it waits for its close button.
    bool autoClose = true;
    // The reward event comes just after the close instead of just before it.
    bool rewardAfterClose = false;
    double rewardDelayAfterClose = 0.5;
    // The network loses the closed event: the ad leaves the screen and nothing says so.
    bool loseCloseEvent = false;
};

std::string_view modeName(RewardedMode mode);
std::string_view modeName(InterstitialMode mode);
std::string_view modeName(BannerMode mode);
std::optional<RewardedMode> rewardedModeNamed(std::string_view name);
std::optional<InterstitialMode> interstitialModeNamed(std::string_view name);
std::optional<BannerMode> bannerModeNamed(std::string_view name);

// Applies the fields of a JSON object ("rewarded", "interstitial", "banner", "latency",
// "length", "autoClose", "rewardAfterClose", "rewardDelay", "loseClose"; "op" is skipped). Gives an
// empty string, or what was wrong, in which case `behaviour` is left as it was.
std::string applyAdBehaviour(const nlohmann::json& request, AdBehaviour& behaviour);

}  // namespace platform
