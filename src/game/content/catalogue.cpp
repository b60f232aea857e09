/*
 * Fills a Catalogue from JSON, then tests whether its parts fit together. Reading runs down
 * through the readFields overloads, one per record type, and the cross-checks come later through
 * checkCatalogue, once tracks, sets, environments and templates can be compared with each other.
 * The checker opens no files: it asks the caller's lookup for each level by name. Findings from
 * both stages go into a Problems list, and one bad entry does not stop the rest from being
 * checked. The track checks note which end sequences are in use, so they must run before the
 * end-sequence check.
 */
#include "game/content/catalogue.hpp"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/json_read.hpp"
#include "game/content/bounded_read.hpp"
#include "game/content/field_reader.hpp"
#include "game/content/game_flow_enum_names.hpp"
#include "game/content/json_file.hpp"
#include "level/level_enum_names.hpp"

namespace content {

namespace {

// Upper bounds, far above what the game ships with: every level named is read at start,
// every marker is drawn on the progress bar.
constexpr int kMostMarkers = 100;
// The bounds are inclusive and count list entries, so a name listed twice counts twice: 1000
// entries are read, 1001 are refused as a whole rather than cut short.
constexpr size_t kMostLevelsPerTrack = 1000;
constexpr size_t kMostTracks = 100;
constexpr size_t kMostLevelSets = 1000;
constexpr size_t kMostEntries = 100;  // environments, end sequences and their assignments

}  // namespace

// A list over the limit leaves levels as it was. If that was empty, checkTrackLevels later adds
// that the track has no levels, so one mistake can give two messages.
void readFields(FieldReader& r, Catalogue::LevelTrack& record) {
    readAtMost(r, "levels", record.levels, kMostLevelsPerTrack);
}

void readFields(FieldReader& r, Catalogue::SpecialLevelTrack& record) {
    r.read("levelType", record.levelType);
    readAtMost(r, "levels", record.levels, kMostLevelsPerTrack);
}

void readFields(FieldReader& r, Catalogue::SpecialLevelPosition& record) {
    r.read("position", record.position);
    r.read("levelType", record.levelType);
}

void readFields(FieldReader& r, Catalogue::LevelSet& record) {
    r.read("environment", record.environment);
    // Bounded by the fixed marker limit and not by the catalogue's own markerCount, which is read
    // last and is not known yet at this point.
    readAtMost(r, "specialLevels", record.specialLevels, size_t{kMostMarkers});
}

void readFields(FieldReader& r, Catalogue::Skybox& record) {
    r.read("top", record.top);
    r.read("bottom", record.bottom);
}

void readFields(FieldReader& r, Catalogue::EnvironmentProperties& record) {
    r.read("environment", record.environment);
    r.read("skybox", record.skybox);
    r.read("meshPrefab", record.meshPrefab);
    r.read("icon", record.icon);
}

void readFields(FieldReader& r, Catalogue::EndSequencePrefab& record) {
    r.read("endSequenceType", record.endSequenceType);
    r.read("prefabIndex", record.prefabIndex);
}

// Values that depend on each other, such as positions and markerCount, are not compared here,
// because the order of reading would then matter. If markerCount keeps its initial 0,
// checkSetArithmetic reports it.
void readFields(FieldReader& r, Catalogue& catalogue) {
    readAtMost(r, "levelTracks", catalogue.levelTracks, kMostTracks);
    readAtMost(r, "specialLevelTracks", catalogue.specialLevelTracks, kMostTracks);
    readAtMost(r, "levelSets", catalogue.levelSets, kMostLevelSets);
    readAtMost(r, "environments", catalogue.environments, kMostEntries);
    r.read("defaultEnvironment", catalogue.defaultEnvironment);
    r.read("bonusLevelGemCollectEnvironment", catalogue.bonusLevelGemCollectEnvironment);
    r.read("bonusLevelTeamCollectEnvironment", catalogue.bonusLevelTeamCollectEnvironment);
    readAtMost(r, "endSequencePrefabs", catalogue.endSequencePrefabs, kMostEntries);
    readAtMost(r, "endSequenceTypePrefabAssignments", catalogue.endSequenceTypePrefabAssignments,
               kMostEntries);
    r.read("markerCount", catalogue.markerCount);
}

bool readCatalogue(const nlohmann::json& json, std::string_view displayName, Catalogue& catalogue,
                   Problems& problems) {
    return readRecord(json, catalogue, problems, displayName, {}, "a catalogue object");
}

bool loadCatalogueFile(const std::filesystem::path& path, std::string_view displayName,
                       Catalogue& catalogue, Problems& problems) {
    std::optional<nlohmann::json> json = readJsonFile(path, displayName, problems);
    // When no JSON came back, the && skips the reading and catalogue keeps what it held before.
    return json && readCatalogue(*json, displayName, catalogue, problems);
}

// Refusing separators and the colon keeps folder / name directly inside the folder: "a/b.json",
// "..\\b.json" and "C:b.json" all fail, on every platform alike. The extension is not looked at.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos;
}

