#pragma once
// Sounds made from recipes instead of files: layers of tones and noise, each with a pitch
// glide, filters and an envelope, summed and normalised to a peak.
//
//   SoundRecipe tap{"UITap", 0.04f, 0.5f, {{.hz = 1200, .length = 0.04f, .decay = 0.01f}}};
//   std::vector<float> samples = renderRecipe(tap, kSynthRate);
//
// A loop recipe renders a short tail past its length and folds it back over the start, so
// the last sample runs smoothly into the first.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

inline constexpr int kSynthRate = 44100;
// The tail a loop folds back over its start.
inline constexpr float kLoopCrossfade = 0.05f;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct SynthLayer {
    Wave wave = Wave::Sine;
    float hz = 440;   // pitch at the layer's start (unused by noise)
    float hzEnd = 0;  // pitch at its end, glided exponentially; 0: no glide
    float start = 0;  // seconds into the clip
    float length = 0.1f;
    float attack = 0.002f;   // linear rise, seconds
    float decay = 0;         // exponential fall after the attack (time constant); 0: holds
    float release = 0.005f;  // linear fade over the layer's last seconds (not in loops)
    float gain = 1;
    float lowpass = 0;                      // one-pole cutoff at the start, Hz; 0: none
    float lowpassEnd = 0;                   // cutoff at the end; 0: stays
    float highpass = 0;                     // Hz; 0: none
    float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
    float tremoloHz = 0, tremoloDepth = 0;  // depth 0..1
};

struct SoundRecipe {
    std::string name;
    float length = 0;   // seconds
    float peak = 0.7f;  // the loudest sample after normalising, 0..1
    std::vector<SynthLayer> layers;
    bool loop = false;
    uint32_t seed = 1;  // for the noise
};

// Empty when the recipe can be rendered, otherwise what is wrong with it.
std::string recipeProblem(const SoundRecipe& recipe);
// The recipe's mono samples at `sampleRate`; empty (logged) for a recipe with a problem.
std::vector<float> renderRecipe(const SoundRecipe& recipe, int sampleRate);

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float noteHz(int midiNote);

}  // namespace eng
