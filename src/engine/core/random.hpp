#pragma once
// One seedable generator. Integer ranges exclude the maximum (and give the minimum
// when max <= min); float ranges include both ends.
#include <cstdint>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint32_t next();
    int range(int minInclusive, int maxExclusive);
    float range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    float value();

  private:
    uint64_t state_ = 0, inc_ = 0;
};

}  // namespace eng
