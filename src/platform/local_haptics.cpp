/*
 * Records pulse names in a list that stays within the room reserved for it, dropping the oldest
 * when full.
 */
#include "platform/local_haptics.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace platform {

void LocalHaptics::play(HapticType type) {
    std::string_view name = hapticTypeName(type);
    if (name.empty()) {
        eng::logWarning("haptic pulse of unknown type " + std::to_string(static_cast<int>(type)) +
                        " ignored");
        return;
    }
    if (type == HapticType::None) return;
    if (pulses_.size() >= kLimit) pulses_.erase(pulses_.begin());
    pulses_.emplace_back(name);
}

std::vector<std::string> LocalHaptics::drainPulses() {
    // Copied rather than moved, so pulses_ keeps its reserved storage for later pulses.
    std::vector<std::string> out = pulses_;
    pulses_.clear();
    return out;
}

}  // namespace platform
