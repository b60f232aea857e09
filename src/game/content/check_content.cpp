/*
 * Reads the catalogue and the level files of a content folder and gathers what is wrong with them
 * as text lines. Named levels are loaded first into a cache, then the catalogue is checked against
 * that cache, then the remaining level files are loaded. All steps share one Problems list, so the
 * order of loading is the order of the messages.
 */
#include "game/content/check_content.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include "game/content/catalogue.hpp"
#include "level/level_file.hpp"

namespace content {

namespace {

// Level files read once each, by file name; null for one that could not be read.
class LevelFiles {
  public:
    LevelFiles(std::filesystem::path folder, Problems& problems)
        : folder_(std::move(folder)), problems_(problems) {}

    // The null entry is made before anything is read, so a bad name or failed file is remembered
    // and its problems are reported once, however many tracks name it.
    const LevelController* load(const std::string& name) {
        auto [it, fresh] = levels_.try_emplace(name);
        if (!fresh || !isPlainFileName(name)) return it->second.get();
        auto level = std::make_unique<LevelController>();
        std::string display = "levels/" + name;
        if (loadLevelFile(folder_ / name, display, *level, problems_)) {
            checkLevelLayout(*level, display, problems_);
            it->second = std::move(level);
        }
        return it->second.get();
    }

    // Never reads a file: a name that load has not seen gives null, just like one that failed.
    const LevelController* find(const std::string& name) const {
        auto it = levels_.find(name);
        return it == levels_.end() ? nullptr : it->second.get();
    }

    bool contains(const std::string& name) const { return levels_.contains(name); }

    // Those read, handed over; none are kept.
    CheckedLevels release() {
        CheckedLevels read;
        for (auto& [name, level] : levels_)
            if (level) read.emplace(name, std::move(level));
        levels_.clear();
        return read;
    }

  private:
    std::filesystem::path folder_;
    Problems& problems_;
    std::map<std::string, std::unique_ptr<LevelController>> levels_;
};

std::vector<std::string> unnamedLevelFiles(const std::filesystem::path& folder,
                                           const LevelFiles& named) {
    std::vector<std::string> names;
    // With the error code, a missing folder gives an empty list instead of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".json" && !named.contains(name)) names.push_back(name);
    }
    // Directory order is unspecified; sorting keeps the messages the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> checkContent(const std::filesystem::path& dir) {
    CheckedLevels ignored;
    return checkContent(dir, ignored);
}

std::vector<std::string> checkContent(const std::filesystem::path& dir, CheckedLevels& read) {
    Problems problems;
    Catalogue catalogue;
    bool haveCatalogue =
        loadCatalogueFile(dir / "catalogue.json", "catalogue.json", catalogue, problems);

    LevelFiles levels(dir / "levels", problems);
    if (haveCatalogue) {
        // Levels first, in track order, so their problems read in the order of play.
        for (const Catalogue::LevelTrack& track : catalogue.levelTracks)
            for (const std::string& name : track.levels)
                levels.load(name);
        for (const Catalogue::SpecialLevelTrack& track : catalogue.specialLevelTracks)
            for (const std::string& name : track.levels)
                levels.load(name);
        checkCatalogue(
            catalogue, "catalogue.json",
            [&levels](const std::string& name) { return levels.find(name); }, problems);
    }
    // Without a catalogue nothing has been loaded yet, so this reads every level file.
    for (const std::string& name : unnamedLevelFiles(dir / "levels", levels))
        levels.load(name);
    // Must come last, because release empties the cache that the lookup searches. It replaces
    // whatever the caller's map held.
    read = levels.release();
    return problems.texts();
}

}  // namespace content
