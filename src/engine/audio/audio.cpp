/*
 * Keeps the list of playing voices and a log of the clips started. start() appends to both, and
 * update() moves each voice on once per frame and drops those that are over. Volumes are worked
 * out in refreshVolume() alone, which runs at the start of a voice, on every update and when the
 * mute changes.
 */
#include "engine/audio/audio.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace eng {

Audio& Audio::install(World& world) {
    // Returning early also keeps update() from being registered twice, which would advance voices
    // at double speed.
    if (Audio* existing = world.system<Audio>()) return *existing;
    Audio& audio = world.addSystem<Audio>(world);
    // Room for a busy moment's voices, so that starting a sound allocates nothing.
    audio.voices_.reserve(64);
    audio.started_.reserve(kLogLimit);
    world.onPhase(Phase::Render, [&audio] { audio.update(); });
    return audio;
}

uint64_t Audio::start(SoundSource& source, std::shared_ptr<const SoundClip> clip, float volumeScale,
                      bool oneShot) {
    // The message is only put together when there is something to say.
    auto where = [&source] { return "audio source on \"" + source.node().name() + "\": "; };
    if (!clip) {
        logWarning(where() + "no clip to play");
        return 0;
    }
    if (!source.isActiveAndEnabled()) {
        logWarning(where() + "cannot play \"" + clip->name + "\" while disabled or hidden");
        return 0;
    }
    if (!std::isfinite(volumeScale) || volumeScale < 0) {
        logWarning(where() + "volume scale must be a finite number >= 0; using 0");
        volumeScale = 0;
    }
    AudioVoice voice;
    // Ids count from 1, which leaves 0 to mean that nothing was started.
    voice.id = nextId_++;
    voice.source = Ref<SoundSource>(source);
    voice.volumeScale = volumeScale;
    voice.loop = !oneShot && source.loop;
    voice.oneShot = oneShot;
    voice.startFrame = world_.clock().frameCount();
    voice.clip = std::move(clip);
    // Gives the voice its volume now, since the next update may come later.
    refreshVolume(voice);

    if (started_.size() < kLogLimit) {
        started_.push_back(voice.clip);
    } else {
        if (!logOverflowWarned_)
            logWarning("audio: the start log is full; dropping its oldest names (drain it)");
        logOverflowWarned_ = true;
        // Once full, the oldest slot is overwritten and the mark moves on: with the mark at 0, the
        // new clip lands in slot 0 and slot 1 becomes the oldest.
        started_[startedOldest_] = voice.clip;
        startedOldest_ = (startedOldest_ + 1) % kLogLimit;
    }
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

void Audio::stop(const SoundSource& source, bool oneShotsToo) {
    Ref<SoundSource> ref(source);
    std::erase_if(voices_, [&](const AudioVoice& v) {
        return v.source == ref && (oneShotsToo || !v.oneShot);
    });
}

bool Audio::isPlaying(const SoundSource& source) const {
    Ref<SoundSource> ref(source);
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const AudioVoice& v) { return v.source == ref; });
}

void Audio::setMuted(bool muted) {
    muted_ = muted;
    for (AudioVoice& v : voices_)
        refreshVolume(v);
}

std::vector<std::string> Audio::drainStarted() {
    std::vector<std::string> out;
    out.reserve(started_.size());
    // Until the ring is full the mark is 0 and this is plain order. With the mark at 1 in a full
    // log it reads slots 1 to 4095, then 0.
    for (size_t i = 0; i < started_.size(); ++i)
        out.push_back(started_[(startedOldest_ + i) % started_.size()]->name);
    started_.clear();  // keeps its room
    startedOldest_ = 0;
    logOverflowWarned_ = false;
    return out;
}

void Audio::refreshVolume(AudioVoice& voice) const {
    const SoundSource* source = voice.source.get();
    float sourceVolume = source && std::isfinite(source->volume) ? source->volume : 0;
    // Only the source's volume is clamped: a volume of 1.5 with a scale of 2 gives 2.
    voice.volume = muted_ ? 0 : math::clamp01(sourceVolume) * voice.volumeScale;
}

void Audio::update() {
    const double seconds = world_.clock().unscaledDeltaTime();
    const uint64_t frame = world_.clock().frameCount();
    size_t kept = 0;
    for (size_t i = 0; i < voices_.size(); ++i) {
        AudioVoice& v = voices_[i];
        if (advance(v, seconds, frame)) {
            // Survivors slide down over ended voices, keeping their order; the test avoids moving
            // a voice onto itself.
            if (kept != i) voices_[kept] = std::move(v);
            ++kept;
        }
    }
    voices_.resize(kept);
}

bool Audio::advance(AudioVoice& voice, double seconds, uint64_t frame) const {
    const SoundSource* source = voice.source.get();
    if (!source) return false;
    // The source's loop flag is followed while playing, so clearing it lets the voice end at its
    // clip's next end.
    if (!voice.oneShot) voice.loop = source->loop;
    refreshVolume(voice);
    if (voice.startFrame >= frame) return true;  // started during this frame
    voice.position += seconds;
    double length = std::max(0.0f, voice.clip->length);
    if (voice.position < length) return true;
    if (!voice.loop) return false;
    // The overshoot is kept: position 2.3 in a 2 s clip becomes 0.3. A looping clip of length 0
    // stays at 0, as fmod by zero would give NaN.
    voice.position = length > 0 ? std::fmod(voice.position, length) : 0;
    return true;
}

}  // namespace eng
