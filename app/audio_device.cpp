/*
 * Opens SDL's default output and joins two threads through one mixer: the main thread pushes voice
 * lists in with sync(), and SDL's audio thread pulls samples out through fill(). SDL holds the
 * device lock around the callback, so taking it keeps the two apart. A zero device_ marks the
 * silent state, which sync() and mixingVoiceCount() test before locking.
 */
#include "app/audio_device.hpp"

#include <span>

#include "engine/core/log.hpp"

namespace app {

AudioDevice::AudioDevice(const SoundLibrary* library) : library_(library) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // audioStarted_ is still false here, so fail() does not quit a subsystem that never
        // started.
        fail(std::string("no audio driver (") + SDL_GetError() + ")");
        return;
    }
    audioStarted_ = true;

    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioDevice::fill;
    wanted.userdata = this;
    mixer_.reserve(kBufferFrames);
    // No changes allowed: SDL converts to whatever the hardware takes, so the callback
    // always writes this format.
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        fail(std::string("the audio device did not open (") + SDL_GetError() + ")");
        return;
    }
    // The device opens paused, so the buffer can still grow here without the callback using it.
    mixer_.reserve(obtained.samples);
    SDL_PauseAudioDevice(device_, 0);
    eng::logInfo(std::string("audio: playing through \"") + SDL_GetCurrentAudioDriver() + "\"");
}

AudioDevice::~AudioDevice() {
    // Closing must come first: the callback uses mixer_, which is destroyed after this body.
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a callback in progress
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::fail(const std::string& why) {
    error_ = why;
    eng::logWarning("audio: " + why + "; the game runs silent");
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Keeps the destructor from quitting the subsystem a second time.
    audioStarted_ = false;
}

void AudioDevice::sync(const eng::Audio& audio) {
    if (device_ == 0) return;
    // Allocation and clip lookups happen before the lock, to keep the callback's wait short.
    std::vector<MixVoice> incoming = Mixer::snapshot(audio.voices(), library_);
    SDL_LockAudioDevice(device_);
    mixer_.take(incoming);
    SDL_UnlockAudioDevice(device_);
    // `incoming` now holds the previous list; its clips are released here, off the lock.
}

size_t AudioDevice::mixingVoiceCount() const {
    if (device_ == 0) return 0;
    SDL_LockAudioDevice(device_);
    size_t count = mixer_.voices().size();
    SDL_UnlockAudioDevice(device_);
    return count;
}

void SDLCALL AudioDevice::fill(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // SDL counts bytes: 1024 stereo frames arrive as 8192 bytes, which makes 2048 floats.
    std::span<float> out(reinterpret_cast<float*>(stream),
                         static_cast<size_t>(bytes) / sizeof(float));
    device->mixer_.render(out, kChannels);
}

}  // namespace app
