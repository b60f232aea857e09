#pragma once
// What each haptic pulse type feels like as rumble: one or more steps of a strength and a
// length, and the queue that plays multi-step patterns out over the following frames.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/haptics_service.hpp"

namespace app {

struct RumbleStep {
    int delayMs = 0;  // from the start of the pulse
    int lengthMs = 0;
    float strength = 0;  // 0..1
};

// The steps of a pulse type, in time order; empty for None.
std::vector<RumbleStep> rumblePattern(platform::HapticType type);
// The type of a name as the haptics record writes it ("LightImpact"), if it is one.
std::optional<platform::HapticType> hapticTypeFromName(std::string_view name);

// Pulses waiting to be felt; times are in seconds on any clock that only goes forward.
class RumbleQueue {
  public:
    // At most this many steps wait at once; the oldest make room.
    static constexpr size_t kLimit = 64;

    void add(platform::HapticType type, double now);
    // The steps due by `now`, oldest first, taken off the queue.
    std::vector<RumbleStep> takeDue(double now);
    bool empty() const { return pending_.empty(); }
    void clear() { pending_.clear(); }

  private:
    struct Pending {
        double at;
        RumbleStep step;
    };
    std::vector<Pending> pending_;  // in time order
};

}  // namespace app
