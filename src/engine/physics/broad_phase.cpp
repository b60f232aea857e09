/*
 * Maintains order_, the active indices sorted by low end along axis_, which the early break in
 * forEachOverlap depends on. update must therefore run after bounds or active flags change and
 * before the next overlap pass, and `active` needs an entry for each box.
 */
#include "engine/physics/broad_phase.hpp"

#include <algorithm>

namespace eng::physics {

int BroadPhase::chooseAxis(const std::vector<Aabb>& bounds,
                           const std::vector<uint8_t>& active) const {
    Vec3 sum(0), sumSquares(0);
    float count = 0;
    for (size_t i = 0; i < bounds.size(); ++i) {
        if (!active[i]) continue;
        Vec3 c = (bounds[i].min + bounds[i].max) * 0.5f;
        sum += c;
        sumSquares += c * c;
        count += 1;
    }
    // Fewer than two boxes have no spread to compare, and a count of zero would divide by zero.
    if (count < 2) return axis_;
    // Mean of the squares minus square of the mean, per axis: centres at 0 and 4 give 8 - 4 = 4.
    Vec3 variance = sumSquares / count - (sum / count) * (sum / count);
    int best = variance.x > variance.y ? 0 : 1;
    if (variance.z > variance[best]) best = 2;
    // Stay on the current axis unless another is clearly better: a switch costs a full sort.
    return variance[best] > variance[axis_] * 1.5f ? best : axis_;
}

void BroadPhase::update(const std::vector<Aabb>& bounds, const std::vector<uint8_t>& active) {
    int axis = chooseAxis(bounds, active);
    bool axisChanged = axis != axis_;
    axis_ = axis;

    // Keep the previous order of boxes still present, then append newcomers.
    listed_.assign(bounds.size(), 0);
    scratch_.clear();
    for (uint32_t i : order_)
        if (i < bounds.size() && active[i] && !listed_[i]) {
            // The mark keeps an index from being listed twice and tells the next loop which ones
            // are not newcomers.
            listed_[i] = 1;
            scratch_.push_back(i);
        }
    size_t kept = scratch_.size();
    for (uint32_t i = 0; i < bounds.size(); ++i)
        if (active[i] && !listed_[i]) scratch_.push_back(i);
    size_t newcomers = scratch_.size() - kept;
    order_.swap(scratch_);

    auto lower = [&](uint32_t a, uint32_t b) {
        return bounds[a].min[axis_] < bounds[b].min[axis_];
    };
    // The old order says nothing about a new axis, and each appended newcomer may have to travel
    // the whole list, so these cases get a full sort.
    if (axisChanged || newcomers > 32) {
        std::sort(order_.begin(), order_.end(), lower);
        return;
    }
    // Insertion sort: nearly sorted input costs linear time.
    for (size_t i = 1; i < order_.size(); ++i) {
        uint32_t item = order_[i];
        size_t j = i;
        while (j > 0 && lower(item, order_[j - 1])) {
            order_[j] = order_[j - 1];
            --j;
        }
        order_[j] = item;
    }
}

}  // namespace eng::physics
