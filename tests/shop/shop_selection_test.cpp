// What the player owns and wears: the first start, stored selections that name no skin,
// the tab the shop opens on and the random body skin of the town's walkers.
#include <set>

#include "engine/core/log.hpp"
#include "shop/skin_progression_controller.hpp"
#include "shop_fixture.hpp"

namespace {

using SkinType = ShopSkin::SkinType;

// The shop keeps the worn skins by name while each tab points at a button, so both sides are
// checked.
TEST_F(ShopTest, AFirstStartWearsTheDefaultsAndOwnsOnlyThem) {
    bootWith(0);
    EXPECT_EQ(shop().selectedBodySkinName, "skinBody-orange");
    EXPECT_EQ(shop().selectedHeadSkinName, "skinHead-None");
    ASSERT_NE(body().selectedButton.get(), nullptr);
    ASSERT_NE(head().selectedButton.get(), nullptr);
    EXPECT_EQ(body().selectedButton->skin.name, "skinBody-orange");
    EXPECT_EQ(head().selectedButton->skin.name, "skinHead-None");
    // The defaults show owned without their keys; everything else is locked.
    for (ShopButtonContainerController* tab : {&body(), &head()})
        tab->forEachButton([&](const ShopButtonController& b) {
            EXPECT_EQ(b.isLocked, !b.skin.isDefaultSkin) << b.skin.name;
        });
    EXPECT_FALSE(owns("skinBody-orange"));
    EXPECT_EQ(body().activeButtonCount, 12);
    EXPECT_EQ(head().activeButtonCount, 9);
    EXPECT_FALSE(shop().isOpen());
}

TEST_F(ShopTest, AStoredSelectionOfNoOwnedSkinOfItsTypeFallsBackWithOneLine) {
    // A stored name is worn only if it is owned and of the key's own type. The rows with
    // skinHead-Crown under the body key and skinBody-blue under the head key are owned, so only
    // their type rules them out. skinBody-mint and skinHead-Halo have the right type and fail for
    // want of ownership; the next test wears both once they are owned.
    struct Case {
        const char* key;
        const char* stored;
        bool owned;
        const char* worn;
    };
    for (Case c : {Case{"SelectedSkin_Body", "skinBody-tartan", false, "skinBody-orange"},
                   Case{"SelectedSkin_Body", "skinHead-Crown", true, "skinBody-orange"},
                   Case{"SelectedSkin_Head", "skinBody-blue", true, "skinHead-None"},
                   Case{"SelectedSkin_Head", "", false, "skinHead-None"},
                   Case{"SelectedSkin_Body", "skinBody-mint", false, "skinBody-orange"},
                   Case{"SelectedSkin_Head", "skinHead-Halo", false, "skinHead-None"}}) {
        // Each row needs a fresh start, so the fixture is torn down by hand. gtest calls TearDown
        // once more after the test, so it has to bear repeated calls.
        TearDown();
        // The store outlives a teardown; without a new one, keys from the row before would still
        // be there.
        store = eng::KeyValueStore();
        std::vector<std::string> lines;
        // Only lines that name the key are counted, so other start-up messages do not matter. The
        // sink holds references to this pass's locals and must be removed before they go out of
        // scope.
        eng::setLogSink([&](eng::LogLevel, std::string_view m) {
            if (m.find(c.key) != std::string_view::npos) lines.emplace_back(m);
        });
        store.setString(c.key, c.stored);
        if (c.owned) store.setInt(std::string(c.stored) + "_unlocked", 1);
        bootToStart();
        eng::setLogSink({});
        ShopButtonContainerController& tab =
            std::string(c.key) == "SelectedSkin_Body" ? body() : head();
        ASSERT_NE(tab.selectedButton.get(), nullptr) << c.stored;
        EXPECT_EQ(tab.selectedButton->skin.name, c.worn) << c.stored;
        EXPECT_EQ(lines.size(), 1u) << c.stored;
        // The "?" would come back if the bad key had been erased instead of overwritten with the
        // default's name.
        EXPECT_EQ(store.getString(c.key, "?"), c.worn) << c.stored;  // said once, not each start
    }
}

TEST_F(ShopTest, AStoredSelectionOfAnOwnedSkinIsWorn) {
    store.setString("SelectedSkin_Body", "skinBody-mint");
    store.setString("SelectedSkin_Head", "skinHead-Halo");
    bootWith(0, {"skinBody-mint", "skinHead-Halo"});
    EXPECT_EQ(body().selectedButton->skin.name, "skinBody-mint");
    EXPECT_EQ(head().selectedButton->skin.name, "skinHead-Halo");
    EXPECT_FALSE(body().selectedButton->isLocked);
    // Exactly one button of each tab is worn.
    for (ShopButtonContainerController* tab : {&body(), &head()}) {
        int worn = 0;
        tab->forEachButton([&](const ShopButtonController& b) { worn += b.isSelected; });
        EXPECT_EQ(worn, 1);
    }
}

TEST_F(ShopTest, TheShopOpensOnTheTabWithTheCheaperAffordableSkin) {
    struct Case {
        const char* name;
        int gems;
        std::vector<std::string> owned;
        int tab;
    };
    // Tab 0 holds the bodies and tab 1 the heads. Owning skinBody-blue takes the cheapest body
    // skin out of the comparison, which leaves a tie, and a tie goes to tab 0. With skinBody-green
    // owned as well, no affordable body is as cheap as the cheapest head, so tab 1 opens.
    const std::vector<Case> cases = {
        {"nothing affordable", 0, {}, 0},
        {"body cheaper", 1000, {}, 0},
        {"equal prices", 300, {"skinBody-blue"}, 0},
        {"head cheaper", 300, {"skinBody-blue", "skinBody-green"}, 1},
    };
    for (const Case& c : cases) {
        TearDown();
        store = eng::KeyValueStore();
        bootWith(c.gems, c.owned);
        openShop();
        EXPECT_EQ(shop().selectedTabIndex(), c.tab) << c.name;
        EXPECT_EQ(body().node().activeSelf(), c.tab == 0) << c.name;
        EXPECT_EQ(head().node().activeSelf(), c.tab == 1) << c.name;
    }
}

TEST_F(ShopTest, ARandomBodySkinIsNeverAHeadSkinWhateverTheOrder) {
    bootWith(0);
    // Head skins first and between the bodies.
    std::vector<ShopSkin>& skins = shop().skins;
    // The shop's own list is reordered, not a copy. Its first twelve entries move behind the rest,
    // so a draw that relied on an index range instead of each skin's type would be caught.
    std::rotate(skins.begin(), skins.begin() + 12, skins.end());
    std::swap(skins[10], skins[15]);
    std::set<int> seen;
    // With twelve body skins and even draws, the chance that 2000 draws miss a given one is
    // (11/12)^2000, far below one in a billion, so the final count does not hang on luck.
    for (int i = 0; i < 2000; ++i) {
        const int index = shop().GetRandomBodySkinIndex();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int>(skins.size()));
        EXPECT_EQ(skins[static_cast<size_t>(index)].skinType, SkinType::Body) << index;
        seen.insert(index);
    }
    EXPECT_EQ(seen.size(), 12u);  // every body skin comes up
}

