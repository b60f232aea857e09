// Snapshot paths: dotted steps through objects and arrays, and UI names that hold dots
// themselves ("shop.unlockButtons.0").
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "sim/condition.hpp"

using nlohmann::json;

TEST(SnapshotPath, NamesWithDotsAreFoundWholeBesideTheirShorterNeighbours) {
    const json snapshot = json::parse(R"({
        "ui": {"shop": true, "shop.unlockButtons.0": false, "shop.tabs.1": true},
        "shop": {"unlockButtons": [{"enabled": true}, {"enabled": false}]},
        "store": {"ints": {"skinBody-blue_unlocked": 1}}})");
    struct Case {
        const char* path;
        json expected;  // null: not found
    };
    // Under "ui" the short name "shop" is a plain boolean, so stopping at the first name that fits
    // would lose "shop.unlockButtons.0". In arrays a step is an index, and 2 is past the end of a
    // list of two.
    for (const Case& c :
         {Case{"ui.shop", true}, Case{"ui.shop.unlockButtons.0", false},
          Case{"ui.shop.tabs.1", true}, Case{"shop.unlockButtons.1.enabled", false},
          Case{"store.ints.skinBody-blue_unlocked", 1}, Case{"ui.shop.tabs.2", {}},
          Case{"shop.unlockButtons.2.enabled", {}}, Case{"", {}}, Case{"ui.", {}}}) {
        const json* found = sim::resolvePath(snapshot, c.path);
        // A null pointer becomes a null json, which is what {} in the table makes.
        EXPECT_EQ(found ? *found : json(), c.expected) << c.path;
    }
}
