#pragma once
// The path of a punch: a vector value knocked away from where it rests, swinging back
// and forth with shrinking swings that also slow down, and coming to rest exactly where
// it started.
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

class PunchPath {
  public:
    PunchPath() = default;
    // `vibrato` swings per second of `seconds` (at least two segments); `elasticity` in
    // [0, 1] is how far each swing goes to the opposite side (0: only back to rest).
    PunchPath(const Vec3& punch, float seconds, int vibrato, float elasticity);

    // Offset from the rest value at progress t in [0, 1]; exactly zero at the end.
    Vec3 offsetAt(float t) const;

    // Offset reached at the end of each segment, and the progress at which it ends.
    const std::vector<Vec3>& waypoints() const { return waypoints_; }
    const std::vector<float>& segmentEnds() const { return ends_; }

  private:
    std::vector<Vec3> waypoints_;
    std::vector<float> ends_;
};

}  // namespace eng
