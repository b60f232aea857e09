#pragma once
// Mixing the engine's voices into output samples, with no device involved: the window's
// audio device runs it on its audio thread, tests run it directly.
//
// The mixer keeps its own play position for each voice, taken from the engine when it
// first sees the voice and moved on by the samples it renders, so a sound plays smoothly
// between the frames that hand over the engine's list. A voice the engine no longer lists
// stops; a one-shot the mixer has played to its end stays silent until the engine drops it.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "app/audio_library.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/sound_clip.hpp"

namespace app {

struct MixVoice {
    uint64_t id = 0;
    std::shared_ptr<const eng::SoundClip> clip;  // has samples
    float volume = 0;
    bool loop = false;
    double position = 0;  // seconds into the clip
    bool ended = false;
};

// Leaves quiet signals alone and bends louder ones smoothly towards +-1.
float softLimit(float sample);

// Clears `mono`, adds every voice into it from its position at `sampleRate`, moves the
// positions on (wrapping loops, marking one-shots that ran out as ended) and limits the sum.
void mixVoices(std::span<MixVoice> voices, std::span<float> mono, int sampleRate);

class Mixer {
  public:
    explicit Mixer(int sampleRate) : sampleRate_(sampleRate) {}

    // What the engine plays now, as the mixer's voices. A clip known by its length only
    // takes the samples of the library's clip of the same name; without one it is left out.
    static std::vector<MixVoice> snapshot(const std::vector<eng::AudioVoice>& voices,
                                          const SoundLibrary* library);
    // Plays `incoming` from now on, keeping the position of every voice already playing.
    // Hands the previous list back in `incoming`, so that releasing its clips can happen
    // outside the audio lock.
    void take(std::vector<MixVoice>& incoming);
    // Fills interleaved frames of `channels` channels, the same signal on each.
    void render(std::span<float> interleaved, int channels);
    // Sizes the scratch buffer ahead, so rendering up to `frames` allocates nothing.
    void reserve(size_t frames) { mono_.reserve(frames); }

    const std::vector<MixVoice>& voices() const { return voices_; }
    int sampleRate() const { return sampleRate_; }

  private:
    int sampleRate_;
    std::vector<MixVoice> voices_;
    std::vector<float> mono_;
};

}  // namespace app
