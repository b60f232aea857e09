// The markers of the progress bar: numbers, the current one and the ones played, whichever
// position of its set the level is at.
#include <gtest/gtest.h>

#include <vector>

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
