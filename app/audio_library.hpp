#pragma once
// The game's sounds as engine clips, rendered once from their recipes.
//
//   const SoundLibrary& sounds = gameSoundLibrary();   // first call renders everything
//   source.clip = sounds.clip("GemHit");
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_clip.hpp"
#include "engine/audio/sound_synth.hpp"

namespace app {

class SoundLibrary {
  public:
    // Renders every recipe at the synthesis rate. A recipe with a problem, or a second one
    // of the same name, is left out with an error in the log; the rest are built.
    static SoundLibrary build(const std::vector<eng::SoundRecipe>& recipes);

    // The clip of that name, or null.
    std::shared_ptr<const eng::SoundClip> clip(std::string_view name) const;
    bool contains(std::string_view name) const { return clip(name) != nullptr; }
    size_t size() const { return clips_.size(); }
    std::vector<std::string> names() const;

  private:
    std::map<std::string, std::shared_ptr<const eng::SoundClip>, std::less<>> clips_;
};

// Every sound of the game, built on first use and kept for the life of the program.
const SoundLibrary& gameSoundLibrary();

}  // namespace app
