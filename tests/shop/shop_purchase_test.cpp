// Buying skins: directly, with the unlock button's roulette and for a video, and the
// gems-for-a-video offer. The gems and what they bought are stored together.
#include "platform/simulated_ad_network.hpp"
#include "shop_fixture.hpp"

namespace {

// The roulette moves on by one pick after this many frames, so pick i is expected at frame i x 15.
constexpr int kFramesPerStep = 15;  // 0.25 s at 60 frames per second

// Green costs 300, leaving 700 of 1000. A direct purchase does not count as an unlock: the stored
// index stays 0 and the unlock button still asks the first price, 250.
TEST_F(ShopTest, ADirectPurchaseTakesThePriceOwnsSelectsAndKeepsTheUnlockPrice) {
    bootWith(1000);
    openShop();
    button("skinBody-green").OnUserPressedButton();
    EXPECT_EQ(storedGems(), 700);
    // The running wallet and the store have to agree after a purchase.
    EXPECT_EQ(gm().wallet.currentGemCount, 700);
    EXPECT_TRUE(owns("skinBody-green"));
    EXPECT_EQ(store.getString("SelectedSkin_Body", ""), "skinBody-green");
    EXPECT_EQ(body().selectedButton->skin.name, "skinBody-green");
    EXPECT_EQ(store.getInt("Body_currentUnlockIndex", 0), 0);
    EXPECT_EQ(unlock(body()).currentPurchaseAmount, 250);
    // Too dear: nothing happens.
    button("skinBody-mint").OnUserPressedButton();
    // Mint costs more than the 700 left, so neither the gems nor the ownership may change.
    EXPECT_EQ(storedGems(), 700);
    EXPECT_FALSE(owns("skinBody-mint"));
    // An owned skin is only worn again.
    button("skinBody-orange").OnUserPressedButton();
    EXPECT_EQ(store.getString("SelectedSkin_Body", ""), "skinBody-orange");
    EXPECT_EQ(storedGems(), 700);
}

TEST_F(ShopTest, EachTabsUnlocksWalkItsOwnPriceList) {
    // Far more than the 2700 that the six unlocks cost together, so no unlock fails for want of
    // gems.
    bootWith(100000);
    openShop();
    const struct {
        ShopButtonContainerController* tab;
        const char* key;
        std::vector<int> prices;
    } tabs[] = {{&body(), "Body_currentUnlockIndex", {250, 400, 550}},
                {&head(), "Head_currentUnlockIndex", {300, 500, 700}}};
    for (const auto& t : tabs) {
        for (size_t i = 0; i < t.prices.size(); ++i) {
            UnlockButtonController& u = unlock(*t.tab);
            // Read before the press, because the finished unlock moves the button on to the next
            // price.
            ASSERT_EQ(u.currentPurchaseAmount, t.prices[i]) << t.key << " unlock " << i;
            const int before = storedGems();
            u.OnUserPressedButton();
            // Longer than the 5.25 seconds a full roulette takes, so the purchase has been made by
            // the next line.
            seconds(6);
            EXPECT_FALSE(u.unlockInProgress);
            EXPECT_EQ(storedGems(), before - t.prices[i]) << t.key << " unlock " << i;
            // The index counts finished unlocks: 1 after the first, 3 after the third. Each tab
            // has its own key, so the Head prices start at their first entry although three Body
            // unlocks came before.
            EXPECT_EQ(store.getInt(t.key, -1), static_cast<int>(i) + 1);
        }
    }
    EXPECT_EQ(store.getInt("HeadSkinPurchased", 0), 1);
    EXPECT_FALSE(shop().AutoPromptEnabled());
}

TEST_F(ShopTest, PastTheEndOfItsPricesTheUnlockKeepsTheLastOne) {
    // Stored before the boot, so the shop comes up with an index already past the end of its list.
    store.setInt("Head_currentUnlockIndex", 40);
    bootWith(100000);
    EXPECT_EQ(unlock(head()).currentPurchaseAmount, 1500);
    store.setInt("Head_currentUnlockIndex", -3);  // damage reads as no unlocks yet
    // The price shown is the one worked out earlier; without a Refresh the changed index would not
    // be seen and 1500 would stay.
    unlock(head()).Refresh();
    EXPECT_EQ(unlock(head()).currentPurchaseAmount, 300);
}

TEST_F(ShopTest, WithOneLockedGemSkinTheUnlockBuysItAtOnce) {
    // Owns eight of the nine Body gem skins, which leaves white as the one candidate.
    bootWith(1000, ShopTest::bodyGemSkinsBut({"skinBody-white"}));
    openShop();
    // Empties the list of started sounds, so that those read later all come after the press.
    sounds();
    unlock(body()).OnUserPressedButton();
    EXPECT_TRUE(owns("skinBody-white"));
    EXPECT_EQ(storedGems(), 750);
    // No frame has run since the press, so the purchase must have been completed within the call.
    EXPECT_FALSE(unlock(body()).unlockInProgress);
    const std::vector<std::string> played = sounds();
    EXPECT_EQ(std::count(played.begin(), played.end(), "UITick"), 0);
}

TEST_F(ShopTest, TheRouletteHighlightsTwentyOnePicksThatNeverRepeatThenUnlocksAtFiveAndAQuarter) {
    bootWith(1000);
    openShop();
    UnlockButtonController& u = unlock(body());
    u.OnUserPressedButton();
    ASSERT_TRUE(u.unlockInProgress);
    std::vector<std::pair<int, std::string>> picks;  // frame after the press, skin
    // Gives the name of the highlighted skin, or an empty string when no button is lit.
    auto highlighted = [&]() -> std::string {
        std::string name;
        body().forEachButton([&](const ShopButtonController& b) {
            if (b.randomHighlightActive) name = b.skin.name;
        });
        return name;
    };
    // The first pick is lit by the press itself, before any frame runs, and so belongs to frame 0.
    picks.emplace_back(0, highlighted());
    int unlockedAt = -1;
    // The limit of 400 frames lies beyond the expected 315 and keeps a roulette that does not
    // finish from hanging the test.
    for (int frame = 1; frame <= 400 && unlockedAt < 0; ++frame) {
        frames(1);
        // Looked at before the highlight is sampled: the end clears the highlight, which would
        // otherwise be recorded as one more, empty pick.
        if (!u.unlockInProgress) {
            unlockedAt = frame;
            break;
        }
        const std::string now = highlighted();
        // Only changes are recorded. A skin picked twice running would merge into one entry and
        // make the count fall short of 21.
        if (now != picks.back().second) picks.emplace_back(frame, now);
    }
    ASSERT_EQ(picks.size(), 21u);
    for (size_t i = 0; i < picks.size(); ++i) {
        EXPECT_EQ(picks[i].first, static_cast<int>(i) * kFramesPerStep) << i;
        EXPECT_FALSE(picks[i].second.empty()) << i;
        // Skins sold for a video must not be among the candidates.
        EXPECT_FALSE(button(picks[i].second).isRewardVideo) << picks[i].second;
        if (i > 0) {
            EXPECT_NE(picks[i].second, picks[i - 1].second) << i;
        }
    }
    // The last pick starts at frame 20 x 15 = 300 and stays lit for a full step, so the unlock
    // comes at frame 315, which is 5.25 seconds.
    EXPECT_EQ(unlockedAt, 21 * kFramesPerStep);
    EXPECT_TRUE(owns(picks.back().second));  // the last pick is the one bought
    EXPECT_EQ(body().selectedButton->skin.name, picks.back().second);
    EXPECT_EQ(highlighted(), "");
    EXPECT_EQ(storedGems(), 750);
}

// The gems are checked again when the roulette ends. Of 300, blue takes 250 by hand, and the 50
// left no longer cover the unlock price of 250.
TEST_F(ShopTest, GemsSpentWhileTheRouletteRollsEndItWithoutAPurchase) {
    bootWith(300);
    openShop();
    UnlockButtonController& u = unlock(body());
    u.OnUserPressedButton();
    ASSERT_TRUE(u.unlockInProgress);
    seconds(1);
    // The cheapest skin, a candidate, bought straight from its button.
    button("skinBody-blue").OnUserPressedButton();
    ASSERT_EQ(storedGems(), 50);
    // Drops the pulses so far, so that the Failure found below belongs to the end of the roulette.
    haptics();
    // With the second already gone this makes six, past the end at 5.25.
    seconds(5);
    EXPECT_FALSE(u.unlockInProgress);
    EXPECT_EQ(storedGems(), 50);
    EXPECT_EQ(store.getInt("Body_currentUnlockIndex", 0), 0);
    int owned = 0;
    body().forEachButton([&](const ShopButtonController& b) { owned += !b.isLocked; });
    EXPECT_EQ(owned, 2);  // the default and the one bought by hand
    const std::vector<std::string> pulses = haptics();
    ASSERT_FALSE(pulses.empty());
    EXPECT_EQ(pulses.back(), "Failure");
    // And the button works again.
    store.setInt("GemCount", 1000);
    gm().UpdateGemCount(1000);
    u.OnUserPressedButton();
    seconds(6);
    // The failed roulette left the index at 0, so the price is still 250.
    EXPECT_EQ(storedGems(), 750);
}

TEST_F(ShopTest, WithOnlyVideoSkinsLockedTheUnlockButtonDeclines) {
    // All nine Body gem skins are owned; gold and chrome, the ones still locked, are sold for
    // videos.
    bootWith(5000, ShopTest::bodyGemSkinsBut({}));
    openShop();
    UnlockButtonController& u = unlock(body());
    EXPECT_FALSE(u.enabled);
    haptics();
    // The handler is called directly although the button is disabled, and has to refuse by itself.
    u.OnUserPressedButton();
    EXPECT_FALSE(u.unlockInProgress);
    EXPECT_EQ(haptics(), std::vector<std::string>{"Failure"});
    seconds(6);
    EXPECT_EQ(storedGems(), 5000);
    EXPECT_FALSE(owns("skinBody-gold"));
    EXPECT_FALSE(owns("skinBody-chrome"));
}

// With 250 or 299 gems the cheapest skin in reach costs 250, so the offer is 125. Once blue is
// owned the next costs 300, giving 150, and owning green as well leaves another at that price.
// With no gems nothing is affordable and the offer is 400.
TEST_F(ShopTest, TheVideoOfferPaysHalfTheCheapestAffordableSkinOrFourHundred) {
    struct Case {
        int gems;
        std::vector<std::string> owned;
        int offer;
    };
    for (const Case& c :
         {Case{0, {}, 400}, Case{250, {}, 125}, Case{299, {}, 125},
          Case{300, {"skinBody-blue"}, 150}, Case{300, {"skinBody-blue", "skinBody-green"}, 150}}) {
        // Called by hand to end the round before. It also runs in the first round, and GoogleTest
        // calls it once more after the test, so it has to bear both.
        TearDown();
        // A new store, or the skins owned in one case would carry over into the next.
        store = eng::KeyValueStore();
        bootWith(c.gems, c.owned);
        openShop();
        EXPECT_EQ(shop().purchaseRVButton->currentPurchaseCount, c.offer) << c.gems;
    }
}

class ShopVideo : public ShopTest, public testing::WithParamInterface<platform::RewardedMode> {
  protected:
    // Boots with no gems, so that any gems found later must have come from a video. The network's
    // behaviour can be set only after the boot, through the running services, and before a video
    // is asked for.
    void SetUp() override {
        bootWith(0);
        platform::AdBehaviour b;
        b.rewarded = GetParam();
        b.length = 0.5;
        services->simulatedAds().setBehaviour(b);
        openShop();
    }
    bool paid() const { return GetParam() == platform::RewardedMode::Complete; }
    // Drains the event log while counting, so a test should call it once, after the videos are
    // over. Events without a name read as empty and are not counted.
    int videosShown() {
        int shown = 0;
        for (const auto& e : services->events().drain())
            shown += e.value("event", "") == "showRewarded";
        return shown;
    }
    // Whatever the network did, the game runs again and the shop can be used and closed.
    void expectTheShopUsable() {
        EXPECT_EQ(engine->world().clock().timeScale(), 1);
        EXPECT_EQ(gm().ads.rewardedVideoType, "");
        EXPECT_FALSE(gm().ads.watchRVButtonInProgress);
        EXPECT_FALSE(shop().awaitingVideoAnswer);
        EXPECT_EQ(gm().state, GameManager::GameState::InShopUI);
        EXPECT_TRUE(shop().isOpen());
        // Closes the shop as the last check, so nothing that needs it open can follow a call to
        // this helper.
        shop().OnUserPressedCloseButton();
        EXPECT_EQ(gm().state, GameManager::GameState::WaitingForStart);
    }
};

TEST_P(ShopVideo, AVideoSkinIsOwnedOnlyWhenTheVideoPaid) {
    button("skinBody-gold").OnUserPressedButton();
    EXPECT_TRUE(shop().awaitingVideoAnswer);
    button("skinBody-gold").OnUserPressedButton();  // a second tap asks for no second video
    // Well past the half second a video lasts, so the answer has arrived whichever way it ended.
    seconds(4);
    EXPECT_EQ(videosShown(), 1);
    EXPECT_EQ(owns("skinBody-gold"), paid());
    // Without payment the first-start skin stays selected.
    EXPECT_EQ(body().selectedButton->skin.name, paid() ? "skinBody-gold" : "skinBody-orange");
    EXPECT_EQ(storedGems(), 0);
    // A skin won by video does not move the price of the unlock button.
    EXPECT_EQ(store.getInt("Body_currentUnlockIndex", 0), 0);
    expectTheShopUsable();
}

TEST_P(ShopVideo, TheGemOfferPaysOnlyWhenTheVideoPaid) {
    shop().purchaseRVButton->OnUserPressedButton();
    EXPECT_TRUE(shop().awaitingVideoAnswer);
    shop().purchaseRVButton->OnUserPressedButton();
    seconds(4);
    EXPECT_EQ(videosShown(), 1);
    // Starting from 0 gems nothing is affordable, so the offer stands at its fallback of 400.
    EXPECT_EQ(storedGems(), paid() ? 400 : 0);
    EXPECT_EQ(gm().wallet.currentGemCount, paid() ? 400 : 0);
    EXPECT_EQ(shop().gemCountText->text, paid() ? "400" : "0");
    expectTheShopUsable();
}

INSTANTIATE_TEST_SUITE_P(Networks, ShopVideo, videoEndings(), videoEndingName);

}  // namespace