namespace {

using LevelType = Catalogue::LevelType;
using EndSequenceType = LevelController::EndSequenceType;
using ItemType = LevelController::LevelItem::ItemType;

// Zip-line levels are filtered out wherever zip lines are switched off, brick-wall levels
// whenever the runner keeps a grown size; a level with neither is playable in every case.
bool alwaysPlayable(const LevelController& level) {
    return !level.LevelContainsItemType(ItemType::ZipLine_UseForPreventOnly) &&
           !level.LevelContainsItemType(ItemType::BrickWall);
}

// Meant for one run: it keeps references and a string view to its arguments, which must outlive
// it, and usedEndSequences_ is never cleared.
class CatalogueCheck {
  public:
    CatalogueCheck(const Catalogue& catalogue, std::string_view file, const LevelLookup& levels,
                   Problems& problems)
        : catalogue_(catalogue), file_(file), levels_(levels), problems_(problems) {}

    // No check stops the others, so one run lists every finding. checkMainTracks and
    // checkSpecialTracks must stay ahead of checkEndSequences, which would otherwise find
    // usedEndSequences_ empty and miss absent templates.
    void run() {
        checkSetArithmetic();
        checkMainTracks();
        checkSpecialTracks();
        checkLevelSets();
        checkEnvironments();
        checkEndSequences();
    }

  private:
    void report(std::string_view path, std::string_view field, std::string message) {
        problems_.add(file_, path, field, std::move(message));
    }

    void checkSetArithmetic() {
        if (catalogue_.markerCount < 1 || catalogue_.markerCount > kMostMarkers)
            report("", "markerCount",
                   std::to_string(catalogue_.markerCount) + " is outside 1.." +
                       std::to_string(kMostMarkers));
        if (catalogue_.levelSets.empty())
            report("", "levelSets", "at least one level set is needed");
    }

