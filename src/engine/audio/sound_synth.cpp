/*
 * Turns a recipe of tone and noise layers into mono float samples, keeping no state between calls.
 * renderRecipe refuses a bad recipe first, then has the layers add themselves into one buffer,
 * folds a loop's tail over its start and scales the result to the peak. The scaling comes last
 * because summing and folding both change how loud the loudest sample is. Phase, filter memory and
 * noise state belong to one layer's pass, so layers meet only in the sum.
 */
#include "engine/audio/sound_synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.hpp"

namespace eng {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

bool finiteAtLeast(float value, float least) {
    return std::isfinite(value) && value >= least;
}

std::string layerProblem(const SynthLayer& layer) {
    if (!finiteAtLeast(layer.length, 0) || layer.length == 0) return "length must be above 0";
    if (!finiteAtLeast(layer.start, 0)) return "start must be >= 0";
    if (layer.wave != Wave::Noise && (!finiteAtLeast(layer.hz, 0) || layer.hz == 0))
        return "pitch must be above 0";
    for (float v :
         {layer.hzEnd, layer.attack, layer.decay, layer.release, layer.gain, layer.lowpass,
          layer.lowpassEnd, layer.highpass, layer.vibratoHz, layer.vibratoDepth, layer.tremoloHz})
        if (!finiteAtLeast(v, 0)) return "every setting must be a finite number >= 0";
    if (!finiteAtLeast(layer.tremoloDepth, 0) || layer.tremoloDepth > 1)
        return "tremolo depth must be within 0..1";
    return "";
}

// A small xorshift generator, so every build of a recipe sounds the same.
struct Noise {
    uint32_t state;
    // Dividing by 2^31 and subtracting 1 maps the 32-bit state to about -1..1: state 1 steps to
    // 270369, which gives roughly -0.9999.
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Expects phase in [0, 1), one turn per cycle. The triangle runs from -1 at 0 through 0 at 0.25 to
// 1 at 0.5 and back.
float oscillator(Wave wave, double phase, Noise& noise) {
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case Wave::Triangle:
            return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        case Wave::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Saw:
            return static_cast<float>(2 * phase - 1);
        case Wave::Noise:
            return noise.next();
    }
    return 0;
}

// Exponential from `from` to `to` (when given) at fraction u of the way.
double glide(double from, double to, double u) {
    // A power of the ratio covers equal musical intervals in equal times: 400 to 100 Hz passes 200
    // at u = 0.5.
    return to > 0 && from > 0 ? from * std::pow(to / from, u) : from;
}

double envelope(const SynthLayer& layer, double t, double length, bool loop) {
    double level = layer.attack > 0 ? std::min(1.0, t / layer.attack) : 1.0;
    if (layer.decay > 0 && t > layer.attack) level *= std::exp(-(t - layer.attack) / layer.decay);
    // A loop gets no release, since a fade at its end would be heard as a dip at the seam.
    if (!loop && layer.release > 0) level *= std::clamp((length - t) / layer.release, 0.0, 1.0);
    // The factor swings between 1 and 1 - depth, starting at 1: a depth of 0.4 dips to 0.6.
    if (layer.tremoloDepth > 0)
        level *= 1 - layer.tremoloDepth * 0.5 * (1 - std::cos(kTwoPi * layer.tremoloHz * t));
    return level;
}

void addLayer(const SynthLayer& layer, bool loop, int sampleRate, uint32_t seed,
              std::vector<float>& out) {
    const double rate = sampleRate;
    // In a loop the layer sounds on for the crossfade time, so one that spans the whole clip also
    // fills the tail foldLoop needs.
    const double length = layer.length + (loop ? kLoopCrossfade : 0);
    const size_t begin = static_cast<size_t>(std::lround(layer.start * rate));
    const size_t count = static_cast<size_t>(std::lround(length * rate));
    // Xorshift never leaves state 0, so a zero seed is replaced.
    Noise noise{seed ? seed : 1};
    double phase = 0, low = 0, high = 0, previous = 0;
    for (size_t i = 0; i < count && begin + i < out.size(); ++i) {
        const double t = i / rate;
        // Held at 1 so that glides stay at their end value during a loop's extra time.
        const double u = std::min(1.0, t / layer.length);
        double hz = glide(layer.hz, layer.hzEnd, u);
        if (layer.vibratoDepth > 0)
            hz *= 1 + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoHz * t);
        // The phase is accumulated, not computed as hz * t, because a changing pitch would then
        // make the wave jump.
        phase += hz / rate;
        phase -= std::floor(phase);

        double x = oscillator(layer.wave, phase, noise);
        if (layer.lowpass > 0) {
            double cutoff = glide(layer.lowpass, layer.lowpassEnd, u);
            // The factor lies between 0 and 1, so `low` moves part of the way to the input and
            // never overshoots it.
            low += (1 - std::exp(-kTwoPi * cutoff / rate)) * (x - low);
            x = low;
        }
        if (layer.highpass > 0) {
            double keep = 1 / (1 + kTwoPi * layer.highpass / rate);
            high = keep * (high + x - previous);
            previous = x;
            x = high;
        }
        out[begin + i] += static_cast<float>(layer.gain * envelope(layer, t, length, loop) * x);
    }
}

