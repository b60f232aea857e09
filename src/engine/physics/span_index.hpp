#pragma once
// Ranges along one axis (the track's length), sorted so that a query over a span finds
// the ranges reaching into it without looking at the rest. The few ranges much longer than
// the others (the ground under a whole stretch) are kept aside and always looked at, so
// they do not widen every search.
#include <cstdint>
#include <vector>

namespace eng::physics {

class SpanIndex {
  public:
    // Forgets every range; add them again, then build().
    void clear();
    void add(float low, float high, uint32_t index);
    void build();
    // Appends the indices whose range meets [low, high], in ascending order of index.
    // Ranges that are not finite always count as meeting it.
    void query(float low, float high, std::vector<uint32_t>& out) const;

  private:
    struct Range {
        float low, high;
        uint32_t index;
    };
    std::vector<Range> ranges_;  // sorted by low end once built
    std::vector<Range> long_;    // in index order
    std::vector<float> lengths_;
    float longestShort_ = 0;
};

}  // namespace eng::physics
