#pragma once
// Haptic pulses of the standard types. The numbers are part of the game's content.
#include <optional>
#include <string_view>

namespace platform {

enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

// "LightImpact" and so on; empty for a number outside the set.
std::string_view hapticTypeName(HapticType type);
std::optional<HapticType> hapticTypeFromNumber(int number);

class HapticsService {
  public:
    virtual ~HapticsService() = default;
    // One pulse of that type, with no fallback vibration. None plays nothing.
    virtual void play(HapticType type) = 0;
};

}  // namespace platform
