#pragma once
// The page's sound: the mixer's output streamed through emscripten's OpenAL, which plays
// it with Web Audio. There is no audio thread in the page, so refill() tops the queue up
// from the main loop every frame; the queue holds enough for a frame that comes late.
// Without an audio context (none in this browser) it says so once and the game runs
// silent.
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/audio_library.hpp"
#include "app/audio_mixer.hpp"
#include "engine/audio/audio.hpp"

namespace app {

class WebAudio {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kBufferFrames = 1024;  // about 23 ms
    static constexpr int kBuffers = 4;

    explicit WebAudio(const SoundLibrary* library);
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    bool isOpen() const { return context_ != nullptr; }
    // Hands the mixer the engine's voices and queues what has been played since.
    void refill(const eng::Audio& audio);
    // The loudest sample queued since the last call (0 to 1), for a look at the output.
    float takePeak() { return std::exchange(peak_, 0.0f); }

  private:
    void queue(ALuint buffer);

    const SoundLibrary* library_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    ALuint source_ = 0;
    std::array<ALuint, kBuffers> buffers_{};
    Mixer mixer_{kSampleRate};
    std::vector<MixVoice> incoming_;
    std::vector<float> mixed_;
    std::vector<int16_t> samples_;
    float peak_ = 0;
};

}  // namespace app
