/*
 * Tests the content catalogue in three settings: a catalogue held in memory, JSON text read into
 * records, and whole content folders on disk. CatalogueCheck starts from a sound catalogue, and
 * each CatalogueProblem case spoils it in one way and compares the complete list of problem texts,
 * so a rule that reports too much fails just like one that reports too little. ContentFolder
 * writes small folders for checkContent to read. The last two tests load the real content
 * directory and hold its levels to design limits, such as which items may appear and how fast new
 * obstacles arrive.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "game/content/catalogue.hpp"
#include "game/content/check_content.hpp"
#include "game/content/json_file.hpp"
#include "level/level_file.hpp"

namespace fs = std::filesystem;
using content::Catalogue;
using content::Problems;
using EndSequenceType = LevelController::EndSequenceType;
using LevelType = GameManagerTypes::LevelType;
using Environment = GameManagerTypes::Environment;
using ItemType = LevelController::LevelItem::ItemType;

namespace {

// A small sound catalogue over levels held in memory.
class CatalogueCheck : public testing::Test {
  protected:
    // Builds the baseline that the problem cases spoil. The main track has two levels with
    // different end sequences, so a case can swap them, and each bonus type has a single level, so
    // spoiling that one level leaves its track with nothing to play.
    void SetUp() override {
        addLevel("main_a.json", LevelType::Default, EndSequenceType::Default);
        addLevel("main_b.json", LevelType::Default, EndSequenceType::Pinata);
        addLevel("gem_a.json", LevelType::GemCollect, EndSequenceType::Default);
        addLevel("team_a.json", LevelType::TeamCollect, EndSequenceType::TeamCollection);

        // With five markers, position 5 used by both sets below is the last one allowed, and a
        // case that moves it to 6 is just past the end.
        c.markerCount = 5;
        c.levelTracks = {{{"main_a.json", "main_b.json"}}};
        // The order matters to the expected texts: the gem track is specialLevelTracks[0] and the
        // team track is specialLevelTracks[1].
        c.specialLevelTracks = {{LevelType::GemCollect, {"gem_a.json"}},
                                {LevelType::TeamCollect, {"team_a.json"}}};
        // Each set asks for a different bonus type, so both bonus tracks are needed. Dropping the
        // gem track leaves levelSets[0] without one.
        c.levelSets = {{Environment::Default, {{5, LevelType::GemCollect}}},
                       {Environment::Forest1, {{5, LevelType::TeamCollect}}}};
        c.environments = {environment(Environment::Default), environment(Environment::Forest1)};
        // Three prefabs make 0..2 the valid indexes, and the assignments below use each of them
        // once, covering the end sequences the four levels have.
        c.endSequencePrefabs = {"boss", "pinata", "arena"};
        c.endSequenceTypePrefabAssignments = {{EndSequenceType::Default, 0},
                                              {EndSequenceType::Pinata, 1},
                                              {EndSequenceType::TeamCollection, 2}};
    }

    void addLevel(const std::string& name, LevelType type, EndSequenceType end) {
        auto level = std::make_unique<LevelController>();
        level->levelType = type;
        level->endSequenceType = end;
        // One item of the default kind, so the planner is not empty and a case can turn items[0]
        // into a brick wall without adding anything.
        level->levelPlanner.items.resize(1);
        levels[name] = std::move(level);
    }

    static Catalogue::EnvironmentProperties environment(Environment e) {
        Catalogue::EnvironmentProperties record;
        record.environment = e;
        // An empty icon is itself a reported problem, so the baseline needs some text here.
        record.icon = "icon";
        return record;
    }

    // Runs the check over the fixture's catalogue and returns its texts in the order reported.
    // Levels come from the map through a callback in place of the disk.
    std::vector<std::string> check() {
        Problems problems;
        content::checkCatalogue(
            c, "catalogue.json",
            [this](const std::string& name) -> const LevelController* {
                auto it = levels.find(name);
                // A name that is not in the map gives null, which the check reports as a missing
                // or unreadable level file. The map keeps ownership of the levels, so the pointer
                // is good for as long as the fixture lives.
                return it == levels.end() ? nullptr : it->second.get();
            },
            problems);
        return problems.texts();
    }

    // Both members are open to change by the cases. GoogleTest makes a new fixture for each test,
    // so a spoilt catalogue does not carry over to the next case.
    Catalogue c;
    std::map<std::string, std::unique_ptr<LevelController>> levels;
};

}  // namespace

// The other cases lean on this one: if the baseline had a problem of its own, its text would turn
// up in their results too.
TEST_F(CatalogueCheck, SoundCatalogueIsClean) {
    EXPECT_EQ(check(), std::vector<std::string>{});
}

// One way to spoil the sound catalogue, with all the texts that must follow, in order. The
// function gets the catalogue and the levels, as some rules depend on what is in a level and not
// on the catalogue record.
struct CatalogueCase {
    const char* name;
    std::function<void(Catalogue&, std::map<std::string, std::unique_ptr<LevelController>>&)> spoil;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure.
// Without it the struct would be shown as raw bytes.
void PrintTo(const CatalogueCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture is already a testing::Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class CatalogueProblem : public CatalogueCheck,
                         public testing::WithParamInterface<CatalogueCase> {};

TEST_P(CatalogueProblem, IsReportedWithFileAndField) {
    GetParam().spoil(c, levels);
    EXPECT_EQ(check(), GetParam().expected);
}

// Indexes in the expected texts count from zero in the spoilt catalogue. Pushing a name onto the
// main track's two levels makes it levels[2], and a copy added to the two environments is
// environments[2]. Ranges follow the baseline: five markers give 1..5, three prefabs give 0..2.
// One fault may bring two texts, as with FirstBonusTrackEmpty, where both the empty track and the
// set position that needs it are reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueProblem,
    testing::Values(
        CatalogueCase{"NoMarkers",
                      [](auto& c, auto&) {
                          c.markerCount = 0;
                          // Both sets' bonus positions go as well, the second by dropping its set.
                          // That leaves no position to hold against a range of zero markers, so
                          // the marker count is the single problem.
                          c.levelSets.resize(1);
                          c.levelSets[0].specialLevels.clear();
                      },
                      {"catalogue.json: markerCount: 0 is outside 1..100"}},
        CatalogueCase{"FarTooManyMarkers",
                      [](auto& c, auto&) { c.markerCount = 1000000; },
                      {"catalogue.json: markerCount: 1000000 is outside 1..100"}},
        CatalogueCase{"NoLevelSets",
                      [](auto& c, auto&) { c.levelSets.clear(); },
                      {"catalogue.json: levelSets: at least one level set is needed"}},
        CatalogueCase{"NoMainTrack",
                      [](auto& c, auto&) { c.levelTracks.clear(); },
                      {"catalogue.json: levelTracks: at least one main track is needed"}},
        CatalogueCase{"EmptyMainTrack",
                      [](auto& c, auto&) { c.levelTracks[0].levels.clear(); },
                      {"catalogue.json: levelTracks[0]: levels: the track has no levels"}},
        CatalogueCase{"SetEnvironmentWithoutRecord",
                      [](auto& c, auto&) { c.environments.pop_back(); },
                      {"catalogue.json: levelSets[1]: environment: no record for Forest1 in "
                       "environments"}},
        CatalogueCase{
            "BonusPositionWithoutTrack",
            [](auto& c, auto&) { c.specialLevelTracks.erase(c.specialLevelTracks.begin()); },
            {"catalogue.json: levelSets[0].specialLevels[0]: levelType: no GemCollect "
             "track in specialLevelTracks"}},
        CatalogueCase{"FirstBonusTrackEmpty",
                      [](auto& c, auto&) {
                          // The game plays the first track of a type, so a later full one is no
                          // help.
                          c.specialLevelTracks.insert(c.specialLevelTracks.begin(),
                                                      {LevelType::GemCollect, {}});
                      },
                      {"catalogue.json: specialLevelTracks[0]: levels: the track has no levels",
                       "catalogue.json: levelSets[0].specialLevels[0]: levelType: the first "
                       "GemCollect track has no levels"}},
        CatalogueCase{
            "PositionBeyondTheSet",
            [](auto& c, auto&) { c.levelSets[0].specialLevels[0].position = 6; },
            {"catalogue.json: levelSets[0].specialLevels[0]: position: 6 is outside 1..5"}},
        CatalogueCase{"MissingLevelFile",
                      [](auto& c, auto&) { c.levelTracks[0].levels.push_back("missing.json"); },
                      {"catalogue.json: levelTracks[0]: levels[2]: level file \"missing.json\" is "
                       "missing or unreadable"}},
        CatalogueCase{"LevelNameIsAPath",
                      [](auto& c, auto&) { c.levelTracks[0].levels[1] = "../main_b.json"; },
                      {"catalogue.json: levelTracks[0]: levels[1]: \"../main_b.json\" is not a "
                       "file name inside levels/"}},
        CatalogueCase{"FirstLevelNotDefault",
                      [](auto& c, auto&) {
                          // Swapping keeps both levels on the track, so the only thing wrong is
                          // that the Pinata level now comes first.
                          std::swap(c.levelTracks[0].levels[0], c.levelTracks[0].levels[1]);
                      },
                      {"catalogue.json: levelTracks[0]: levels[0]: main_b.json ends with Pinata; "
                       "the first level must use the Default end sequence"}},
        CatalogueCase{"BonusLevelOnMainTrack",
                      [](auto& c, auto&) { c.levelTracks[0].levels.push_back("gem_a.json"); },
                      {"catalogue.json: levelTracks[0]: levels[2]: gem_a.json is a GemCollect "
                       "level but the track plays Default levels"}},
        CatalogueCase{
            "NoPlayableLevel",
            [](auto&, auto& levels) { levels["team_a.json"]->levelPlanner.zipLines.resize(1); },
            {"catalogue.json: specialLevelTracks[1]: levels: every level has a zip line "
             "or a brick wall, so the track may offer none to play"}},
        CatalogueCase{"BrickWallsEverywhere",
                      [](auto&, auto& levels) {
                          // Both main levels need a wall, because the problem is reported when
                          // every level on the track has one. With one level left free there would
                          // still be something to play.
                          for (const char* name : {"main_a.json", "main_b.json"})
                              levels[name]->levelPlanner.items[0].itemType = ItemType::BrickWall;
                      },
                      {"catalogue.json: levelTracks[0]: levels: every level has a zip line or a "
                       "brick wall, so the track may offer none to play"}},
        CatalogueCase{"PrefabIndexOutOfRange",
                      [](auto& c, auto&) { c.endSequenceTypePrefabAssignments[2].prefabIndex = 3; },
                      {"catalogue.json: endSequenceTypePrefabAssignments[2]: prefabIndex: 3 is "
                       "outside 0..2"}},
        CatalogueCase{"EndSequenceWithoutTemplate",
                      [](auto& c, auto&) { c.endSequenceTypePrefabAssignments.pop_back(); },
                      {"catalogue.json: endSequenceTypePrefabAssignments: no template for "
                       "TeamCollection, which team_a.json ends with"}},
        CatalogueCase{"EnvironmentTwice",
                      [](auto& c, auto&) { c.environments.push_back(c.environments[0]); },
                      {"catalogue.json: environments[2]: environment: a second record for "
                       "Default (only the first one is used)"}},
        CatalogueCase{"EnvironmentWithoutIcon",
                      [](auto& c, auto&) { c.environments[0].icon.clear(); },
                      {"catalogue.json: environments[0]: icon: empty; the progress bar shows "
                       "this icon"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Enum fields may be given as a name or as a number. The set says "Water2" and the environment
// record says 9, and both must come out as the same value; likewise 2 reads as TeamCollect and the
// name is accepted too.
TEST(CatalogueFile, ReadsRecordsByNameOrNumber) {
    Problems problems;
    auto json = content::parseJson(R"({"markerCount": 4,
        "levelTracks": [{"levels": ["a.json"]}],
        "specialLevelTracks": [{"levelType": 2, "levels": ["t.json"]}],
        "levelSets": [{"environment": "Water2", "specialLevels": [{"position": 3, "levelType": "TeamCollect"}]}],
        "environments": [{"environment": 9, "skybox": {"top": [0, 0.5, 1], "bottom": [1, 1, 1, 0.5]},
                          "meshPrefab": "ocean", "icon": "waves"}],
        "bonusLevelTeamCollectEnvironment": {"icon": "team"},
        "endSequencePrefabs": ["boss"],
        "endSequenceTypePrefabAssignments": [{"endSequenceType": "Pinata", "prefabIndex": 0}]})",
                                   "catalogue.json", problems);
    // Stops here on failure, since the next step dereferences the result.
    ASSERT_TRUE(json);
    Catalogue c;
    // Reading only turns JSON into records. The level files named here do not exist, and that must
    // raise no problem at this stage.
    ASSERT_TRUE(content::readCatalogue(*json, "catalogue.json", c, problems));
    EXPECT_TRUE(problems.empty()) << problems.texts().front();
    EXPECT_EQ(c.markerCount, 4);
    // at(0) throws on an empty list, which GoogleTest reports as a failed test, where plain
    // indexing would be undefined. Once at(0) has passed for levelSets, the next line can index it
    // directly.
    EXPECT_EQ(c.specialLevelTracks.at(0).levelType, LevelType::TeamCollect);
    EXPECT_EQ(c.levelSets.at(0).environment, Environment::Water2);
    EXPECT_EQ(c.levelSets[0].specialLevels.at(0).position, 3);
    const Catalogue::EnvironmentProperties& water = c.environments.at(0);
    EXPECT_EQ(water.environment, Environment::Water2);
    // The fourth number is kept as alpha. The top colour gives only three numbers and must be
    // accepted without a problem as well.
    EXPECT_EQ(water.skybox.bottom, (eng::Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(water.meshPrefab, "ocean");
    EXPECT_EQ(c.bonusLevelTeamCollectEnvironment.icon, "team");
    EXPECT_EQ(c.endSequenceTypePrefabAssignments.at(0).endSequenceType, EndSequenceType::Pinata);
}

// A content folder written for one test and removed after it.
class ContentFolder : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep apart tests that run at the same time in
        // separate processes.
        dir = fs::temp_directory_path() /
              ("bonerun-content-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that was cut short may have left under the same name, so that
        // stray level files cannot add problems.
        fs::remove_all(dir);
        fs::create_directories(dir / "levels");
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const std::string& relative, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the check reads it. It makes no folders: only the root and levels/ exist.
        std::ofstream(dir / relative) << text;
    }

    // The smallest catalogue that checks clean: one marker, one set, no bonus positions, and one
    // main track naming a.json. It does not write that level, so each test supplies levels/a.json
    // in the state it needs.
    void writeSmallCatalogue() {
        write("catalogue.json", R"({"markerCount": 1, "levelTracks": [{"levels": ["a.json"]}],
            "levelSets": [{"environment": "Default"}],
            "environments": [{"environment": "Default", "icon": "i"}],
            "endSequencePrefabs": ["boss"],
            "endSequenceTypePrefabAssignments": [{"endSequenceType": "Default", "prefabIndex": 0}]})");
    }

    fs::path dir;
};

// A missing catalogue gives one text and no follow-up complaints about empty records.
TEST_F(ContentFolder, MissingCatalogueIsReported) {
    EXPECT_EQ(content::checkContent(dir),
              std::vector<std::string>{"catalogue.json: file not found"});
}

TEST_F(ContentFolder, LevelsNoTrackNamesAreCheckedToo) {
    writeSmallCatalogue();
    write("levels/a.json", R"({"levelPlanner": {"items": [{"itemType": "GemGroup"}]}})");
    // Curve positions may not fall, so 20 after 30 is reported at index 1. No track names this
    // file, yet it is still checked.
    write("levels/stray.json", R"({"levelPlanner": {"curvePositions": [30, 20]}})");
    // Would not parse as a level, and its absence from the expected texts shows that files of
    // other kinds are passed over.
    write("levels/notes.txt", "not a level");
    EXPECT_EQ(content::checkContent(dir),
              std::vector<std::string>{"levels/stray.json: levelPlanner: curvePositions[1]: 20 "
                                       "comes before the previous position 30"});
}

TEST_F(ContentFolder, UnreadableNamedLevelIsReportedOnceEach) {
    writeSmallCatalogue();
    // Cut off in the middle of an object, so the parse fails. Two texts follow: one for the file
    // itself and one for the track entry that names it.
    write("levels/a.json", "{ \"levelPlanner\": ");
    auto problems = content::checkContent(dir);
    ASSERT_EQ(problems.size(), 2u) << testing::PrintToString(problems);
    // Only the beginning is compared, which leaves the wording of the parser's own details free to
    // change.
    EXPECT_TRUE(problems[0].starts_with("levels/a.json: parse error at line 1")) << problems[0];
    EXPECT_EQ(problems[1],
              "catalogue.json: levelTracks[0]: levels[0]: level file \"a.json\" is missing or "
              "unreadable");
}

TEST(ShippedContent, ChecksClean) {
    fs::path dir = fs::path(BONERUN_SOURCE_DIR) / "content";
    EXPECT_EQ(content::checkContent(dir), std::vector<std::string>{});

    Problems problems;
    Catalogue c;
    // checkContent returns texts only, so the catalogue is loaded again here for its records.
    ASSERT_TRUE(content::loadCatalogueFile(dir / "catalogue.json", "catalogue.json", c, problems));
    ASSERT_EQ(c.levelTracks.size(), 1u);
    EXPECT_GE(c.levelTracks[0].levels.size(), 5u);
    std::map<LevelType, size_t> bonusLevels;
    // Adds up levels over all the tracks of a type. A type with no track reads as zero below and
    // fails the minimum there.
    for (const auto& track : c.specialLevelTracks)
        bonusLevels[track.levelType] += track.levels.size();
    EXPECT_GE(bonusLevels[LevelType::GemCollect], 3u);
    EXPECT_GE(bonusLevels[LevelType::TeamCollect], 3u);
    EXPECT_EQ(c.environments.size(), 12u);

    // Shipped layouts keep to the kinds of item the game builds so far, in shapes that
    // place something.
    for (const auto& entry : fs::directory_iterator(dir / "levels")) {
        // A new controller for each file, so that nothing read from one layout is left standing in
        // the next.
        LevelController level;
        ASSERT_TRUE(loadLevelFile(entry.path(), entry.path().filename().string(), level, problems));
        for (const auto& item : level.levelPlanner.items) {
            SCOPED_TRACE(entry.path().filename().string());
            // The zip-line kind only names zip lines in lists; as a layout item it places nothing.
            EXPECT_NE(item.itemType, ItemType::ZipLine_UseForPreventOnly);
            EXPECT_LT(int(item.powerUpPattern), 18);  // the MixedCombo patterns place nothing
            EXPECT_LT(int(item.stackPattern), 18);
            if (item.itemType == ItemType::GemGroup) {
                EXPECT_GT(item.gemCount, 0);
            }
            // Team-mates only run towards an arena.
            if (item.itemType == ItemType::CollectibleNPC) {
                EXPECT_EQ(level.endSequenceType, EndSequenceType::TeamCollection);
            }
        }
        // Curve positions have to come in pairs. An empty list counts as even and passes.
        EXPECT_EQ(level.levelPlanner.curvePositions.size() % 2, 0u);
    }

    // The first level teaches the gates: a few of them, and nothing that takes size away.
    LevelController first;
    ASSERT_TRUE(
        loadLevelFile(dir / "levels" / c.levelTracks[0].levels[0], "first", first, problems));
    int gates = 0;
    for (const auto& item : first.levelPlanner.items) {
        // Only gates, gems and power-ups may appear, so the first level has no obstacle at all.
        EXPECT_TRUE(item.itemType == ItemType::Multiplier || item.itemType == ItemType::GemGroup ||
                    item.itemType == ItemType::PowerUp);
        if (item.itemType == ItemType::PowerUp) {
            // Of the power-ups, only the two that make the runner bigger are allowed.
            EXPECT_TRUE(item.powerUpType == PowerUpController::PowerUpType::Taller ||
                        item.powerUpType == PowerUpController::PowerUpType::Wider);
        }
        if (item.itemType != ItemType::Multiplier) continue;
        ++gates;
        // Every gate of a multiplier item must add. A single subtracting or dividing gate beside a
        // good one is enough to fail.
        for (const auto& gate : item.multipliers)
            EXPECT_EQ(gate.mathOp, MultiplierTriggerController::MathOperation::Add);
    }
    EXPECT_GE(gates, 2);
    EXPECT_LE(gates, 3);
    // The same list has collected problems from the catalogue and every level loaded above, so
    // this one check covers them all, including those from loads that returned true.
    EXPECT_TRUE(problems.empty());
}

namespace {

// The obstacle a layout item puts on the track, by the kind a player learns to meet;
// empty for gates, gems, power-ups and team-mates.
std::string obstacleOf(const LevelController::LevelItem& item) {
    using Barrier = LevelController::LevelItem::BarrierType;
    // Groups many layout kinds into the few a player has to learn, so a crossbar on the left and
    // one on the right count as the same lesson.
    switch (item.itemType) {
        case ItemType::Barrier:
            // These comparisons rely on the order of the enum: road barriers first, then
            // crossbars, then rotating bars, then the platforms. CrossbarRight fails this test and
            // passes the next, giving "crossbar". A barrier type added to the enum takes its group
            // from where it is put.
            if (item.barrierType <= Barrier::RoadBarrierTwoOnRight) return "road barrier";
            if (item.barrierType <= Barrier::CrossbarRight) return "crossbar";
            if (item.barrierType <= Barrier::RotatingBarOneSideRight) return "rotating bar";
            return "rotating platform";
        case ItemType::JumpPad:
            return "jump pad";
        case ItemType::Booster:
            return "booster";
        case ItemType::BrickWall:
            return "brick wall";
        case ItemType::Bomb:
            return "bomb";
        case ItemType::Pool:
            return "pool";
        case ItemType::BotSpawner:
            return "bots";
        case ItemType::TargetDropper:
            return "target dropper";
        // The zip-line item kind ends up here too. Zip lines have a list of their own in the
        // planner, which the track test looks at separately.
        default:
            return "";
    }
}

}  // namespace

// The main track teaches one obstacle at a time, ends about one level in five on the
// pinata staircase and keeps brick walls rare enough that skipping them never stalls.
TEST(ShippedTrack, TeachesOneObstacleAtATimeAndEndsAFifthOnThePinata) {
    fs::path dir = fs::path(BONERUN_SOURCE_DIR) / "content";
    Problems problems;
    Catalogue c;
    ASSERT_TRUE(content::loadCatalogueFile(dir / "catalogue.json", "catalogue.json", c, problems));
    const std::vector<std::string>& names = c.levelTracks[0].levels;
    // With at least 30 levels the shares below leave some room: 15 to 25 percent of 30 allows 5, 6
    // or 7 pinata levels.
    ASSERT_GE(names.size(), 30u);

    std::set<std::string> met;
    size_t pinatas = 0, brickWallLevels = 0;
    bool previousHadBrickWall = false;
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        LevelController level;
        ASSERT_TRUE(loadLevelFile(dir / "levels" / names[i], names[i], level, problems));
        // New obstacles are gathered apart from those already met, so that one used five times in
        // its first level counts once and two new kinds in the same level are both seen.
        std::set<std::string> firstMetHere;
        for (const auto& item : level.levelPlanner.items) {
            const std::string obstacle = obstacleOf(item);
            if (!obstacle.empty() && !met.count(obstacle)) firstMetHere.insert(obstacle);
        }
        if (!level.levelPlanner.zipLines.empty() && !met.count("zip line"))
            firstMetHere.insert("zip line");
        EXPECT_LE(firstMetHere.size(), 1u)
            << "new here: " << ::testing::PrintToString(firstMetHere);
        // Merged only after the count, and in track order, so an obstacle is new in exactly one
        // level.
        met.insert(firstMetHere.begin(), firstMetHere.end());

        if (level.endSequenceType == EndSequenceType::Pinata) ++pinatas;
        const bool hasBrickWall =
            std::any_of(level.levelPlanner.items.begin(), level.levelPlanner.items.end(),
                        [](const auto& item) { return item.itemType == ItemType::BrickWall; });
        // The flag starts false, so the first level cannot fail this.
        EXPECT_FALSE(hasBrickWall && previousHadBrickWall) << "two brick-wall levels in a row";
        brickWallLevels += hasBrickWall;
        previousHadBrickWall = hasBrickWall;
    }
    // Both sides are scaled to whole numbers, which avoids division and rounding. For 30 levels
    // the floor is 450, so 4 pinatas (400) are too few and 5 (500) are enough.
    EXPECT_GE(pinatas * 100, names.size() * 15);
    EXPECT_LE(pinatas * 100, names.size() * 25);
    // At most a quarter of the track: 30 levels may have 7 with a wall, as 28 is within 30 and 32
    // is not.
    EXPECT_LE(brickWallLevels * 4, names.size());
    // Without this, a track that had dropped its zip lines altogether would still pass the limits
    // above.
    EXPECT_TRUE(met.count("zip line"));
    EXPECT_TRUE(problems.empty());
}
