/*
 * Forwards a source's play and stop requests to the world's Audio system, which holds the voices;
 * the source itself keeps no playback state. Starting without that system logs a warning, while
 * stopping does nothing and isPlaying() gives false, both silently.
 */
#include "engine/audio/sound_source.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace eng {

namespace {

Audio* audioFor(const SoundSource& source, const char* operation) {
    Audio* audio = source.world().system<Audio>();
    if (!audio)
        logWarning(std::string("audio source on \"") + source.node().name() + "\": " + operation +
                   " needs the Audio facility installed; nothing plays");
    return audio;
}

}  // namespace

void SoundSource::play() {
    if (Audio* audio = audioFor(*this, "play")) {
        // Runs before the start, so a start that is then refused still ends the earlier play()
        // voice.
        audio->stop(*this, false);
        audio->start(*this, clip, 1, false);
    }
}

void SoundSource::stop() {
    if (Audio* audio = world().system<Audio>()) audio->stop(*this);
}

void SoundSource::playOneShot(std::shared_ptr<const SoundClip> oneShot, float volumeScale) {
    if (Audio* audio = audioFor(*this, "playOneShot"))
        audio->start(*this, std::move(oneShot), volumeScale, true);
}

bool SoundSource::isPlaying() const {
    Audio* audio = world().system<Audio>();
    return audio && audio->isPlaying(*this);
}

void SoundSource::onDisabled() {
    stop();
}

}  // namespace eng
