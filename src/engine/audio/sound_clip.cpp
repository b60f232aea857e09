/*
 * Builds shared sound clips, either from a bare length or from rendered samples; a bad length is
 * replaced by 0 and still gives a clip, while a bad sample rate gives null, which callers must
 * check for.
 */
#include "engine/audio/sound_clip.hpp"

#include <cmath>

#include "engine/core/log.hpp"

namespace eng {

std::shared_ptr<SoundClip> SoundClip::ofLength(std::string name, float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        logWarning("audio clip \"" + name +
                   "\": length must be a finite number of seconds >= 0; "
                   "using 0");
        seconds = 0;
    }
    auto clip = std::make_shared<SoundClip>();
    clip->name = std::move(name);
    clip->length = seconds;
    return clip;
}

std::shared_ptr<SoundClip> SoundClip::ofSamples(std::string name, std::vector<float> samples,
                                                int sampleRate) {
    if (sampleRate <= 0) {
        logError("audio clip \"" + name + "\": sample rate must be above 0 (got " +
                 std::to_string(sampleRate) + ")");
        return nullptr;
    }
    auto clip = std::make_shared<SoundClip>();
    clip->name = std::move(name);
    // Counted before the samples are moved away, and divided as double: 22050 samples at 44100 per
    // second give 0.5 s.
    clip->length = static_cast<float>(static_cast<double>(samples.size()) / sampleRate);
    clip->samples = std::move(samples);
    clip->sampleRate = sampleRate;
    return clip;
}

}  // namespace eng