// Folds the tail past `length` samples back over the start and cuts it off.
void foldLoop(std::vector<float>& samples, size_t length) {
    // Needs at least `length` samples, or this unsigned subtraction wraps.
    const size_t tail = samples.size() - length;
    for (size_t i = 0; i < tail; ++i) {
        // At i = 0 the start is wholly the tail's first sample, the one that followed the last
        // sample kept, so the wrap continues the wave. The weight then shifts evenly to the
        // original start.
        float in = static_cast<float>(i) / static_cast<float>(tail);
        samples[i] = samples[i] * in + samples[length + i] * (1 - in);
    }
    samples.resize(length);
}

}  // namespace

std::string recipeProblem(const SoundRecipe& recipe) {
    if (recipe.name.empty()) return "a sound recipe needs a name";
    std::string where = "sound recipe \"" + recipe.name + "\": ";
    if (!finiteAtLeast(recipe.length, 0) || recipe.length == 0)
        return where + "length must be above 0 seconds";
    if (!finiteAtLeast(recipe.peak, 0) || recipe.peak == 0 || recipe.peak > 1)
        return where + "peak must be within (0, 1]";
    if (recipe.layers.empty()) return where + "has no layers";
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        std::string problem = layerProblem(recipe.layers[i]);
        if (!problem.empty()) return where + "layer " + std::to_string(i) + ": " + problem;
        if (recipe.layers[i].start >= recipe.length)
            return where + "layer " + std::to_string(i) + " starts after the sound ends";
    }
    return "";
}

std::vector<float> renderRecipe(const SoundRecipe& recipe, int sampleRate) {
    std::string problem = recipeProblem(recipe);
    if (problem.empty() && sampleRate <= 0) problem = "sample rate must be above 0";
    if (!problem.empty()) {
        logError(problem);
        return {};
    }
    const size_t length = static_cast<size_t>(std::lround(recipe.length * sampleRate));
    const size_t tail =
        recipe.loop ? static_cast<size_t>(std::lround(kLoopCrossfade * sampleRate)) : 0;
    std::vector<float> samples(length + tail, 0.0f);
    // Adding the index gives noise layers of one recipe different sequences; the unsigned product
    // simply wraps.
    for (size_t i = 0; i < recipe.layers.size(); ++i)
        addLayer(recipe.layers[i], recipe.loop, sampleRate,
                 recipe.seed * 2654435761u + static_cast<uint32_t>(i), samples);
    if (recipe.loop) foldLoop(samples, length);

    float loudest = 0;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    // Silence stays as it is, avoiding a division by zero. Otherwise quiet sums are raised as well
    // as loud ones lowered: a loudest sample of 1.4 with peak 0.7 halves everything.
    if (loudest > 0)
        for (float& s : samples)
            s *= recipe.peak / loudest;
    return samples;
}

// Twelve notes up doubles the pitch: 81 gives 880 Hz.
float noteHz(int midiNote) {
    return static_cast<float>(440.0 * std::pow(2.0, (midiNote - 69) / 12.0));
}

}  // namespace eng
