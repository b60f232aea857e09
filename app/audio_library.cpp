#include "app/audio_library.hpp"

#include "app/audio_recipes.hpp"
#include "engine/core/log.hpp"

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

const SoundLibrary& gameSoundLibrary() {
    static const SoundLibrary library = SoundLibrary::build(gameSoundRecipes());
    return library;
}

}  // namespace app
