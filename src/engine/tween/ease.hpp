#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps onto the
// change of its value. Elastic and Back curves overshoot, so their results leave [0, 1].
#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased fraction for progress t in [0, 1]; every curve gives 0 at 0 and 1 at 1.
float evaluate(Ease ease, float t);

// "OutQuad" for Ease::OutQuad.
std::string_view easeName(Ease ease);
// The curve of that name, ignoring case ("linear" and "Linear" both work); nothing for
// a name that is not a curve, so content loaders can report it.
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace eng
