/*
 * Pins the exact strings under which skins, upgrades, blocks and buildings are stored, so a
 * changed prefix, separator or suffix fails here.
 */
#include <gtest/gtest.h>

#include "game/persistent_keys.hpp"

// The spellings live on players' devices: a change orphans their progress.
TEST(PersistentKeys, ComposedKeysJoinTheirPartsExactly) {
    EXPECT_EQ(keys::SkinUnlocked("skinBody-red"), "skinBody-red_unlocked");
    // Composed and constant forms must agree, or a value saved through one could not be read
    // through the other.
    EXPECT_EQ(keys::SelectedSkin("Body"), keys::SelectedSkinBody);
    EXPECT_EQ(keys::SelectedSkin("Head"), keys::SelectedSkinHead);
    EXPECT_EQ(keys::CurrentUnlockIndex("Head"), "Head_currentUnlockIndex");
    EXPECT_EQ(keys::UpgradeLevel("Taller"), "upg_Taller_level");
    EXPECT_EQ(keys::UpgradeCost("Speed"), "upg_Speed_cost");
    EXPECT_EQ(keys::BlockComplete("Harbour_index_3"), "block_Harbour_index_3_complete");
    EXPECT_EQ(keys::BuildingProgress("Harbour_index_3", "Lighthouse"),
              "Harbour_index_3_Lighthouse_progress");
}
