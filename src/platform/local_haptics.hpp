#pragma once
// Haptics without a motor: every pulse is recorded by type name, for the driver's
// "haptics" list and for tests. A type outside the set is refused with a warning.
#include <string>
#include <vector>

#include "platform/haptics_service.hpp"

namespace platform {

class LocalHaptics final : public HapticsService {
  public:
    // The record's whole room up front: a game nobody drains still pulses without
    // allocating.
    LocalHaptics() { pulses_.reserve(kLimit); }

    void play(HapticType type) override;

    const std::vector<std::string>& pulses() const { return pulses_; }
    // The pulses since the last drain, oldest first; empties the record and keeps its room.
    std::vector<std::string> drainPulses();
    // Empties the record and keeps its storage, for a reader of pulses() every frame.
    void clearPulses() { pulses_.clear(); }

    static constexpr size_t kLimit = 4096;

  private:
    std::vector<std::string> pulses_;
};

}  // namespace platform
