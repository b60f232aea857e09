// The start screen's upgrade buttons: prices, the badge a button shows, buying with gems
// or a video, and what the runner starts the level with.
#include <climits>
#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "platform/simulated_ad_network.hpp"
#include "shop_fixture.hpp"

namespace {

using Type = UpgradeButtonController::UpgradeType;

// With nothing stored, or the starting cost itself stored, the next price is the starting cost
// plus 10: 50 gives 60. A higher stored price grows by a tenth: 66 becomes 72.6 and is rounded to
// 73, 73 becomes 80.3 and is rounded to 80. Results beyond int stop at INT_MAX instead of wrapping
// to a negative price.
TEST(UpgradePrice, StartsAtTheStartingCostThenAddsTenThenATenthRoundedHalfToEven) {
    struct Case {
        int startingCost, storedCost, next;
    };
    for (Case c :
         {Case{50, 0, 60}, Case{50, 50, 60}, Case{50, 60, 66}, Case{50, 66, 73}, Case{50, 73, 80},
          Case{100, 0, 110}, Case{100, 110, 121}, Case{1, 5, 6},  // 5.5 goes up to the even 6
          Case{1, 15, 16},                                        // 16.5 goes down to the even 16
          Case{1, 25, 28},                                        // 27.5 goes up to the even 28
          Case{1, INT_MAX, INT_MAX}, Case{INT_MAX, 0, INT_MAX}})
        EXPECT_EQ(UpgradeButtonController::NextCost(c.startingCost, c.storedCost), c.next)
            << c.startingCost << " after " << c.storedCost;
}

class Upgrades : public ShopTest {
  protected:
    // The enum value is the index, so the button list must stay in the enum's order. iconImages is
    // read the same way below.
    UpgradeButtonController& upgrade(Type type) {
        return *gm().upgradeButtons[static_cast<size_t>(type)].get();
    }
    static bool shown(const eng::Ref<eng::Node>& n) { return n.get() && n->activeSelf(); }
    void noVideos() {
        platform::AdBehaviour b;
        b.rewarded = platform::RewardedMode::NoFill;
        services->simulatedAds().setBehaviour(b);
        frames(5);
        // The buttons pick their badge on a refresh, so one is asked for once the frames above
        // have let the change through.
        gm().RefreshUpgradeButtons();
    }
    void videosThat(platform::RewardedMode mode) {
        platform::AdBehaviour b;
        b.rewarded = mode;
        b.length = 0.5;
        services->simulatedAds().setBehaviour(b);
    }
};

TEST_F(Upgrades, AFreshInstallShowsLevelOneAndTheStartingCostOnEveryButton) {
    bootWith(0);
    ASSERT_EQ(gm().upgradeButtons.size(), 3u);
    for (Type type : {Type::Speed, Type::Taller, Type::Wider}) {
        UpgradeButtonController& b = upgrade(type);
        EXPECT_EQ(b.upgradeType, type);
        EXPECT_EQ(b.currentLevel, 1);
        EXPECT_EQ(b.currentCost, 50);
        EXPECT_EQ(b.levelText->text, "关卡 1");
        EXPECT_EQ(b.costText->text, "50");
        for (int i = 0; i < 3; ++i)  // only the button's own icon
            EXPECT_EQ(b.iconImages[i]->node().activeSelf(), i == static_cast<int>(type));
    }
    EXPECT_EQ(gm().cast.player->currentHeight, 0);
    EXPECT_FLOAT_EQ(gm().cast.player->currentWidth, 0.15f);
    EXPECT_EQ(gm().cast.player->currentSpeedUpgrade, 0);
}

TEST_F(Upgrades, TooFewGemsShowTheVideoBadgeWhenAVideoIsLoadedAndGreyThePriceWhenNot) {
    // 40 gems are short of the price of 50, so a button can sell only for a video, and with no
    // video not at all.
    bootWith(40);
    UpgradeButtonController& b = upgrade(Type::Speed);
    EXPECT_TRUE(shown(b.rvOverlay));
    EXPECT_FALSE(shown(b.gemOverlay));
    EXPECT_TRUE(b.buttonEnabled);

    noVideos();
    EXPECT_FALSE(shown(b.rvOverlay));
    EXPECT_TRUE(shown(b.gemOverlay));
    EXPECT_FALSE(b.buttonEnabled);
    EXPECT_EQ(b.costText->color, b.costTextDisabled);
    EXPECT_FLOAT_EQ(b.gemImage->color.a, 0.5f);
    b.OnPlayerPressedButton();  // a disabled button does nothing at all
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(store.getInt("upg_Speed_level", 0), 0);

    // This makes exactly 50, so having just the price is enough. Videos are still off, so it is
    // the gems that enable the button.
    gm().AddMoreGems(10);  // now it is affordable
    gm().RefreshUpgradeButtons();
    EXPECT_TRUE(b.buttonEnabled);
    EXPECT_EQ(b.costText->color, b.costTextEnabled);
    EXPECT_FLOAT_EQ(b.gemImage->color.a, 1);
}

TEST_F(Upgrades, TallerBoughtTwiceFromAHundredStoresLevelThreeAndPrice121AndGrowsTheRunner) {
    bootWith(500);
    UpgradeButtonController& taller = upgrade(Type::Taller);
    taller.startingCost = 100;
    taller.Refresh();
    taller.OnPlayerPressedButton();
    taller.OnPlayerPressedButton();
    EXPECT_EQ(store.getInt("upg_Taller_level", 0), 3);
    // The stored cost is the price of the next level, not the last one paid. The two presses take
    // 100 and then 110, and leave 121 for the third.
    EXPECT_EQ(store.getInt("upg_Taller_cost", 0), 121);
    EXPECT_EQ(storedGems(), 500 - 100 - 110);
    EXPECT_EQ(gm().wallet.currentGemCount, 290);
    EXPECT_EQ(taller.levelText->text, "关卡 3");
    EXPECT_EQ(taller.costText->text, "121");
    PlayerController& runner = *gm().cast.player.get();
    // Level three is two steps above the first, so the bonus is (level - 1) times the step.
    EXPECT_FLOAT_EQ(runner.currentHeight, 2 * runner.heightUpgradePerLevel);
    EXPECT_TRUE(runner.upgradeFx[1]->activeSelf());
    EXPECT_EQ(upgrade(Type::Wider).currentLevel, 1);  // the others are untouched
    EXPECT_EQ(store.getInt("upg_Wider_level", 0), 0);

    // The next level starts just as tall, and the speed and width bonuses follow their own.
    upgrade(Type::Speed).OnPlayerPressedButton();
    upgrade(Type::Wider).OnPlayerPressedButton();
    gm().LoadLevel();
    frames(2);
    EXPECT_FLOAT_EQ(runner.currentHeight, 2 * runner.heightUpgradePerLevel);
    EXPECT_FLOAT_EQ(runner.currentWidth, 0.15f + runner.widthUpgradePerLevel);
    EXPECT_FLOAT_EQ(runner.currentSpeedUpgrade, runner.speedUpgradePerLevel);
}

TEST_F(Upgrades, AGemPurchaseTheStoredWalletCannotCoverIsRefusedWithAFailureHaptic) {
    bootWith(60);
    haptics();
    gm().wallet.currentGemCount = 200;  // shown, but not yet committed (in a level)
    store.setInt("GemCount", 10);
    UpgradeButtonController& b = upgrade(Type::Speed);
    // The button goes by the shown 200 and offers the sale for gems. The purchase itself checks
    // the stored 10 against the price of 50 and refuses, leaving level, price and gems as they
    // were.
    b.Refresh();
    b.OnPlayerPressedButton();
    EXPECT_EQ(store.getInt("upg_Speed_level", 0), 0);
    EXPECT_EQ(store.getInt("upg_Speed_cost", -1), -1);
    EXPECT_EQ(storedGems(), 10);
    EXPECT_EQ(haptics(), std::vector<std::string>{"Failure"});
}

class UpgradeVideo : public Upgrades, public testing::WithParamInterface<platform::RewardedMode> {
  protected:
    bool paid() const { return GetParam() == platform::RewardedMode::Complete; }
};

TEST_P(UpgradeVideo, AVideoBuysTheLevelOnlyWhenItPaidAndAnswersOnce) {
    bootWith(20);
    videosThat(GetParam());
    UpgradeButtonController& wider = upgrade(Type::Wider);
    ASSERT_TRUE(shown(wider.rvOverlay));
    services->events().drain();
    wider.OnPlayerPressedButton();
    wider.OnPlayerPressedButton();  // a second tap while it plays asks for no second video
    // The video in progress belongs to the wider button, so another button's press must neither
    // start a second one nor take the reward.
    upgrade(Type::Speed).OnPlayerPressedButton();
    seconds(4);
    int videos = 0;
    for (const auto& e : services->events().drain())
        if (e.value("event", "") == "showRewarded") {
            ++videos;
            EXPECT_EQ(e.value("placement", ""), "Upgrade_Wider");
        }
    EXPECT_EQ(videos, 1);
    // An unpaid run writes neither key, so the defaults 1 and 0 come back. A paid one moves on to
    // the same price as a gem purchase: 50 + 10 = 60.
    EXPECT_EQ(store.getInt("upg_Wider_level", 1), paid() ? 2 : 1);
    EXPECT_EQ(store.getInt("upg_Wider_cost", 0), paid() ? 60 : 0);
    EXPECT_EQ(store.getInt("upg_Speed_level", 1), 1);
    EXPECT_EQ(storedGems(), 20);  // a video costs no gems
    EXPECT_FLOAT_EQ(gm().cast.player->currentWidth, paid() ? 0.155f : 0.15f);
    // However the video ends, the pending button, the in-progress flag and the clock must be back
    // to normal, so that play and later purchases can go on.
    EXPECT_EQ(gm().currentlyUpgradingButton.get(), nullptr);
    EXPECT_FALSE(gm().ads.watchRVButtonInProgress);
    EXPECT_EQ(engine->world().clock().timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Networks, UpgradeVideo, videoEndings(), videoEndingName);

TEST_F(Upgrades, ABoughtLevelAndItsPriceAreKeptWithTheGemsWhenTheGameIsKilled) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("bonerun-upgrades-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ".db");
    // A file left by an earlier run would bring its old purchase along.
    std::filesystem::remove(file);
    ASSERT_EQ(store.open(file.string()), eng::KeyValueStore::OpenOutcome::Opened);
    bootWith(80);
    upgrade(Type::Speed).OnPlayerPressedButton();

    TearDown();
    store.abandon();  // killed at once: no quit-time flush
    ASSERT_EQ(store.open(file.string()), eng::KeyValueStore::OpenOutcome::Opened);
    // Gems, level and price have to survive together: 80 - 50 leaves 30, and 30 gems without level
    // 2 would be a payment for nothing.
    EXPECT_EQ(store.getInt("GemCount", -1), 30);
    EXPECT_EQ(store.getInt("upg_Speed_level", 0), 2);
    EXPECT_EQ(store.getInt("upg_Speed_cost", 0), 60);
    bootToStart();
    EXPECT_EQ(upgrade(Type::Speed).currentLevel, 2);
    EXPECT_FLOAT_EQ(gm().cast.player->currentSpeedUpgrade, 0.02f);
    TearDown();
    // The store lets go of the file before it is deleted.
    store.open(eng::KeyValueStore::kInMemory);
    std::filesystem::remove(file);
}

TEST_F(Upgrades, ADamagedStoredLevelOrPriceReadsAsNeverBought) {
    store.setInt("upg_Taller_level", -4);
    store.setInt("upg_Wider_cost", -70);
    bootWith(0);
    // Each damaged key falls back by itself: the level to 1, the price to the starting cost. Taken
    // at face value, level -4 would make the runner five steps shorter.
    EXPECT_EQ(upgrade(Type::Taller).currentLevel, 1);
    EXPECT_EQ(upgrade(Type::Wider).currentCost, 50);
    EXPECT_EQ(gm().cast.player->currentHeight, 0);
}

TEST_F(Upgrades, AtTheTopLevelTheButtonSellsNothingMore) {
    store.setInt("upg_Speed_level", UpgradeButtonController::kMostLevel);
    store.setInt("upg_Speed_cost", 70);
    // 1000 gems cover the price of 70 many times over, so only the level can be what disables the
    // button.
    bootWith(1000);
    UpgradeButtonController& speed = upgrade(Type::Speed);
    EXPECT_FALSE(speed.buttonEnabled);
    EXPECT_EQ(speed.costText->color, speed.costTextDisabled);
    speed.OnPlayerPressedButton();
    EXPECT_EQ(storedGems(), 1000);
    EXPECT_EQ(store.getInt("upg_Speed_level", 0), UpgradeButtonController::kMostLevel);
}

}  // namespace
