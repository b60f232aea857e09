/*
 * Checks how stored progress turns into the level to play and how playing moves that progress on.
 * The tests put counters into the store or tracks and sets into the catalogue, call the game
 * manager directly, then compare the catalogue's state, the title text and the keys written back.
 * Two positions run side by side: an index with a loop count inside a track, and a sequence
 * counter that gives the player's level number and the place in a level set. Tests boot before
 * they touch the catalogue, and those that boot afresh for each case also tear down at the end of
 * the loop body.
 */
#include "engine/ui/label.hpp"
#include "game/persistent_keys.hpp"
#include "game_fixture.hpp"
#include "ui/ui_level_progression_controller.hpp"

namespace {

using LevelType = GameManager::LevelType;
using ItemType = LevelController::LevelItem::ItemType;

// Builds small tracks by hand, so index and wrap expectations follow from the length given in the
// test and not from the game's own levels. The helpers work on the booted game's world and
// catalogue, so a boot has to come first.
class Progression : public GameTest {
  protected:
    // A main track of `count` plain levels, with the listed indices holding `special`.
    void mainTrack(int count, std::vector<int> withItem = {},
                   ItemType special = ItemType::BrickWall) {
        LevelCatalogue::LevelTrack track;
        for (int i = 0; i < count; ++i)
            track.levels.push_back(
                level(std::find(withItem.begin(), withItem.end(), i) != withItem.end(), special));
        // Replaces the whole list of tracks, so index 0 below is the one valid choice.
        gm().catalogue.levelTracks = {track};
        gm().catalogue.levelTrackIndex = 0;
    }
    // Makes a template node with a level controller and, on request, a single special element in
    // its plan. With `withSpecial` false the `special` argument is not read, so callers may pass
    // an empty one.
    eng::Ref<eng::Node> level(bool withSpecial, ItemType special) {
        eng::Node& tpl = engine->world().createTemplateNode("test level");
        LevelController& l = tpl.add<LevelController>();
        if (withSpecial) {
            // Zip lines live in a list of their own in the planner, not among the items, so this
            // type needs its own branch.
            if (special == ItemType::ZipLine_UseForPreventOnly)
                l.levelPlanner.zipLines.emplace_back();
            else {
                LevelController::LevelItem item;
                item.itemType = special;
                l.levelPlanner.items.push_back(item);
            }
        }
        return eng::Ref<eng::Node>(tpl);
    }
    // The fallback of -100 is no valid index or count, so a key that was never written can't pass
    // for a stored 0.
    int stored(const char* key) { return store.getInt(key, -100); }
    std::string levelText() { return gm().ui.levelText->text; }
};

TEST_F(Progression, AFreshInstallPlaysTheFirstMainLevelAsLevelOne) {
    bootToStart();
    EXPECT_EQ(levelText(), "关卡 1");
    // The index in the track counts from 0, the number shown to the player from 1.
    EXPECT_EQ(gm().catalogue.currentLevelIndex, 0);
    EXPECT_EQ(gm().catalogue.currentUserFacingLevelNumber, 1);
    EXPECT_EQ(gm().catalogue.currentLevelSetProps.levelSetIndex, 0);
    EXPECT_EQ(gm().catalogue.currentLevelSetProps.positionIndex, 0);
    ASSERT_TRUE(gm().currentLevel);
}

TEST_F(Progression, AStoredTrackPositionWithoutCounterIsNumberedAgain) {
    struct Case {
        int levelIndex, loopIndex, trackLength;
        int expectIndex, expectLoop, expectCounter;
    };
    // The number is loop * track length + index + 1: 2 * 20 + 3 + 1 = 44. Index 25 on a track of
    // 20 restarts at index 0 one loop on, which gives 1 * 20 + 0 + 1 = 21.
    for (Case c : {Case{7, 0, 20, 7, 0, 8}, Case{3, 2, 20, 3, 2, 44},
                   // past the end of a track that has since become shorter
                   Case{25, 0, 20, 0, 1, 21}}) {
        bootToStart();
        store.setInt(keys::LevelIndex, c.levelIndex);
        store.setInt(keys::LevelLoopIndex, c.loopIndex);
        // A counter of 1 beside a track position further on counts as lost, and that is what sets
        // off the renumbering.
        store.setInt(keys::LevelSequenceCounter, 1);
        mainTrack(c.trackLength);
        gm().PopulateNewLevelVariables();
        EXPECT_EQ(gm().catalogue.currentLevelIndex, c.expectIndex) << c.levelIndex;
        EXPECT_EQ(gm().catalogue.currentLevelLoopIndex, c.expectLoop) << c.levelIndex;
        EXPECT_EQ(gm().catalogue.currentUserFacingLevelNumber, c.expectCounter) << c.levelIndex;
        EXPECT_EQ(stored(keys::LevelSequenceCounter), c.expectCounter) << c.levelIndex;
        // The index is written back as 0 when it had to be changed, and otherwise stays as it was.
        EXPECT_EQ(stored(keys::LevelIndex), c.expectIndex == c.levelIndex ? c.levelIndex : 0);
        // Each case gets a game of its own. The framework calls TearDown once more after the body,
        // so it has to bear a repeated call.
        TearDown();
    }
}

TEST_F(Progression, UnplayableLevelsAreSkippedAndTheSkipIsStored) {
    struct Case {
        const char* name;
        std::vector<int> special;
        ItemType type;
        float multiplier;
        int start, expectIndex, expectLoop;
    };
    // Starting at 0 with zip lines at 0 and 1, the search goes on to 2. From the last index, 4, it
    // wraps to 0 and the loop count rises to 1. The same brick wall is played at size multiplier 1
    // and passed over at 2.
    for (Case c : {
             Case{"zip line", {0, 1}, ItemType::ZipLine_UseForPreventOnly, 1, 0, 2, 0},
             Case{"zip line at the end", {4}, ItemType::ZipLine_UseForPreventOnly, 1, 4, 0, 1},
             Case{"brick wall, multiplier 1", {2}, ItemType::BrickWall, 1, 2, 2, 0},
             Case{"brick wall, multiplier 2", {2}, ItemType::BrickWall, 2, 2, 3, 0},
         }) {
        bootToStart({{"GameManager", {{"enableZipLines", false}}}});
        store.setInt(keys::LevelIndex, c.start);
        store.setInt(keys::LevelLoopIndex, 0);
        gm().config.playerSizeChangeMultiplier = c.multiplier;
        mainTrack(5, c.special, c.type);
        gm().PopulateNewLevelVariables();
        EXPECT_EQ(gm().catalogue.currentLevelIndex, c.expectIndex) << c.name;
        EXPECT_EQ(gm().catalogue.currentLevelLoopIndex, c.expectLoop) << c.name;
        // The skip has to reach the store too, not just the catalogue.
        EXPECT_EQ(stored(keys::LevelIndex), c.expectIndex) << c.name;
        TearDown();
    }
}

// With all three levels ruled out, no index is right; the test asks only that the call returns and
// leaves an index inside the track.
TEST_F(Progression, ATrackWithNothingPlayableIsNotSearchedForEver) {
    bootToStart({{"GameManager", {{"enableZipLines", false}}}});
    mainTrack(3, {0, 1, 2}, ItemType::ZipLine_UseForPreventOnly);
    gm().PopulateNewLevelVariables();  // returns
    EXPECT_GE(gm().catalogue.currentLevelIndex, 0);
    EXPECT_LT(gm().catalogue.currentLevelIndex, 3);
}

TEST_F(Progression, LevelNumbersWalkTheLevelSets) {
    bootToStart();
    // The marker count is also the length of a set, so the expected positions below depend on it.
    gm().catalogue.levelProgressBar->markerCount = 5;
    gm().catalogue.levelSets.assign(3, {});
    gm().catalogue.levelSets[1].specialLevels = {
        {.position = 5, .levelType = LevelType::TeamCollect}};
    struct Case {
        int level, set, position;
        LevelType type;
    };
    // With five positions and three sets, the set is (level - 1) / 5 modulo 3 and the position
    // (level - 1) % 5. Level 25 gives 24 / 5 = 4, so set 1, and position 4. A special level's
    // `position` counts from 1, so its 5 matches position index 4.
    for (Case c : {Case{1, 0, 0, LevelType::Default}, Case{5, 0, 4, LevelType::Default},
                   Case{6, 1, 0, LevelType::Default}, Case{10, 1, 4, LevelType::TeamCollect},
                   Case{15, 2, 4, LevelType::Default}, Case{16, 0, 0, LevelType::Default},
                   Case{25, 1, 4, LevelType::TeamCollect}}) {
        gm().PopulateLevelSetProps(c.level);
        EXPECT_EQ(gm().catalogue.currentLevelSetProps.levelSetIndex, c.set) << c.level;
        EXPECT_EQ(gm().catalogue.currentLevelSetProps.positionIndex, c.position) << c.level;
        EXPECT_EQ(gm().catalogue.currentLevelSetProps.positionLevelType, c.type) << c.level;
    }
    gm().config.forceBonusLevelsToGems = true;
    // Level 10 is the team bonus from above; the switch changes its type to gems.
    gm().PopulateLevelSetProps(10);
    EXPECT_EQ(gm().catalogue.currentLevelSetProps.positionLevelType, LevelType::GemCollect);

    // Looking one position ahead inside the set, never into the next one.
    gm().config.forceBonusLevelsToGems = false;
    // Level 9 sits at position index 3, just before the bonus at index 4.
    gm().PopulateLevelSetProps(9);
    EXPECT_TRUE(gm().IsNextLevelBonusLevel());
    EXPECT_EQ(gm().GetNextLevelType(), LevelType::TeamCollect);
    gm().catalogue.levelSequenceAdvanced = true;  // passed over already
    EXPECT_FALSE(gm().IsNextLevelBonusLevel());
    gm().PopulateLevelSetProps(10);
    EXPECT_EQ(gm().GetNextLevelType(), LevelType::Default);
}

TEST_F(Progression, WinningMovesTheTrackOfTheLevelJustPlayed) {
    bootToStart();
    mainTrack(20);
    LevelCatalogue::SpecialLevelTrack gems{LevelType::GemCollect, {}};
    gems.levels = {level(false, {}), level(false, {})};
    gm().catalogue.specialLevelTracks = {gems};
    gm().wallet.currentGemCount = 37;
    struct Case {
        const char* name;
        LevelType played;
        bool sequenceOnly;
        int levelIndex, gemIndex;
        int expectLevelIndex, expectLoop, expectGemIndex;
    };
    // The type of the position played picks the track that moves. Main index 19 of 20 wraps to 0
    // and adds a loop; gem index 1 of 2 wraps to 0 and leaves the main track alone. A declined
    // bonus moves the counter only, so its gem level is still the next one.
    for (Case c : {Case{"main", LevelType::Default, false, 4, 0, 5, 0, 0},
                   Case{"last main", LevelType::Default, false, 19, 0, 0, 1, 0},
                   Case{"gems", LevelType::GemCollect, false, 4, 0, 4, 0, 1},
                   Case{"last gems", LevelType::GemCollect, false, 4, 1, 4, 0, 0},
                   Case{"declined bonus", LevelType::GemCollect, true, 4, 1, 4, 0, 1}}) {
        // All cases share one boot, so the stored positions and the advanced flag are set again
        // each time; otherwise one case's result would feed the next.
        store.setInt(keys::LevelIndex, c.levelIndex);
        store.setInt(keys::LevelLoopIndex, 0);
        store.setInt(keys::LevelSequenceCounter, 9);
        store.setInt(keys::GemCollectLevelIndex, c.gemIndex);
        gm().catalogue.levelSequenceAdvanced = false;
        gm().catalogue.currentLevelSetProps.positionLevelType = c.played;
        gm().AdvanceSavedLevelProgress(c.sequenceOnly);
        EXPECT_EQ(stored(keys::LevelSequenceCounter), 10) << c.name;
        EXPECT_EQ(stored(keys::LevelIndex), c.expectLevelIndex) << c.name;
        EXPECT_EQ(stored(keys::LevelLoopIndex), c.expectLoop) << c.name;
        EXPECT_EQ(stored(keys::GemCollectLevelIndex), c.expectGemIndex) << c.name;
        EXPECT_EQ(gm().catalogue.levelSequenceAdvanced, c.sequenceOnly) << c.name;
        // Advancing also stores the wallet's gem count, even when only the sequence moves.
        EXPECT_EQ(stored(keys::GemCount), 37) << c.name;
    }
}

// Counters at the top of their range stay there, and a stored position is never turned
// into a lower level number than it had.
TEST_F(Progression, WinningAtTheEndsOfTheCountersNeverMovesProgressBackwards) {
    constexpr int kMax = INT_MAX;
    struct Case {
        const char* name;
        int counter, levelIndex, loopIndex;
        int expectCounter, expectIndex, expectLoop;
    };
    // Populating first repairs the position, then the win adds one step: an index past the track
    // becomes index 0 on loop 1, and winning makes that index 1. In the last case the number
    // worked out from the loop count would exceed the range of int, so it is held at INT_MAX.
    for (Case c : {Case{"counter at its end", kMax, 4, 0, kMax, 5, 0},
                   Case{"loop at its end", 9, 19, kMax, 10, 0, kMax},
                   Case{"index past the track", 5, kMax, 0, 6, 1, 1},
                   Case{"every count at its end", kMax, kMax, kMax, kMax, 1, kMax},
                   Case{"lost counter on the last loop", 1, 7, kMax, kMax, 8, kMax}}) {
        bootToStart();
        mainTrack(20);
        store.setInt(keys::LevelSequenceCounter, c.counter);
        store.setInt(keys::LevelIndex, c.levelIndex);
        store.setInt(keys::LevelLoopIndex, c.loopIndex);
        gm().PopulateNewLevelVariables();
        // Makes the win count for the main track, whatever type the counter's place in its set
        // has.
        gm().catalogue.currentLevelSetProps.positionLevelType = LevelType::Default;
        gm().AdvanceSavedLevelProgress(false);
        EXPECT_EQ(stored(keys::LevelSequenceCounter), c.expectCounter) << c.name;
        EXPECT_EQ(stored(keys::LevelIndex), c.expectIndex) << c.name;
        EXPECT_EQ(stored(keys::LevelLoopIndex), c.expectLoop) << c.name;
        gm().PopulateNewLevelVariables();  // the next level as the next boot sees it
        EXPECT_EQ(gm().catalogue.currentUserFacingLevelNumber, c.expectCounter) << c.name;
        TearDown();
    }
}

TEST_F(Progression, ABonusPositionLoadsTheBonusTrackUnderTheBonusTitle) {
    bootToStart();
    gm().catalogue.levelSets.assign(2, {});
    gm().catalogue.levelSets[0].specialLevels = {
        {.position = 2, .levelType = LevelType::GemCollect}};
    // Counter 2 is the second place of the first set, the one marked as a gem bonus above.
    store.setInt(keys::LevelSequenceCounter, 2);
    gm().LoadLevel();
    EXPECT_EQ(levelText(), "奖励关卡");
    ASSERT_TRUE(gm().currentLevel);
    EXPECT_EQ(gm().currentLevel->levelType, LevelType::GemCollect);
    EXPECT_TRUE(gm().ui.bonusLevelTitleText->node().activeSelf());
}

}  // namespace
