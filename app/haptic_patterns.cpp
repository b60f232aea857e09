/*
 * Turns pulse types into timed rumble steps and holds them until they are due. RumbleQueue::add()
 * looks up the pattern and changes its delays into absolute times, and takeDue() cuts the due
 * steps off the front. Both rely on pending_ staying sorted by time, and on callers using one
 * clock for the two.
 */
#include "app/haptic_patterns.hpp"

#include <algorithm>

namespace app {

namespace {

// Scales 0..255 to 0..1, so 60 becomes about 0.24.
constexpr float amplitude(int value) {
    return static_cast<float>(value) / 255.0f;
}

}  // namespace

// Each step reads delay, length, strength. Success rumbles for 20 ms, rests until 80 ms, then
// rumbles more strongly for 30 ms.
std::vector<RumbleStep> rumblePattern(platform::HapticType type) {
    using platform::HapticType;
    switch (type) {
        case HapticType::Selection:
            return {{0, 8, amplitude(60)}};
        case HapticType::Success:
            return {{0, 20, amplitude(120)}, {80, 30, amplitude(180)}};
        case HapticType::Warning:
            return {{0, 25, amplitude(150)}, {105, 25, amplitude(150)}};
        case HapticType::Failure:
            return {{0, 20, amplitude(180)}, {70, 20, amplitude(180)}, {140, 20, amplitude(180)}};
        case HapticType::LightImpact:
            return {{0, 12, amplitude(90)}};
        case HapticType::MediumImpact:
            return {{0, 20, amplitude(150)}};
        case HapticType::HeavyImpact:
            return {{0, 35, amplitude(255)}};
        case HapticType::RigidImpact:
            return {{0, 15, amplitude(220)}};
        case HapticType::SoftImpact:
            return {{0, 25, amplitude(80)}};
        case HapticType::None:
            return {};
    }
    // Reached only by a value that matches no enumerator.
    return {};
}

std::optional<platform::HapticType> hapticTypeFromName(std::string_view name) {
    // Stops at the first number without a type, so the numbering must start at 0 and have no gaps;
    // names after a gap would not be found.
    for (int number = 0;; ++number) {
        std::optional<platform::HapticType> type = platform::hapticTypeFromNumber(number);
        if (!type) return std::nullopt;
        if (platform::hapticTypeName(*type) == name) return type;
    }
}

void RumbleQueue::add(platform::HapticType type, double now) {
    for (const RumbleStep& step : rumblePattern(type)) {
        Pending entry{now + step.delayMs / 1000.0, step};
        // upper_bound inserts after equal times, so steps due together keep the order they were
        // added in.
        auto at = std::upper_bound(pending_.begin(), pending_.end(), entry.at,
                                   [](double t, const Pending& p) { return t < p.at; });
        pending_.insert(at, entry);
    }
    // The front holds the earliest times: with 66 waiting, the first two go.
    if (pending_.size() > kLimit)
        pending_.erase(pending_.begin(),
                       pending_.begin() + static_cast<std::ptrdiff_t>(pending_.size() - kLimit));
}

std::vector<RumbleStep> RumbleQueue::takeDue(double now) {
    // A step due exactly at `now` is taken, since only later ones end the range.
    auto end = std::find_if(pending_.begin(), pending_.end(),
                            [now](const Pending& p) { return p.at > now; });
    std::vector<RumbleStep> due;
    for (auto it = pending_.begin(); it != end; ++it)
        due.push_back(it->step);
    pending_.erase(pending_.begin(), end);
    return due;
}

}  // namespace app
