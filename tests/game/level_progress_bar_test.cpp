// The markers of the progress bar: numbers, the current one and the ones played, whichever
// position of its set the level is at.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>

#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game_fixture.hpp"
#include "ui/ui_level_progression_controller.hpp"

namespace {

using Bar = UiLevelProgressionController;

struct RowCase {
    const char* name;
    int currentLevel;
    int position;
    std::vector<int> numbers;
    int completeCount;  // the first markers, up to the current one
};

TEST(LevelProgressBar, MarkersCountFromTheFirstLevelOfTheSet) {
    const RowCase cases[] = {
        {"first position", 6, 0, {6, 7, 8, 9, 10}, 0},
        {"middle position", 7, 2, {5, 6, 7, 8, 9}, 2},
        {"last position", 10, 4, {6, 7, 8, 9, 10}, 4},
        {"very first level", 1, 0, {1, 2, 3, 4, 5}, 0},
        // A counter at its end: the markers after it stay at the end, never wrap round.
        {"counter at its end",
         INT_MAX,
         2,
         {INT_MAX - 2, INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX},
         2},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 5; ++i) {
            const Bar::MarkerState m = Bar::markerState(i, c.currentLevel, c.position);
            EXPECT_EQ(m.levelNumber, c.numbers[static_cast<size_t>(i)]) << "marker " << i;
            EXPECT_EQ(m.isCurrent, i == c.position) << "marker " << i;
            EXPECT_EQ(m.isComplete, i < c.completeCount) << "marker " << i;
        }
    }
}

}  // namespace

namespace {

using LevelType = GameManager::LevelType;

class ProgressBarOnScreen : public GameTest {
  protected:
    UiLevelProgressionController& bar() { return *gm().catalogue.levelProgressBar; }
    static bool shown(const eng::Component* part) {
        return part && part->node().activeInHierarchy();
    }
    const UiLevelProgressionController::Marker& marker(int i) {
        return bar().markers[static_cast<size_t>(i)];
    }
};

TEST_F(ProgressBarOnScreen, BonusPositionsShowTheirTypeAndOneWithoutAnIconOnlyItsColour) {
    bootToStart();
    ASSERT_EQ(bar().markers.size(), 5u);
    const eng::Color teamColour{0.1f, 0.9f, 0.2f, 1};
    bar().levelTypeProperties = {{LevelType::GemCollect, "icon-gem", {1, 1, 0, 1}, 0.7f, true, ""},
                                 {LevelType::TeamCollect, "", teamColour, 1, false, ""}};
    LevelCatalogue::LevelSet set;
    set.specialLevels = {{1, LevelType::GemCollect}, {5, LevelType::TeamCollect}};
    gm().catalogue.levelSets = {set};
    gm().config.forceBonusLevelsToGems = false;
    gm().LoadLevel();
    frames(2);
    ASSERT_EQ(gm().catalogue.levelSequenceCounter, 1);

    // The first position is the level to play, a gem bonus: its icon, no number.
    const auto& first = marker(0);
    EXPECT_TRUE(shown(first.specialLevelTypeIcon.get()));
    EXPECT_EQ(first.specialLevelTypeIcon->sprite, "icon-gem");
    EXPECT_FALSE(shown(first.levelNumberText.get()));
    EXPECT_FALSE(shown(first.completedIcon.get()));
    // A plain position to come shows its number.
    EXPECT_TRUE(shown(marker(1).levelNumberText.get()));
    EXPECT_EQ(marker(1).levelNumberText->text, "2");
    EXPECT_FALSE(shown(marker(1).specialLevelTypeIcon.get()));
    // The last position's type has no icon: its colour alone marks it.
    const auto& last = marker(4);
    EXPECT_FALSE(shown(last.specialLevelTypeIcon.get()));
    EXPECT_FALSE(shown(last.levelNumberText.get()));
    EXPECT_EQ(last.background->color, teamColour);
    // Rays turn behind the gem bonus only.
    EXPECT_TRUE(shown(first.sunrays.get()));
    EXPECT_FALSE(shown(last.sunrays.get()));
    EXPECT_FALSE(shown(marker(1).sunrays.get()));
    const float before = first.sunrays->node().localEulerAngles().z;
    seconds(0.5);
    EXPECT_NEAR(std::remainder(first.sunrays->node().localEulerAngles().z - before, 360.0f), 25, 1);
}

TEST_F(ProgressBarOnScreen, PlayedLevelsAreTickedAtTheLastPosition) {
    store.setInt("LevelSequenceCounter", 5);
    bootToStart();
    ASSERT_EQ(gm().catalogue.levelSequenceCounter, 5);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shown(marker(i).completedIcon.get()));
        EXPECT_FALSE(shown(marker(i).levelNumberText.get()));
        EXPECT_EQ(marker(i).background->color, bar().completedBackgroundColor);
    }
    EXPECT_FALSE(shown(marker(4).completedIcon.get()));
}

TEST_F(ProgressBarOnScreen, TheBonusPromptShowsThePictureOfTheNextLevelsType) {
    bootToStart();
    LevelCatalogue::LevelSet set;
    set.specialLevels = {{2, LevelType::GemCollect}};
    gm().catalogue.levelSets = {set};
    gm().LoadLevel();
    frames(2);
    ASSERT_EQ(gm().GetNextLevelType(), LevelType::GemCollect);
    bar().levelTypeProperties = {
        {LevelType::GemCollect, "icon-gem", {1, 1, 0, 1}, 1, false, "icon-trophy"}};
    gm().ShowBonusLevelPrompt();
    EXPECT_EQ(gm().ui.bonusLevelPromptImage->sprite, "icon-trophy");
    // A type without a picture of its own keeps the panel's.
    bar().levelTypeProperties = {{LevelType::GemCollect, "icon-gem", {1, 1, 0, 1}, 1, false, ""}};
    gm().ShowBonusLevelPrompt();
    EXPECT_EQ(gm().ui.bonusLevelPromptImage->sprite, "icon-trophy");
}

}  // namespace

namespace {

TEST_F(ProgressBarOnScreen, TheRowEndsWithTheNextSetsEnvironment) {
    bootToStart();
    const GameManager::EnvironmentProperties* next = gm().GetNextLevelSetEnvironmentProperties();
    ASSERT_NE(next, nullptr);
    ASSERT_FALSE(next->icon.empty());
    ASSERT_NE(bar().environmentIcon.get(), nullptr);
    EXPECT_EQ(bar().environmentIcon->sprite, next->icon);
    EXPECT_TRUE(shown(bar().environmentIcon.get()));
}

}  // namespace