TEST_F(ShopTest, ClosingTheShopReturnsToTheStartAndShowsTheAlertWhenSomethingIsAffordable) {
    for (int gems : {0, 250}) {
        TearDown();
        store = eng::KeyValueStore();
        bootWith(gems);
        EXPECT_EQ(gm().ui.alertIcon->activeSelf(), gems >= 250) << gems;
        openShop();
        EXPECT_FALSE(gm().ui.panelHUD->activeSelf());
        shop().OnUserPressedCloseButton();
        EXPECT_EQ(gm().state, GameManager::GameState::WaitingForStart);
        EXPECT_FALSE(shop().isOpen());
        EXPECT_TRUE(gm().ui.panelHUD->activeSelf());
        EXPECT_EQ(gm().ui.alertIcon->activeSelf(), gems >= 250) << gems;
    }
}

}  // namespace

namespace {

TEST_F(ShopTest, ASkinClaimedFromTheMeterShowsOwnedAndWornInTheShop) {
    bootWith(0);
    SkinProgressionController& meter = *gm().ui.skinProgression.get();
    meter.currentProgressingSkin = button("skinBody-pink").skin;
    meter.ClaimSkin();
    EXPECT_TRUE(owns("skinBody-pink"));
    EXPECT_FALSE(button("skinBody-pink").isLocked);
    ASSERT_NE(body().selectedButton.get(), nullptr);
    EXPECT_EQ(body().selectedButton->skin.name, "skinBody-pink");
    EXPECT_EQ(head().selectedButton->skin.name, "skinHead-None");
    // A press on it only wears it: nothing is paid for a skin already owned.
    store.setInt("GemCount", 1000);
    // The gems are made plentiful before the press, so an unchanged total means that nothing was
    // charged, not that the player could not pay.
    gm().UpdateGemCount(1000);
    button("skinBody-pink").OnUserPressedButton();
    EXPECT_EQ(storedGems(), 1000);
}

}  // namespace
