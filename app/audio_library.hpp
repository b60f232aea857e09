#pragma once
// The game's sounds as engine clips, rendered once from their recipes.
//
//   content::Problems problems;
//   SoundLibrary sounds = gameSoundLibrary(contentDir, problems);  // renders everything
//   auto later = gameSoundLibraryLater(contentDir, problems);       // renders meanwhile
//   source.clip = sounds.clip("GemHit");
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_clip.hpp"
#include "engine/audio/sound_synth.hpp"
#include "game/content/problems.hpp"

namespace app {

class SoundLibrary {
  public:
    // Renders every recipe at the synthesis rate. A recipe with a problem, or a second one
    // of the same name, is left out with an error in the log; the rest are built.
    static SoundLibrary build(const std::vector<eng::SoundRecipe>& recipes);
    // build() in two steps. The recipes it would render, the others logged and left out:
    static std::vector<eng::SoundRecipe> usable(const std::vector<eng::SoundRecipe>& recipes);
    // and their clips, rendered on a few threads; logs nothing, so any thread may call it.
    static SoundLibrary render(const std::vector<eng::SoundRecipe>& usable);

    // The clip of that name, or null.
    std::shared_ptr<const eng::SoundClip> clip(std::string_view name) const;
    bool contains(std::string_view name) const { return clip(name) != nullptr; }
    size_t size() const { return clips_.size(); }
    std::vector<std::string> names() const;

  private:
    std::map<std::string, std::shared_ptr<const eng::SoundClip>, std::less<>> clips_;
};

// Every sound of the game, from the recipes in the content folder's sounds.json. Any
// problem of the file (the same the content check names) refuses it all: the library is
// empty and `problems` says why.
SoundLibrary gameSoundLibrary(const std::filesystem::path& contentDir, content::Problems& problems);
// The same, synthesised on other threads while the caller goes on: the file is read and
// its problems (or a bad recipe's, logged) are known on return; the clips when the
// future is ready.
std::future<SoundLibrary> gameSoundLibraryLater(const std::filesystem::path& contentDir,
                                                content::Problems& problems);
// Only the first step of those: the file read, its problems known and the usable recipes
// kept, for SoundLibrary::render() when the caller chooses (none on a problem).
std::vector<eng::SoundRecipe> gameSoundRecipes(const std::filesystem::path& contentDir,
                                               content::Problems& problems);

}  // namespace app
