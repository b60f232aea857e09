#pragma once
// The level catalogue file: which levels the main and bonus tracks play, the level sets
// with their bonus positions and environments, the environment looks, the end-sequence
// template assignments and the number of positions per set. It holds the game
// manager's catalogue records with every level and template given by name; the game
// resolves the names when it builds the scene.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.hpp"
#include "game/content/problems.hpp"
#include "game/game_manager_types.hpp"
#include "level/level_controller.hpp"

namespace content {

class FieldReader;

struct Catalogue {
    using LevelType = GameManagerTypes::LevelType;
    using Environment = GameManagerTypes::Environment;

    struct LevelTrack {
        std::vector<std::string> levels;  // level file names inside levels/
    };
    struct SpecialLevelTrack {
        LevelType levelType = LevelType::GemCollect;
        std::vector<std::string> levels;
    };
    struct SpecialLevelPosition {
        int position = 1;  // 1-based position inside the set
        LevelType levelType = LevelType::Default;
    };
    struct LevelSet {
        Environment environment = Environment::Default;
        std::vector<SpecialLevelPosition> specialLevels;
    };
    // A gradient sky.
    struct Skybox {
        eng::Color top, bottom;
    };
    struct EnvironmentProperties {
        Environment environment = Environment::Default;
        Skybox skybox;
        std::string meshPrefab;  // scenery template; may be empty
        std::string icon;        // progress-bar sprite
    };
    struct EndSequencePrefab {
        LevelController::EndSequenceType endSequenceType =
            LevelController::EndSequenceType::Default;
        int prefabIndex = 0;  // into endSequencePrefabs
    };

    std::vector<LevelTrack> levelTracks;
    std::vector<SpecialLevelTrack> specialLevelTracks;
    std::vector<LevelSet> levelSets;
    std::vector<EnvironmentProperties> environments;
    EnvironmentProperties defaultEnvironment;
    EnvironmentProperties bonusLevelGemCollectEnvironment;
    EnvironmentProperties bonusLevelTeamCollectEnvironment;
    std::vector<std::string> endSequencePrefabs;  // end-sequence template names
    std::vector<EndSequencePrefab> endSequenceTypePrefabAssignments;
    int markerCount = 0;  // positions per level set: the progress bar's markers
};

void readFields(FieldReader& reader, Catalogue::LevelTrack& record);
void readFields(FieldReader& reader, Catalogue::SpecialLevelTrack& record);
void readFields(FieldReader& reader, Catalogue::SpecialLevelPosition& record);
void readFields(FieldReader& reader, Catalogue::LevelSet& record);
void readFields(FieldReader& reader, Catalogue::Skybox& record);
void readFields(FieldReader& reader, Catalogue::EnvironmentProperties& record);
void readFields(FieldReader& reader, Catalogue::EndSequencePrefab& record);
void readFields(FieldReader& reader, Catalogue& catalogue);

// False when the file is missing or unreadable as a whole.
bool readCatalogue(const nlohmann::json& json, std::string_view displayName, Catalogue& catalogue,
                   Problems& problems);
bool loadCatalogueFile(const std::filesystem::path& path, std::string_view displayName,
                       Catalogue& catalogue, Problems& problems);

// Level names are file names inside the levels folder, never paths.
bool isPlainFileName(std::string_view name);

// The level read from a named file, or null when it is missing or could not be read.
using LevelLookup = std::function<const LevelController*(const std::string& name)>;

// What the level progression relies on: tracks that exist and can always offer a
// playable level, bonus tracks for the bonus positions, environment records for the
// sets, end-sequence templates for the levels, and a first level that gets the
// fly-over (a Default end sequence).
void checkCatalogue(const Catalogue& catalogue, std::string_view displayName,
                    const LevelLookup& levels, Problems& problems);

}  // namespace content
