/*
 * Plays whole soaks through sim::runSoak and checks the counts, faults and printed text that come
 * back. Each run goes through a SoakRun, which makes a folder of its own, holds the options a test
 * fills in before run(), and clears the folder when it goes out of scope. The last test plays
 * nothing: it hands stored values from before and after a crash straight to sim::lostToACrash.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <string>

#include "sim/soak.hpp"

namespace {

// A soak on a store file of its own, removed afterwards.
struct SoakRun {
    explicit SoakRun(const std::string& name) {
        dir = std::filesystem::temp_directory_path() /
              ("bonerun-soak-" + name + "-" + std::to_string(::getpid()));
        // A run that was killed never reached its destructor; if its process id comes round again,
        // its old store would otherwise be found here.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        options.storePath = (dir / "store.db").string();
        options.contentDir = BONERUN_CONTENT_DIR;
    }
    ~SoakRun() { std::filesystem::remove_all(dir); }

    sim::SoakResult run() { return sim::runSoak(options, output); }

    std::filesystem::path dir;
    sim::SoakOptions options;
    std::ostringstream output;
};

}  // namespace

TEST(Soak, BotsPlayLevelsThroughCrashesAndEndWithTheSummary) {
    SoakRun soak("levels");
    soak.options.levels = 8;
    soak.options.seed = 4;
    soak.options.progressEvery = 4;
    const sim::SoakResult result = soak.run();
    EXPECT_TRUE(result.ok()) << soak.output.str();
    EXPECT_EQ(result.played, 8u);
    EXPECT_EQ(result.won + result.lost, 8u);
    EXPECT_GT(result.won, 0u);
    EXPECT_GT(result.crashes, 0u);  // this seed kills the game at least once
    // Above 40 seconds in all, so more than five game seconds for an average level.
    EXPECT_GT(result.gameSeconds, 8 * 5.0);
    const std::string out = soak.output.str();
    EXPECT_NE(out.find("soak: 4/8 levels"), std::string::npos) << out;
    EXPECT_NE(out.find("soak: played 8, won " + std::to_string(result.won)), std::string::npos)
        << out;
}

TEST(Soak, SameSeedPlaysTheSameSoak) {
    sim::SoakResult first, second;
    for (sim::SoakResult* result : {&first, &second}) {
        // Made inside the loop: the first run's folder is gone before the second, which has the
        // same name and process id, starts on an empty one.
        SoakRun soak("replay");
        soak.options.levels = 5;
        soak.options.seed = 11;
        *result = soak.run();
    }
    EXPECT_EQ(first.won, second.won);
    EXPECT_EQ(first.lost, second.lost);
    EXPECT_EQ(first.crashes, second.crashes);
    EXPECT_DOUBLE_EQ(first.gameSeconds, second.gameSeconds);
}

TEST(Soak, LevelThatOutlastsItsTimeIsReportedWithWhereToPlayItAgain) {
    SoakRun soak("stuck");
    soak.options.levels = 2;
    soak.options.seed = 9;
    soak.options.stuckSeconds = 1;  // no level ends that soon
    const sim::SoakResult result = soak.run();
    EXPECT_FALSE(result.ok());
    // Fatal, because the lines below index both faults.
    ASSERT_EQ(result.faults.size(), 2u) << soak.output.str();
    for (const char* mentions : {"stuck level", "soak seed 9", "level 1 of the soak", "boot seed",
                                 "LevelSequenceCounter 1"})
        EXPECT_NE(result.faults[0].find(mentions), std::string::npos) << result.faults[0];
    EXPECT_NE(result.faults[1].find("level 2 of the soak"), std::string::npos) << result.faults[1];
    // A stuck level counts as neither won nor lost.
    EXPECT_EQ(result.won + result.lost, 0u);
}

TEST(Soak, CrashThatLosesOrChangesAStoredValueIsALoss) {
    const sim::StoredValues before{{{"GemCount", 40}, {"LevelIndex", 3}},
                                   {{"SelectedSkin_Body", "skinBody-orange"}}};
    struct Case {
        const char* name;
        sim::StoredValues after;
        std::vector<std::string> losses;
    };
    // The vectors are compared in order, so ints must be reported before strings, and a value
    // missing afterwards is told apart from one that differs. A key found only afterwards is not
    // reported.
    const Case cases[] = {
        {"everything kept", before, {}},
        {"a new key is no loss",
         {{{"GemCount", 40}, {"LevelIndex", 3}, {"BossKillCount", 1}}, before.strings},
         {}},
        {"an int gone",
         {{{"LevelIndex", 3}}, before.strings},
         {"crash lost the stored int 'GemCount'"}},
        {"an int older",
         {{{"GemCount", 40}, {"LevelIndex", 2}}, before.strings},
         {"crash changed the stored int 'LevelIndex'"}},
        {"a string changed",
         {before.ints, {{"SelectedSkin_Body", "skinBody-blue"}}},
         {"crash changed the stored string 'SelectedSkin_Body'"}},
        {"all gone",
         {},
         {"crash lost the stored int 'GemCount'", "crash lost the stored int 'LevelIndex'",
          "crash lost the stored string 'SelectedSkin_Body'"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim::lostToACrash(before, c.after), c.losses) << c.name;
}
