#pragma once
// The window's sound output: an SDL audio device (44100 Hz, stereo, float) whose callback
// mixes what the engine plays.
//
//   AudioDevice device(&sounds);   // a SoundLibrary that outlives the device
//   ... every frame, after the engine's frame:
//   device.sync(engine.audio());
//
// The callback runs on SDL's audio thread and only ever touches the mixer; sync() hands the
// mixer a copy of the engine's voices under the device lock. Without a device (no driver,
// no hardware) it says so once in the log and everything else does nothing: the game runs
// silent.
#include <SDL.h>

#include <string>

#include "app/audio_library.hpp"
#include "app/audio_mixer.hpp"
#include "engine/audio/audio.hpp"

namespace app {

class AudioDevice {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kBufferFrames = 1024;

    // `library` supplies samples for clips the game knows by length only; may be null.
    explicit AudioDevice(const SoundLibrary* library = nullptr);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isOpen() const { return device_ != 0; }
    // Why the device is not open; empty when it is.
    const std::string& error() const { return error_; }

    // Copies the engine's current voices to the mixer. Call from the main thread, once
    // per frame.
    void sync(const eng::Audio& audio);
    // How many voices the mixer holds now.
    size_t mixingVoiceCount() const;

  private:
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);
    void fail(const std::string& why);

    const SoundLibrary* library_;
    SDL_AudioDeviceID device_ = 0;
    bool audioStarted_ = false;
    std::string error_;
    Mixer mixer_{kSampleRate};  // the audio thread's, or under the device lock
};

}  // namespace app
