#pragma once
// The game's haptic pulses felt through SDL rumble, on the first haptic device that can
// rumble. Without one, every call does nothing and nothing is logged: most desktops have
// no motor and that is not a fault.
//
//   HapticRumble rumble;
//   ... every frame:
//   rumble.play(localHaptics.pulses(), realTime);
//   localHaptics.clearPulses();
//   rumble.update(realTime);
#include <SDL.h>

#include <string>
#include <vector>

#include "app/haptic_patterns.hpp"

namespace app {

class HapticRumble {
  public:
    HapticRumble();
    ~HapticRumble();
    HapticRumble(const HapticRumble&) = delete;
    HapticRumble& operator=(const HapticRumble&) = delete;

    bool available() const { return haptic_ != nullptr; }

    void play(platform::HapticType type, double now);
    // Pulses by type name, as the haptics record keeps them; an unknown name is skipped
    // with a warning.
    void play(const std::vector<std::string>& pulses, double now);
    // Starts the rumble steps that are due. Call once per frame.
    void update(double now);

  private:
    SDL_Haptic* haptic_ = nullptr;
    bool hapticStarted_ = false;
    RumbleQueue queue_;
};

}  // namespace app
