/*
 * Turns tween progress from 0 to 1 into an eased value, which Back and Elastic curves carry
 * outside that range on the way. evaluate pins both ends and leaves the rest to curve, which picks
 * a formula for the Ease; out and inOut derive further curves from an In formula. The name
 * functions index kNames by the enum's value. Nothing here keeps state.
 */
#include "engine/tween/ease.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kOvershoot = 1.70158f;  // Back overshoot and Elastic amplitude
constexpr float kPeriod = 0.3f;         // Elastic period, as a fraction of the duration

// Four parabolas of equal steepness that meet at height 1. Since n equals d * d, the first reaches
// 1 at t = 1 / d; the next spans 1 / d to 2 / d and dips to 0.75 at 1.5 / d, and the later dips
// are shallower. Changing one constant alone opens a jump between arcs.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// An amplitude of at least 1 shifts the phase so that the wave starts at the rest value.
float elasticPhase(float period) {
    // About 0.03 for a period of 0.3. At t = 0 the sine in outElastic is then -1 / kOvershoot, so
    // the wave is -1 and the added 1 gives 0. An amplitude below 1 would put asin out of its
    // domain.
    return period / (2 * kPi) * std::asin(1 / kOvershoot);
}

float inElastic(float t, float period) {
    float s = elasticPhase(period);
    t -= 1;
    return -(kOvershoot * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period));
}

// At t = 1 the swing has shrunk by 2^-10 but may still be off by up to about 0.0017, which the end
// check in evaluate removes.
float outElastic(float t, float period) {
    float s = elasticPhase(period);
    return kOvershoot * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

float inOutElastic(float t) {
    // Each half is a full In or Out curve squeezed into half the time, so the period is
    // stretched by half again to keep the same number of swings.
    const float period = kPeriod * 1.5f;
    float s = elasticPhase(period);
    // Now runs from -1 to 1, and abs makes the swing largest in the middle. There the wave is -1,
    // so both branches below give 0.5 and the halves join.
    t = t * 2 - 1;
    float wave =
        kOvershoot * std::pow(2.0f, -10 * std::abs(t)) * std::sin((t - s) * 2 * kPi / period);
    return t < 0 ? -0.5f * wave : 0.5f * wave + 1;
}

// InOut curves built from an In curve: the first half speeds up, the second mirrors it.
template <class In>
float inOut(float t, In in) {
    // With a square, t = 0.75 gives 1 - 0.25 / 2 = 0.875. The halves meet at 0.5 only if in(1) is
    // 1.
    return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}

template <class In>
float out(float t, In in) {
    // The In curve turned by half a circle: a square at t = 0.25 gives 1 - 0.5625 = 0.4375.
    return 1 - in(1 - t);
}

float inPower(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i)
        r *= t;
    return r;
}

float inSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float inExpo(float t) {
    // The power alone would give 2^-10 at 0, not 0.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
}
float inCirc(float t) {
    // Keeps the root's argument from going below zero, which would give NaN.
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float inBack(float t) {
    // Negative until t reaches about 0.63, which is the pull back: t = 0.5 gives about -0.088. At
    // 1 the terms leave exactly the rest value.
    return t * t * ((kOvershoot + 1) * t - kOvershoot);
}
float inBackInOut(float t) {
    constexpr float s = kOvershoot * 1.525f;  // stronger overshoot for the two-sided curve
    return t * t * ((s + 1) * t - s);
}

// The order has to match the enumerators of Ease, since both name functions convert between index
// and value by a cast.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
    "InOutBounce",
};

float curve(Ease ease, float t) {
    // Wraps inPower as the one-argument function that out and inOut expect.
    auto power = [](int p) { return [p](float x) { return inPower(x, p); }; };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return inSine(t);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(kPi * t)) / 2;
        case Ease::InQuad:
            return inPower(t, 2);
        case Ease::OutQuad:
            return out(t, power(2));
        case Ease::InOutQuad:
            return inOut(t, power(2));
        case Ease::InCubic:
            return inPower(t, 3);
        case Ease::OutCubic:
            return out(t, power(3));
        case Ease::InOutCubic:
            return inOut(t, power(3));
        case Ease::InQuart:
            return inPower(t, 4);
        case Ease::OutQuart:
            return out(t, power(4));
        case Ease::InOutQuart:
            return inOut(t, power(4));
        case Ease::InQuint:
            return inPower(t, 5);
        case Ease::OutQuint:
            return out(t, power(5));
        case Ease::InOutQuint:
            return inOut(t, power(5));
        case Ease::InExpo:
            return inExpo(t);
        case Ease::OutExpo:
            return out(t, inExpo);
        case Ease::InOutExpo:
            return inOut(t, inExpo);
        case Ease::InCirc:
            return inCirc(t);
        case Ease::OutCirc:
            return out(t, inCirc);
        case Ease::InOutCirc:
            return inOut(t, inCirc);
        case Ease::InElastic:
            return inElastic(t, kPeriod);
        case Ease::OutElastic:
            return outElastic(t, kPeriod);
        case Ease::InOutElastic:
            return inOutElastic(t);
        case Ease::InBack:
            return inBack(t);
        case Ease::OutBack:
            return out(t, inBack);
        case Ease::InOutBack:
            return inOut(t, inBackInOut);
        case Ease::InBounce:
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            // An In bounce at half size, then an Out bounce at half size raised by 0.5; both give
            // 0.5 in the middle.
            return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which then moves linearly, in line with the
    // name easeName gives it.
    return t;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because tolower is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

float evaluate(Ease ease, float t) {
    // The ends are exact for every curve, whatever rounding the formulas do.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return curve(ease, t);
}

std::string_view easeName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view("Linear");
}

// Compares whole names: "inquad" finds InQuad, while "quad" gives nullopt.
std::optional<Ease> easeFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (sameIgnoringCase(kNames[i], name)) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace eng