    // Every name of a track, resolved; notes the end sequences the levels use.
    void checkTrackLevels(const std::string& path, const std::vector<std::string>& names,
                          LevelType expected) {
        // Returning here gives an empty track one message and keeps the loop's flags out of it.
        if (names.empty()) {
            report(path, "levels", "the track has no levels");
            return;
        }
        // Two flags, so that a track whose files all failed to load is reported for those files
        // only and not also for having nothing playable.
        bool anyLoaded = false, anyPlayable = false;
        for (size_t i = 0; i < names.size(); ++i) {
            std::string field = indexed("levels", i);
            // Tested before the lookup, so the caller's function is handed plain file names only.
            if (!isPlainFileName(names[i])) {
                report(path, field,
                       eng::shortQuote(names[i]) + " is not a file name inside levels/");
                continue;
            }
            const LevelController* level = levels_(names[i]);
            if (!level) {
                report(path, field,
                       "level file " + eng::shortQuote(names[i]) + " is missing or unreadable");
                continue;
            }
            anyLoaded = true;
            anyPlayable = anyPlayable || alwaysPlayable(*level);
            // A level of the wrong type is reported but still counts as loaded, and its end
            // sequence is still noted below.
            if (level->levelType != expected)
                report(path, field,
                       names[i] + " is a " + std::string(enumName(level->levelType)) +
                           " level but the track plays " + std::string(enumName(expected)) +
                           " levels");
            // try_emplace keeps the first name for a type, so a missing template is later reported
            // with the earliest level that needs it, main tracks before special ones.
            usedEndSequences_.try_emplace(level->endSequenceType, names[i]);
        }
        // One level free of both items is enough: with two brick-wall levels and one plain level
        // the track passes. If the plain one fails to load, the track is reported here as well.
        if (anyLoaded && !anyPlayable)
            report(path, "levels",
                   "every level has a zip line or a brick wall, so the track may offer none to "
                   "play");
    }

    void checkMainTracks() {
        if (catalogue_.levelTracks.empty()) {
            report("", "levelTracks", "at least one main track is needed");
            return;
        }
        for (size_t t = 0; t < catalogue_.levelTracks.size(); ++t)
            checkTrackLevels(indexed("levelTracks", t), catalogue_.levelTracks[t].levels,
                             LevelType::Default);
        // The one-time camera fly-over only runs before a Default end sequence.
        const std::vector<std::string>& first = catalogue_.levelTracks[0].levels;
        // Quiet return, since checkTrackLevels has already reported an empty list or a bad name.
        // The same goes for a null level below. Only the first level of the first track is held to
        // this rule.
        if (first.empty() || !isPlainFileName(first[0])) return;
        if (const LevelController* level = levels_(first[0]);
            level && level->endSequenceType != EndSequenceType::Default)
            report("levelTracks[0]", "levels[0]",
                   first[0] + " ends with " + std::string(enumName(level->endSequenceType)) +
                       "; the first level must use the Default end sequence");
    }

    // Having no special tracks at all is accepted here. checkLevelSets reports it only when a
    // bonus position needs one.
    void checkSpecialTracks() {
        for (size_t t = 0; t < catalogue_.specialLevelTracks.size(); ++t) {
            const Catalogue::SpecialLevelTrack& track = catalogue_.specialLevelTracks[t];
            checkTrackLevels(indexed("specialLevelTracks", t), track.levels, track.levelType);
        }
    }

    // The game plays the first bonus track of a type.
    const Catalogue::SpecialLevelTrack* firstTrackOf(LevelType type) const {
        for (const Catalogue::SpecialLevelTrack& track : catalogue_.specialLevelTracks)
            if (track.levelType == type) return &track;
        return nullptr;
    }

    // Searches the environments list alone, so a set is reported even if defaultEnvironment
    // happens to carry the same value.
    bool hasEnvironment(Catalogue::Environment environment) const {
        for (const Catalogue::EnvironmentProperties& e : catalogue_.environments)
            if (e.environment == environment) return true;
        return false;
    }

