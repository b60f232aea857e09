// Content the checker refuses never boots: the driver's boot answers with the checker's own
// lines, so an author sees the same problems whichever way the content is tried.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/game_content.hpp"
#include "sim/driver.hpp"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The shipped content with one value of one file changed.
struct BadValue {
    // Ends up in the gtest case name and in the temporary folder's name, so it must be unique
    // among the cases and hold only letters, digits and underscores.
    const char* name;
    const char* file;     // in the content folder
    // A number at the end replaces that array element, while "-" appends a new one, as the team_04
    // case does to add one more item to the level.
    const char* pointer;  // where in the file, as a JSON pointer
    json value;
    const char* problem;  // in a line of the checker's, naming file, item and field
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BadValue.
// Without it a failing case would be shown as a dump of the struct's raw bytes.
void PrintTo(const BadValue& c, std::ostream* out) {
    *out << c.name;
}

// A private copy of the whole content folder with one value replaced. The constructor builds it
// and the destructor deletes it, so the shipped files stay untouched and the folder is valid only
// while the object lives.
class ChangedContent {
  public:
    // The case name and the process id together keep the folders apart when cases run in parallel
    // processes.
    explicit ChangedContent(const BadValue& change)
        : dir_(fs::temp_directory_path() /
               ("bonerun-refused-" + std::string(change.name) + "-" + std::to_string(::getpid()))) {
        // A run that died before its destructor may have left a folder under the same name, and
        // copying over existing files would throw.
        fs::remove_all(dir_);
        fs::copy(BONERUN_CONTENT_DIR, dir_, fs::copy_options::recursive);
        json file = json::parse(std::ifstream(dir_ / change.file));
        file[json::json_pointer(change.pointer)] = change.value;
        // The temporary stream closes at the end of this statement, so the file is fully written
        // before the checker opens it.
        std::ofstream(dir_ / change.file) << file.dump(2);
    }
    ~ChangedContent() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
};

class RefusedContent : public testing::TestWithParam<BadValue> {};

}  // namespace

// Runs the checker and the driver's boot on the same changed folder and holds the boot's error to
// the checker's lines word for word. The checker's result serves as the expected value, so the
// table needs to give only one telling fragment per case.
TEST_P(RefusedContent, IsRefusedByTheCheckerAndTheBootAlike) {
    const BadValue& c = GetParam();
    ChangedContent content(c);

    std::vector<std::string> lines = checkGameContent(content.dir());
    ASSERT_FALSE(lines.empty()) << "the checker let it through";
    // One changed value can upset more than one rule, and a line may carry a path that varies, so
    // it is enough that some line holds the fragment.
    auto names = [&c](const std::string& line) { return line.find(c.problem) != line.npos; };
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), names)) << testing::PrintToString(lines);

    // Declared after the content, so the driver is destroyed before the folder is deleted.
    sim::Driver driver(":memory:", content.dir().string());
    json reply = json::parse(driver.handleLine(R"({"op":"boot"})"));
    ASSERT_EQ(reply["ok"], false) << reply.dump();
    // With two lines A and B this becomes "cannot boot: 2 problem(s) with the content", then A and
    // B each on a row of its own. The boot must therefore keep the checker's count and order too.
    std::string expected =
        "cannot boot: " + std::to_string(lines.size()) + " problem(s) with the content";
    for (const std::string& line : lines)
        expected += "\n" + line;
    EXPECT_EQ(reply.value("error", ""), expected);
}

