#pragma once
// Sweep and prune over world bounds: boxes are kept sorted by their low end along the
// axis where they spread most; only boxes whose ranges meet there are compared further.
// The order carries over between steps, so a mostly still world re-sorts in linear time.
#include <cstdint>
#include <vector>

#include "engine/physics/shape.hpp"

namespace eng::physics {

class BroadPhase {
  public:
    // `bounds[i]` is meaningful where `active[i]` is set; indices are the caller's.
    void update(const std::vector<Aabb>& bounds, const std::vector<uint8_t>& active);
    // Calls f(i, j) for every pair of active indices whose bounds overlap.
    template <class F>
    void forEachOverlap(const std::vector<Aabb>& bounds, F&& f) const {
        for (size_t i = 0; i < order_.size(); ++i) {
            const Aabb& a = bounds[order_[i]];
            for (size_t j = i + 1; j < order_.size(); ++j) {
                const Aabb& b = bounds[order_[j]];
                if (b.min[axis_] > a.max[axis_]) break;
                if (a.overlaps(b)) f(order_[i], order_[j]);
            }
        }
    }
    // Room for `boxes` boxes, so that updates allocate nothing until there are more.
    void reserve(size_t boxes) {
        order_.reserve(boxes);
        scratch_.reserve(boxes);
        listed_.reserve(boxes);
    }
    // Forgets the order (after the caller renumbers its indices).
    void reset() { order_.clear(); }
    int axis() const { return axis_; }

  private:
    int chooseAxis(const std::vector<Aabb>& bounds, const std::vector<uint8_t>& active) const;

    int axis_ = 2;
    std::vector<uint32_t> order_;
    std::vector<uint32_t> scratch_;
    std::vector<uint8_t> listed_;
};

}  // namespace eng::physics
