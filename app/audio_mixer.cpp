/*
 * Resamples voices to the output rate, sums them into one mono buffer, limits the sum and copies
 * it to each channel. Mixer::snapshot() builds the voice list from the engine's, take() merges it
 * with what is playing, and render() advances it. The class does no locking, so its caller must
 * keep take() and render() from overlapping.
 */
#include "app/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Level where softLimit() starts to bend; the 0.25 above it is the room left for louder input.
constexpr float kKnee = 0.75f;

// Position in clip samples; snaps values a rounding error away from a whole sample, so a
// position handed back and forth in seconds still lands on its sample.
double samplePosition(double seconds, int clipRate) {
    double at = seconds * clipRate;
    double whole = std::round(at);
    // For example, 4409.9999999 becomes 4410, instead of index 4409 with a fraction close to one.
    return std::abs(at - whole) < 1e-6 ? whole : at;
}

void mixVoice(MixVoice& voice, std::span<float> mono, int sampleRate) {
    const eng::SoundClip* clip = voice.clip.get();
    if (voice.ended || !clip || clip->samples.empty() || clip->sampleRate <= 0) {
        voice.ended = true;
        return;
    }
    const std::vector<float>& samples = clip->samples;
    const double size = static_cast<double>(samples.size());
    // Clip samples per output sample: a 22050 Hz clip on a 44100 Hz output advances by 0.5.
    const double step = static_cast<double>(clip->sampleRate) / sampleRate;
    const float volume = std::isfinite(voice.volume) ? std::max(0.0f, voice.volume) : 0.0f;
    double at = samplePosition(std::max(0.0, voice.position), clip->sampleRate);
    // An infinite position passes the max() above, and could not be cast to an index.
    if (!std::isfinite(at)) at = 0;

    for (float& out : mono) {
        if (at >= size) {
            if (!voice.loop) break;
            // Keeps the fraction over the seam: in a clip of 100 samples, 100.5 goes on at 0.5.
            at = std::fmod(at, size);
        }
        size_t index = static_cast<size_t>(at);
        double fraction = at - static_cast<double>(index);
        // After the last sample a loop blends towards its first one, and a one-shot towards
        // silence.
        size_t next = index + 1 < samples.size() ? index + 1 : 0;
        float following = index + 1 < samples.size() || voice.loop ? samples[next] : 0.0f;
        float sample = samples[index] + static_cast<float>(fraction) * (following - samples[index]);
        out += sample * volume;
        at += step;
    }
    // The last step may reach the end just as the buffer fills, so the end is tested again here.
    if (at >= size) {
        if (voice.loop)
            at = std::fmod(at, size);
        else
            voice.ended = true;
    }
    voice.position = at / clip->sampleRate;
}

}  // namespace

float softLimit(float sample) {
    if (!std::isfinite(sample)) return 0;
    float size = std::abs(sample);
    if (size <= kKnee) return sample;
    // The curve leaves the knee with slope 1, so there is no corner: an input of 1.0 gives 0.75 +
    // 0.25 * tanh(1), about 0.94.
    float bent = kKnee + (1 - kKnee) * std::tanh((size - kKnee) / (1 - kKnee));
    return sample < 0 ? -bent : bent;
}

void mixVoices(std::span<MixVoice> voices, std::span<float> mono, int sampleRate) {
    std::fill(mono.begin(), mono.end(), 0.0f);
    if (sampleRate <= 0) return;
    for (MixVoice& voice : voices)
        mixVoice(voice, mono, sampleRate);
    for (float& sample : mono)
        sample = softLimit(sample);
}

std::vector<MixVoice> Mixer::snapshot(const std::vector<eng::AudioVoice>& voices,
                                      const SoundLibrary* library) {
    std::vector<MixVoice> out;
    out.reserve(voices.size());
    for (const eng::AudioVoice& voice : voices) {
        // This shared reference keeps the samples alive while the mixer plays them, even if the
        // engine drops the voice.
        std::shared_ptr<const eng::SoundClip> clip = voice.clip;
        if (clip && clip->samples.empty()) clip = library ? library->clip(clip->name) : nullptr;
        if (!clip || clip->samples.empty()) continue;
        out.push_back({voice.id, std::move(clip), voice.volume, voice.loop, voice.position});
    }
    return out;
}

void Mixer::take(std::vector<MixVoice>& incoming) {
    // Both lists are in the engine's order, so the search mostly finds its match at once.
    size_t hint = 0;
    // Volume, loop flag and clip come from the new list, position and end state from the old. With
    // 1, 2, 3 playing and 2, 3, 4 incoming, voice 2 matches on the second try and 3 on the first;
    // 4 matches none and keeps the engine's position.
    for (MixVoice& voice : incoming) {
        for (size_t n = 0; n < voices_.size(); ++n) {
            const MixVoice& playing = voices_[(hint + n) % voices_.size()];
            if (playing.id != voice.id) continue;
            voice.position = playing.position;
            voice.ended = playing.ended;
            hint = (hint + n + 1) % voices_.size();
            break;
        }
    }
    voices_.swap(incoming);
}

void Mixer::render(std::span<float> interleaved, int channels) {
    if (channels <= 0) return;
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    // Within the reserved capacity this resize does not allocate, which matters on the audio
    // thread.
    mono_.resize(frames);
    mixVoices(voices_, mono_, sampleRate_);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = mono_[i];
    // Silences samples that make no whole frame: 7 floats in stereo are 3 frames and one leftover.
    std::fill(interleaved.begin() + static_cast<std::ptrdiff_t>(frames * channels),
              interleaved.end(), 0.0f);
}

}  // namespace app