// Each pointer turns into the place the checker names: /levelPlanner/items/0/gemCount set to
// 3000000 gives "levelPlanner.items[0]: gemCount: 3000000 is outside 0..200". The file changed
// need not be the file blamed: giving matchPositions[1] in end_sequence.json a match count of 9
// leaves the 6 matches of team_01 without a layout, so the line names levels/team_01.json.
// Indexes, names and counts come from the shipped content, so editing or reordering those files
// can mean updating rows here.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedContent,
    testing::Values(
        BadValue{"GemCountBeyondItsBound", "levels/gem_01.json", "/levelPlanner/items/0/gemCount",
                 3000000,
                 "levels/gem_01.json: levelPlanner.items[0]: gemCount: 3000000 is outside 0..200"},
        BadValue{"LevelLengthBeyondItsBound", "levels/gem_01.json", "/levelPlanner/levelLength",
                 2.8e8,
                 "levels/gem_01.json: levelPlanner: levelLength: 280000000 is outside 0..5000"},
        BadValue{"NoPinataColours", "game_manager.json", "/GameManager/pinataColors", json::array(),
                 "game_manager.json: GameManager: pinataColors: needs at least one colour"},
        BadValue{"RigSegmentTooWide", "templates/rig.json", "/segmentWidth", 2,
                 "templates/rig.json: segmentWidth: 2 is outside 0..1"},
        // The clip loader's line carries where the file was read from, after the file.
        BadValue{"ClipFarTooLong", "clips/character.json", "/clips/0/length", 1e6,
                 "animation clip \"Idle\": \"length\" is outside 0..60 seconds"},
        BadValue{"GateBurstBeyondItsBound", "templates/gate.json",
                 "/multiplierPrefab/hitParticles/burstCount", 100000,
                 "templates/gate.json: multiplierPrefab.hitParticles: burstCount: 100000 is "
                 "outside 0..1000"},
        BadValue{"GemTriggerTooLarge", "templates/pickups.json", "/gemPrefab/triggerRadius", 50,
                 "templates/pickups.json: gemPrefab: triggerRadius: 50 is outside 0.01..5"},
        BadValue{"BuildingPlotTooLarge", "templates/buildings.json", "/buildings/0/plotSize", 100,
                 "templates/buildings.json: buildings[0]: plotSize: 100 is outside 1..20"},
        BadValue{"KioskPlacementNoneOfTheEleven", "templates/kiosks.json",
                 "/rvTypeProperties/0/rvPlacementName", "MetaSizeUp_999",
                 "templates/kiosks.json: rvTypeProperties[0]: rvPlacementName: \"MetaSizeUp_999\" "
                 "is none of the eleven kiosk placements"},
        BadValue{"KioskOnABuildingsPad", "templates/blocks.json", "/blocks/0/kiosks/0/position",
                 json::array({6, 1}),
                 "templates/blocks.json: blocks[0].kiosks[0]: position: the kiosk stands on the "
                 "pad of Newsstand"},
        BadValue{"MarkersBeyondTheirBound", "catalogue.json", "/markerCount", 1000000,
                 "catalogue.json: markerCount: 1000000 is outside 1..100"},
        BadValue{"HatSpinBeyondItsBound", "templates/head_skins.json", "/Halo/spinSpeed", 99999,
                 "templates/head_skins.json: Halo: spinSpeed: 99999 is outside -2000..2000"},
        BadValue{"TeamMateColourOutOfRange", "templates/character.json",
                 "/collectibleFollowingMaterial/color", json::array({2, 0, 0}),
                 "templates/character.json: collectibleFollowingMaterial: color[0]: 2 is outside "
                 "0..1"},
        BadValue{"ShopWithoutTheFirstStartBody", "shop.json", "/skins/0/name", "skinBody-plain",
                 "shop.json: skins: name: no skin named \"skinBody-orange\""},
        BadValue{"ShopHatWithoutATemplate", "shop.json", "/skins/14/headPrefab", "Sombrero",
                 "shop.json: skins[14]: headPrefab: no hat template named \"Sombrero\""},
        // The arena's layouts, and the team levels they must serve.
        BadValue{"ArenaLayoutForNoMatches", "templates/end_sequence.json",
                 "/endSequenceTeamCollection/matchPositions/0/useForMatchCounts/0", 0,
                 "templates/end_sequence.json: endSequenceTeamCollection.matchPositions[0]: "
                 "useForMatchCounts: a match count of 0 is below 1"},
        BadValue{"ArenaLayoutShortOfPositions", "templates/end_sequence.json",
                 "/endSequenceTeamCollection/matchPositions/2/useForMatchCounts/0", 3,
                 "templates/end_sequence.json: endSequenceTeamCollection.matchPositions[2]: "
                 "positions: serves 3 matches but has only 2 positions"},
        BadValue{"ArenaMatchOffTheFloor", "templates/end_sequence.json",
                 "/endSequenceTeamCollection/matchPositions/3/positions/1", json::array({7, 12}),
                 "templates/end_sequence.json: endSequenceTeamCollection.matchPositions[3]: "
                 "positions: x 7, z 12 is off the arena floor"},
        BadValue{"TeamLevelWithoutAnArenaLayout", "templates/end_sequence.json",
                 "/endSequenceTeamCollection/matchPositions/1/useForMatchCounts", json::array({9}),
                 "levels/team_01.json: levelPlanner: items: its arena has 6 matches but "
                 "templates/end_sequence.json has no matchPositions layout for them"},
        BadValue{"TeamLevelWithoutACameraFraming", "game_manager.json",
                 "/GameManager/camDistances/5/matchCount", 1,
                 "levels/team_01.json: levelPlanner: items: its arena has 6 matches but "
                 "game_manager.json has no camDistances record for them"},
        BadValue{"TeamLevelWithMoreMatesThanAnyLayout", "levels/team_04.json",
                 "/levelPlanner/items/-",
                 json{{"itemType", "CollectibleNPC"},
                      {"spaceAfer", 8},
                      {"collectibleNpcPosition", "Center"}},
                 "levels/team_04.json: levelPlanner: items: its arena has 10 matches but "
                 "templates/end_sequence.json has no matchPositions layout for them"}),
    [](const auto& p) { return std::string(p.param.name); });
