/*
 * Finds a haptic device that can rumble and plays queued pulses on it. play() only puts steps in
 * the queue; the motor starts in update(), which therefore has to keep running for later steps to
 * be felt. haptic_ stays null when no device fits, and then nothing is queued.
 */
#include "app/haptic_rumble.hpp"

#include "engine/core/log.hpp"

namespace app {

HapticRumble::HapticRumble() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    hapticStarted_ = true;
    // The search ends at the first device that initialises for rumble; the others it opened are
    // closed again.
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
            haptic_ = haptic;
        else
            SDL_HapticClose(haptic);
    }
    if (haptic_) {
        const char* name = SDL_HapticName(SDL_HapticIndex(haptic_));
        // SDL may return null for the name, which std::string cannot take.
        eng::logInfo(std::string("haptics: rumble through \"") + (name ? name : "?") + "\"");
    } else {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        // Cleared so that the destructor does not quit the subsystem again.
        hapticStarted_ = false;
    }
}

HapticRumble::~HapticRumble() {
    // The device is stopped and closed before its subsystem goes away.
    if (haptic_) {
        SDL_HapticRumbleStop(haptic_);
        SDL_HapticClose(haptic_);
    }
    if (hapticStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void HapticRumble::play(platform::HapticType type, double now) {
    // Without a device update() returns early, so queued steps would never be drained.
    if (haptic_) queue_.add(type, now);
}

void HapticRumble::play(const std::vector<std::string>& pulses, double now) {
    for (const std::string& name : pulses) {
        if (auto type = hapticTypeFromName(name))
            play(*type, now);
        else
            eng::logWarning("haptics: unknown pulse type \"" + name + "\" skipped");
    }
}

void HapticRumble::update(double now) {
    if (!haptic_) return;
    std::vector<RumbleStep> due = queue_.takeDue(now);
    // A rumble replaces the one before, so of steps that came due together only the
    // newest can be felt.
    if (!due.empty())
        SDL_HapticRumblePlay(haptic_, due.back().strength,
                             static_cast<Uint32>(due.back().lengthMs));
}

}  // namespace app
