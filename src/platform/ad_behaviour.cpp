/*
 * Turns a JSON request into changes to an AdBehaviour, and converts ad modes to and from their
 * names. applyAdBehaviour hands each known field to a reader that checks the value before storing
 * it. A reader answers with an empty string on success or a message naming the field, and the
 * first message ends the walk. Changes gather in a copy that replaces the caller's settings only
 * at the end.
 */
#include "platform/ad_behaviour.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

namespace platform {

// Requests use these same spellings, since rewardedModeNamed searches through this method.
// Changing one here changes what a request must say, and the list of allowed names in
// applyAdBehaviour has to follow.
std::string_view modeName(RewardedMode mode) {
    switch (mode) {
        case RewardedMode::Complete:
            return "complete";
        case RewardedMode::CloseEarly:
            return "closeEarly";
        case RewardedMode::Fail:
            return "fail";
        case RewardedMode::NoFill:
            return "noFill";
    }
    return "";
}

std::string_view modeName(InterstitialMode mode) {
    switch (mode) {
        case InterstitialMode::Complete:
            return "complete";
        case InterstitialMode::Fail:
            return "fail";
        case InterstitialMode::NoFill:
            return "noFill";
    }
    return "";
}

std::string_view modeName(BannerMode mode) {
    // A value other than Ok reads as "fail".
    return mode == BannerMode::Ok ? "ok" : "fail";
}

std::optional<RewardedMode> rewardedModeNamed(std::string_view name) {
    // A new mode has to join this list as well as modeName, or its name is not found. The
    // comparison is exact, so "CloseEarly" does not match "closeEarly".
    for (RewardedMode m : {RewardedMode::Complete, RewardedMode::CloseEarly, RewardedMode::Fail,
                           RewardedMode::NoFill})
        if (modeName(m) == name) return m;
    return std::nullopt;
}

std::optional<InterstitialMode> interstitialModeNamed(std::string_view name) {
    for (InterstitialMode m :
         {InterstitialMode::Complete, InterstitialMode::Fail, InterstitialMode::NoFill})
        if (modeName(m) == name) return m;
    return std::nullopt;
}

std::optional<BannerMode> bannerModeNamed(std::string_view name) {
    for (BannerMode m : {BannerMode::Ok, BannerMode::Fail})
        if (modeName(m) == name) return m;
    return std::nullopt;
}

namespace {

// One reader serves the three kinds of mode, with `named` doing the lookup. `allowed` is only text
// for the message and takes no part in the check.
template <class Mode>
std::string readMode(const nlohmann::json& value, const char* field, const char* allowed,
                     std::optional<Mode> (*named)(std::string_view), Mode& out) {
    std::optional<Mode> mode;
    // The type is tested first because get_ref throws on a value that isn't a string. Such a value
    // leaves mode empty and gets the same message as an unknown name.
    if (value.is_string()) mode = named(value.get_ref<const std::string&>());
    if (!mode) return std::string("'") + field + "' must be one of " + allowed;
    out = *mode;
    return {};
}

// An hour is far longer than any ad or network answer, and keeps a mistyped value from
// leaving the game waiting for ever.
constexpr double kMaxSeconds = 3600;

std::string readSeconds(const nlohmann::json& value, const char* field, double& out) {
    // is_number must stay in front, because get<double> throws on a string. Both ends are
    // accepted: 0 and 3600 pass, -1 and 3600.5 don't.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0 ||
        value.get<double>() > kMaxSeconds)
        return std::string("'") + field + "' must be a number of seconds from 0 to 3600";
    out = value.get<double>();
    return {};
}

std::string readFlag(const nlohmann::json& value, const char* field, bool& out) {
    // Nothing is converted: the number 1 and the string "true" are both refused.
    if (!value.is_boolean()) return std::string("'") + field + "' must be true or false";
    out = value.get<bool>();
    return {};
}

}  // namespace

std::string applyAdBehaviour(const nlohmann::json& request, AdBehaviour& behaviour) {
    if (!request.is_object()) return "ad behaviour must be a JSON object";
    // Starting from the present settings lets a field that the request leaves out keep its value.
    AdBehaviour b = behaviour;
    for (auto& [key, value] : request.items()) {
        std::string error;
        // "op" is accepted but not read, so it doesn't count as an unknown field.
        if (key == "op") continue;
        if (key == "rewarded")
            error = readMode(value, "rewarded", "complete, closeEarly, fail, noFill",
                             rewardedModeNamed, b.rewarded);
        else if (key == "interstitial")
            error = readMode(value, "interstitial", "complete, fail, noFill", interstitialModeNamed,
                             b.interstitial);
        else if (key == "banner")
            error = readMode(value, "banner", "ok, fail", bannerModeNamed, b.banner);
        else if (key == "latency")
            error = readSeconds(value, "latency", b.latency);
        else if (key == "length")
            error = readSeconds(value, "length", b.length);
        else if (key == "rewardDelay")
            error = readSeconds(value, "rewardDelay", b.rewardDelayAfterClose);
        else if (key == "autoClose")
            error = readFlag(value, "autoClose", b.autoClose);
        else if (key == "rewardAfterClose")
            error = readFlag(value, "rewardAfterClose", b.rewardAfterClose);
        else if (key == "loseClose")
            error = readFlag(value, "loseClose", b.loseCloseEvent);
        else
            error = "unknown field '" + key + "'";
        // With a latency of 2 followed by a length of -1, the copy has taken the 2 when the length
        // is refused, and the caller's latency stays as it was.
        if (!error.empty()) return error;
    }
    behaviour = b;
    return {};
}

}  // namespace platform
