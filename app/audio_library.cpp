/*
 * Turns sound recipes into clips that are looked up by name. Recipes are first filtered on the
 * calling thread, which is where the logging happens, then synthesised on several threads and
 * gathered into one map. The two stages are separate so that the slow one can run in the
 * background. The loaders at the end read the content folder and hand on nothing if that read adds
 * a problem.
 */
#include "app/audio_library.hpp"

#include <algorithm>
#include <future>
#include <set>

#include "engine/core/helper_threads.hpp"
#include "engine/core/log.hpp"
#include "game/content/sound_file.hpp"

namespace app {

namespace {

constexpr unsigned kRenderers = 4;  // threads synthesising at start, the caller's among them

// The samples of each recipe, rendered on a few threads at once: every recipe here has
// been checked, so no renderer logs, and each writes only its own entry.
std::vector<std::vector<float>> renderAll(const std::vector<eng::SoundRecipe>& recipes) {
    // Sized in full first: the threads write entries by index, and growing the vector would move
    // them.
    std::vector<std::vector<float>> samples(recipes.size());
    eng::forEachOnHelpers(recipes.size(), kRenderers, [&](size_t i) {
        samples[i] = eng::renderRecipe(recipes[i], eng::kSynthRate);
    });
    return samples;
}

}  // namespace

std::vector<eng::SoundRecipe> SoundLibrary::usable(const std::vector<eng::SoundRecipe>& recipes) {
    std::vector<eng::SoundRecipe> kept;
    // The views point into the caller's `recipes`, not into `kept`, whose strings move as it
    // grows.
    std::set<std::string_view> names;  // of the recipes kept so far
    for (const eng::SoundRecipe& recipe : recipes) {
        if (names.count(recipe.name)) {
            eng::logError("sound recipe \"" + recipe.name +
                          "\" is defined twice; the first is kept");
            continue;
        }
        if (std::string problem = eng::recipeProblem(recipe); !problem.empty()) {
            eng::logError(problem);
            continue;
        }
        // A name counts only once its recipe passes, so a faulty "A" followed by a sound "A" keeps
        // the second.
        names.insert(recipe.name);
        kept.push_back(recipe);
    }
    return kept;
}

SoundLibrary SoundLibrary::render(const std::vector<eng::SoundRecipe>& usable) {
    std::vector<std::vector<float>> samples = renderAll(usable);
    SoundLibrary library;
    for (size_t i = 0; i < usable.size(); ++i) {
        if (samples[i].empty()) continue;
        // A recipe without samples or without a clip is skipped, and clip() then returns null for
        // its name.
        if (auto clip =
                eng::SoundClip::ofSamples(usable[i].name, std::move(samples[i]), eng::kSynthRate))
            library.clips_.emplace(usable[i].name, std::move(clip));
    }
    return library;
}

SoundLibrary SoundLibrary::build(const std::vector<eng::SoundRecipe>& recipes) {
    return render(usable(recipes));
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
    // `problems` may arrive with entries from earlier checks, so only growth counts: 2 before and
    // 2 after builds, 3 after refuses.
    const size_t before = problems.size();
    std::vector<eng::SoundRecipe> recipes = content::loadGameSounds(contentDir, problems);
    if (problems.size() > before) return {};
    return SoundLibrary::build(recipes);
}

std::future<SoundLibrary> gameSoundLibraryLater(const std::filesystem::path& contentDir,
                                                content::Problems& problems) {
    // The capture is evaluated before the thread starts, so reading and logging finish here and
    // the task owns its recipes. Destroying the future waits for the rendering to end.
    return std::async(std::launch::async, [kept = gameSoundRecipes(contentDir, problems)] {
        return SoundLibrary::render(kept);
    });
}

std::vector<eng::SoundRecipe> gameSoundRecipes(const std::filesystem::path& contentDir,
                                               content::Problems& problems) {
    const size_t before = problems.size();
    std::vector<eng::SoundRecipe> recipes = content::loadGameSounds(contentDir, problems);
    if (problems.size() > before) return {};
    return SoundLibrary::usable(recipes);
}

}  // namespace app
