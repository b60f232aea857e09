/*
 * Takes the gem wallet of a booted game through purchases, grants and hits, and compares the
 * stored "GemCount" with the count in memory and its label. A value stored after the boot shows
 * that purchases and grants work from the store; one stored before it shows what loading makes of
 * a bad value.
 */
#include <climits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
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

TEST_F(GameTest, AFullWalletStaysFull) {
    constexpr int kMax = INT_MAX;
    bootToStart();
    // Just 5 below the top, so a grant of 10 has to stop at INT_MAX instead of wrapping round.
    store.setInt("GemCount", kMax - 5);
    gm().AddMoreGems(10);
    EXPECT_EQ(store.getInt("GemCount", 0), kMax);
    EXPECT_EQ(gm().wallet.gemText->text, std::to_string(kMax));
    gm().OnGemHit(eng::Vec3(0));
    gm().OnPinataHit(kMax);
    EXPECT_EQ(gm().wallet.currentGemCount, kMax);
    EXPECT_TRUE(gm().MakeGemPurchase(kMax));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.getInt("GemCount", -1), 0);
}

TEST_F(GameTest, ANegativeStoredWalletIsEmptyAndBuysNothing) {
    std::vector<std::string> lines;
    // Set before the boot so that messages from loading are caught too. The sink refers to the
    // local `lines`, so it is removed before the test ends.
    eng::setLogSink([&](eng::LogLevel, std::string_view m) { lines.emplace_back(m); });
    store.setInt("GemCount", -40);
    bootToStart();
    EXPECT_EQ(gm().wallet.currentGemCount, 0);
    EXPECT_FALSE(gm().MakeGemPurchase(1));
    // Counts from 0, not from -40, so 3 are stored.
    gm().AddMoreGems(3);
    EXPECT_EQ(store.getInt("GemCount", 0), 3);
    eng::setLogSink({});
    int told = 0;
    for (const std::string& line : lines)
        told += line.find("GemCount holds -40") != std::string::npos;
    EXPECT_EQ(told, 1);
}

}  // namespace
