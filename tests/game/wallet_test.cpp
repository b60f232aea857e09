#include "engine/ui/label.hpp"
#include "game_fixture.hpp"

namespace {

TEST_F(GameTest, PurchasesSpendTheStoredWalletAndGrantsAddToIt) {
    bootToStart();
    store.setInt("GemCount", 30);
    EXPECT_FALSE(gm().MakeGemPurchase(31));  // too little: nothing spent
    EXPECT_EQ(store.getInt("GemCount", 0), 30);
    EXPECT_TRUE(gm().MakeGemPurchase(12));
    EXPECT_EQ(store.getInt("GemCount", 0), 18);
    EXPECT_EQ(gm().wallet.currentGemCount, 18);
    EXPECT_EQ(gm().wallet.gemText->text, "18");
    gm().AddMoreGems(7);
    EXPECT_EQ(store.getInt("GemCount", 0), 25);
    gm().AddMoreGems(-5);  // never a grant that takes away
    EXPECT_FALSE(gm().MakeGemPurchase(-5));
    EXPECT_EQ(store.getInt("GemCount", 0), 25);
}

}  // namespace
