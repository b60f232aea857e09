#pragma once
// A sound emitter on a node. It plays through the world's Audio facility; without one
// installed, plays are refused (logged).
//
//   SoundSource& tap = node.add<SoundSource>();
//   tap.clip = clips.tap;  tap.volume = 0.8f;
//   tap.playOneShot(tap.clip);            // overlapping plays are allowed
//   tap.playOneShot(punch, 0.9f);         // at volume 0.8 * 0.9
//   zipLine.loop = true;  zipLine.play();  ...  zipLine.stop();
//
// A source that is disabled, hidden or destroyed stops everything it plays, and refuses to
// start anything until it is shown again.
#include <memory>

#include "engine/audio/sound_clip.hpp"
#include "engine/core/component.hpp"

namespace eng {

class SoundSource final : public ComponentBase<SoundSource> {
  public:
    std::shared_ptr<const SoundClip> clip;
    float volume = 1;   // 0 to 1; values outside are clamped where they are used
    bool loop = false;  // for play(); read while it plays

    // Plays the source's own clip from the start, in place of what play() started before
    // (one-shots go on).
    void play();
    // Stops everything this source plays, one-shots included.
    void stop();
    // Plays a clip once on top of whatever the source plays, at the source's volume times
    // `volumeScale`.
    void playOneShot(std::shared_ptr<const SoundClip> oneShot, float volumeScale = 1);
    // Anything of this source is playing, one-shots included.
    bool isPlaying() const;

    void onDisabled() override;
};

}  // namespace eng
