#include "engine/physics/span_index.hpp"

#include <algorithm>
#include <cmath>

namespace eng::physics {

void SpanIndex::clear() {
    ranges_.clear();
    long_.clear();
    longestShort_ = 0;
}

void SpanIndex::add(float low, float high, uint32_t index) {
    ranges_.push_back({low, high, index});
}

void SpanIndex::build() {
    // "Much longer" is measured against the typical range: four times the length that
    // three in four ranges stay within.
    lengths_.clear();
    for (const Range& r : ranges_)
        if (std::isfinite(r.low) && std::isfinite(r.high)) lengths_.push_back(r.high - r.low);
    float limit = 0;
    if (!lengths_.empty()) {
        auto quartile = lengths_.begin() + static_cast<long>(lengths_.size() * 3 / 4);
        std::nth_element(lengths_.begin(), quartile, lengths_.end());
        limit = *quartile * 4;
    }
    longestShort_ = 0;
    size_t kept = 0;
    for (const Range& r : ranges_) {
        float length = r.high - r.low;
        // Not finite (or upside down): no place in the order, so always looked at.
        if (!(std::isfinite(r.low) && std::isfinite(r.high) && length >= 0 && length <= limit)) {
            long_.push_back(r);
            continue;
        }
        longestShort_ = std::max(longestShort_, length);
        ranges_[kept++] = r;
    }
    ranges_.resize(kept);
    // A little over: the lengths above were rounded, and a search a little wider is free.
    longestShort_ = longestShort_ * 1.001f + 1e-4f;
    std::sort(ranges_.begin(), ranges_.end(), [](const Range& a, const Range& b) {
        return a.low < b.low || (a.low == b.low && a.index < b.index);
    });
}

void SpanIndex::query(float low, float high, std::vector<uint32_t>& out) const {
    const size_t first = out.size();
    // A short range meeting the span starts no earlier than `longestShort_` before it.
    const float from = low - longestShort_;
    auto it = std::lower_bound(ranges_.begin(), ranges_.end(), from,
                               [](const Range& r, float value) { return r.low < value; });
    for (; it != ranges_.end() && !(it->low > high); ++it)
        if (!(it->high < low)) out.push_back(it->index);
    for (const Range& r : long_)
        if (!(r.low > high) && !(r.high < low)) out.push_back(r.index);
    std::sort(out.begin() + static_cast<long>(first), out.end());
}

}  // namespace eng::physics