namespace {

TEST_F(ShopTest, ABoughtSkinIsWornByTheRunnerAndTheFigureOnTheStand) {
    bootWith(1000);
    openShop();
    PlayerController& runner = *gm().cast.player.get();
    PlayerController& figure = *gm().cast.shopDemoPlayer.get();
    // Checks that both figures start in the first-start skin, so the later match with blue shows a
    // real change.
    for (PlayerController* p : {&runner, &figure}) {
        ASSERT_TRUE(p->currentBodySkin.has_value());
        EXPECT_EQ(p->currentBodySkin->name, "skinBody-orange");
    }
    // The hat is bought first and the body skin second, so the checks below also show that a new
    // body skin leaves the hat on.
    button("skinHead-Crown").OnUserPressedButton();
    button("skinBody-blue").OnUserPressedButton();
    for (PlayerController* p : {&runner, &figure}) {
        ASSERT_TRUE(p->currentWearableSkin.has_value());
        EXPECT_EQ(p->currentWearableSkin->name, "skinHead-Crown");
        EXPECT_EQ(p->currentBodySkin->name, "skinBody-blue");
        EXPECT_TRUE(p->currentHeadMountedSkin);  // the crown sits on the head
    }
    // Back to the bare head: the hat comes off.
    button("skinHead-None").OnUserPressedButton();
    for (PlayerController* p : {&runner, &figure})
        EXPECT_FALSE(p->currentHeadMountedSkin);
}

TEST_F(ShopTest, EveryHeadSkinButTheBareHeadWearsItsHat) {
    bootWith(0);
    head().forEachButton([](const ShopButtonController& b) {
        // Holds in both directions: a hat skin whose template was not found fails, and so does a
        // bare head that carries one.
        EXPECT_EQ(static_cast<bool>(b.skin.headPrefab), b.skin.name != "skinHead-None")
            << b.skin.name;
    });
}

}  // namespace
