#include "app/audio_library.hpp"

#include "engine/core/log.hpp"
#include "game/content/sound_file.hpp"

namespace app {

SoundLibrary SoundLibrary::build(const std::vector<eng::SoundRecipe>& recipes) {
    SoundLibrary library;
    for (const eng::SoundRecipe& recipe : recipes) {
        if (library.clips_.count(recipe.name)) {
            eng::logError("sound recipe \"" + recipe.name +
                          "\" is defined twice; the first is kept");
            continue;
        }
        std::vector<float> samples = eng::renderRecipe(recipe, eng::kSynthRate);
        if (samples.empty()) continue;  // renderRecipe said why
        if (auto clip = eng::SoundClip::ofSamples(recipe.name, std::move(samples), eng::kSynthRate))
            library.clips_.emplace(recipe.name, std::move(clip));
    }
    return library;
}

std::shared_ptr<const eng::SoundClip> SoundLibrary::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> SoundLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& entry : clips_)
        out.push_back(entry.first);
    return out;
}

SoundLibrary gameSoundLibrary(const std::filesystem::path& contentDir,
                              content::Problems& problems) {
    const size_t before = problems.size();
    std::vector<eng::SoundRecipe> recipes = content::loadGameSounds(contentDir, problems);
    if (problems.size() > before) return {};
    return SoundLibrary::build(recipes);
}

}  // namespace app