    void checkLevelSets() {
        // Lives across all sets, so a bonus type without a track is reported once, at the first
        // position that uses it, and not again for each later position.
        std::set<LevelType> bonusTypesChecked;
        for (size_t s = 0; s < catalogue_.levelSets.size(); ++s) {
            const Catalogue::LevelSet& set = catalogue_.levelSets[s];
            std::string path = indexed("levelSets", s);
            if (!hasEnvironment(set.environment))
                report(
                    path, "environment",
                    "no record for " + std::string(enumName(set.environment)) + " in environments");
            for (size_t p = 0; p < set.specialLevels.size(); ++p) {
                const Catalogue::SpecialLevelPosition& special = set.specialLevels[p];
                std::string specialPath = joinPath(path, indexed("specialLevels", p));
                // Positions count from 1 and include the last marker: with markerCount 5, 1 and 5
                // pass while 0 and 6 are reported. With markerCount 0, every position is reported.
                if (special.position < 1 || special.position > catalogue_.markerCount)
                    report(specialPath, "position",
                           std::to_string(special.position) + " is outside 1.." +
                               std::to_string(catalogue_.markerCount));
                // Default positions need no bonus track and, because of the short circuit, never
                // enter the set. insert gives false for a type already handled. The position test
                // stays above this line because it applies to every entry.
                if (special.levelType == LevelType::Default ||
                    !bonusTypesChecked.insert(special.levelType).second)
                    continue;
                std::string type(enumName(special.levelType));
                // Only the first track of the type counts, so an empty first track is reported
                // even when a second one of that type has levels.
                const Catalogue::SpecialLevelTrack* track = firstTrackOf(special.levelType);
                if (!track)
                    report(specialPath, "levelType", "no " + type + " track in specialLevelTracks");
                else if (track->levels.empty())
                    report(specialPath, "levelType", "the first " + type + " track has no levels");
            }
        }
    }

    void checkEnvironments() {
        std::set<Catalogue::Environment> seen;
        for (size_t i = 0; i < catalogue_.environments.size(); ++i) {
            const Catalogue::EnvironmentProperties& e = catalogue_.environments[i];
            std::string path = indexed("environments", i);
            // The earlier record is the one kept, which matches hasEnvironment stopping at its
            // first hit, so the report goes to the later one.
            if (!seen.insert(e.environment).second)
                report(path, "environment",
                       "a second record for " + std::string(enumName(e.environment)) +
                           " (only the first one is used)");
            if (e.icon.empty()) report(path, "icon", "empty; the progress bar shows this icon");
        }
    }

    void checkEndSequences() {
        const auto& prefabs = catalogue_.endSequencePrefabs;
        for (size_t i = 0; i < prefabs.size(); ++i)
            if (prefabs[i].empty()) report("", indexed("endSequencePrefabs", i), "empty name");
        std::set<EndSequenceType> assigned;
        const auto& assignments = catalogue_.endSequenceTypePrefabAssignments;
        for (size_t i = 0; i < assignments.size(); ++i) {
            const Catalogue::EndSequencePrefab& a = assignments[i];
            // With three templates the indices 0 to 2 pass and 3 is reported. The empty list has
            // its own wording because size() - 1 would wrap around to a huge number.
            if (a.prefabIndex < 0 || a.prefabIndex >= int(prefabs.size()))
                report(
                    indexed("endSequenceTypePrefabAssignments", i), "prefabIndex",
                    std::to_string(a.prefabIndex) +
                        (prefabs.empty() ? " points into an empty endSequencePrefabs"
                                         : " is outside 0.." + std::to_string(prefabs.size() - 1)));
            // Done even for a bad index, so that assignment is not reported a second time below as
            // having no template.
            assigned.insert(a.endSequenceType);
        }
        // Here level is the name of a level, not the level itself. Templates assigned to types
        // that no level uses are accepted.
        for (const auto& [type, level] : usedEndSequences_)
            if (!assigned.contains(type))
                report("", "endSequenceTypePrefabAssignments",
                       "no template for " + std::string(enumName(type)) + ", which " + level +
                           " ends with");
    }

    const Catalogue& catalogue_;
    std::string_view file_;
    const LevelLookup& levels_;
    Problems& problems_;
    std::map<EndSequenceType, std::string> usedEndSequences_;  // with the first level using it
};

}  // namespace

// The checker lives only for this one statement, so its references to the arguments stay valid
// throughout.
void checkCatalogue(const Catalogue& catalogue, std::string_view displayName,
                    const LevelLookup& levels, Problems& problems) {
    CatalogueCheck(catalogue, displayName, levels, problems).run();
}

}  // namespace content
