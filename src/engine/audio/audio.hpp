#pragma once
// The audio model: the voices that are playing, for the window's mixer to render and for
// tests and the headless driver to read. It knows nothing of devices.
//
// - Voices advance on real time: audio ignores the time scale and plays on through pauses.
//   A voice started during a frame begins to advance in the next one.
// - A voice that does not loop ends when its position reaches its clip's length.
// - A voice's volume is its source's volume (clamped to 0..1, followed while it plays) times
//   its volume scale; 0 for every voice while the master mute is on. Muted voices still
//   advance, so unmuting picks up where the sound would be.
// - Every start is logged by clip name, in order, until the log is drained.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/core/world.hpp"

namespace eng {

struct AudioVoice {
    uint64_t id = 0;
    std::shared_ptr<const SoundClip> clip;
    Ref<SoundSource> source;
    float volumeScale = 1;
    float volume = 0;  // what the mixer plays it at
    bool loop = false;
    bool oneShot = false;  // from playOneShot(); otherwise the source's play()
    double position = 0;   // seconds into the clip
    uint64_t startFrame = 0;
};

class Audio final : public System {
  public:
    explicit Audio(World& world) : world_(world) {}
    // Adds the facility (once) and advances the voices in Phase::Render of every frame.
    static Audio& install(World& world);

    // Starts a voice for a source (SoundSource calls these). Gives the voice's id, or 0
    // when nothing was started.
    uint64_t start(SoundSource& source, std::shared_ptr<const SoundClip> clip, float volumeScale,
                   bool oneShot);
    // Stops the source's voices: all of them, or only the one play() started.
    void stop(const SoundSource& source, bool oneShotsToo = true);
    bool isPlaying(const SoundSource& source) const;

    const std::vector<AudioVoice>& voices() const { return voices_; }
    size_t voiceCount() const { return voices_.size(); }

    bool muted() const { return muted_; }
    void setMuted(bool muted);

    // The names of the clips started since the last drain, oldest first; empties the log.
    // The log keeps the newest kLogLimit names if nobody drains it.
    std::vector<std::string> drainStarted();
    static constexpr size_t kLogLimit = 4096;

    // Advances the voices by the frame's real time and drops those that ended or lost
    // their source.
    void update();

  private:
    void refreshVolume(AudioVoice& voice) const;
    // False once the voice is over.
    bool advance(AudioVoice& voice, double seconds, uint64_t frame) const;

    World& world_;
    std::vector<AudioVoice> voices_;
    // The clips started, a ring of kLogLimit that overwrites its oldest entry when full:
    // holding the clip rather than a copy of its name keeps a start free of allocations.
    std::vector<std::shared_ptr<const SoundClip>> started_;
    size_t startedOldest_ = 0;
    bool muted_ = false;
    bool logOverflowWarned_ = false;
    uint64_t nextId_ = 1;
};

}  // namespace eng
