#pragma once
// A sound: a name, a length and, when it has been rendered, its mono samples.
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct SoundClip {
    std::string name;
    float length = 0;            // seconds
    std::vector<float> samples;  // mono, in [-1, 1]; may be empty (a clip known by length only)
    int sampleRate = 0;          // samples per second; 0 without samples

    // A clip known by its length only; a negative or non-finite length counts as 0 (logged).
    static std::shared_ptr<SoundClip> ofLength(std::string name, float seconds);
    // A clip whose length is that of its samples; a rate <= 0 is refused (logged, null).
    static std::shared_ptr<SoundClip> ofSamples(std::string name, std::vector<float> samples,
                                                int sampleRate);
};

}  // namespace eng
