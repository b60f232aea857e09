#include "engine/tween/punch.hpp"

#include <algorithm>
#include <cmath>

#include "engine/tween/ease.hpp"

namespace eng {
namespace {

Vec3 clampLength(const Vec3& v, float maxLength) {
    float length = glm::length(v);
    return length > maxLength && length > 0 ? v * (maxLength / length) : v;
}

}  // namespace

PunchPath::PunchPath(const Vec3& punch, float seconds, int vibrato, float elasticity) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // A small tolerance so that 10 swings/s over 0.3 s gives 3, not 2.
    int count = static_cast<int>(std::floor(std::max(0.0f, vibrato * seconds) + 1e-4f));
    count = std::max(count, 2);

    // Segment i (from 1) lasts in proportion to i: the swings slow down.
    const float total = count * (count + 1) / 2.0f;
    float end = 0;
    for (int i = 1; i <= count; ++i) {
        end += i / total;
        ends_.push_back(i == count ? 1.0f : end);
    }

    // Out to the full punch, then alternately to the opposite side (scaled by elasticity)
    // and back towards it, each swing no longer than `reach`, which shrinks every segment.
    const float strength = glm::length(punch);
    float reach = strength;
    for (int i = 0; i < count; ++i) {
        if (i == count - 1)
            waypoints_.push_back(Vec3(0));
        else if (i == 0)
            waypoints_.push_back(punch);
        else if (i % 2 == 1)
            waypoints_.push_back(-clampLength(punch, reach * elasticity));
        else
            waypoints_.push_back(clampLength(punch, reach));
        reach -= strength / count;
    }
}

Vec3 PunchPath::offsetAt(float t) const {
    if (waypoints_.empty() || t >= 1) return Vec3(0);
    t = std::max(t, 0.0f);
    size_t i = std::upper_bound(ends_.begin(), ends_.end(), t) - ends_.begin();
    i = std::min(i, ends_.size() - 1);
    float begin = i == 0 ? 0 : ends_[i - 1];
    Vec3 from = i == 0 ? Vec3(0) : waypoints_[i - 1];
    float local = (t - begin) / (ends_[i] - begin);
    // Every segment eases on its own, whatever ease the tween was given.
    float e = evaluate(Ease::OutQuad, local);
    return from + (waypoints_[i] - from) * e;
}

}  // namespace eng
