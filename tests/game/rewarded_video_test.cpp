// The rewarded-video protocol through the simulated ad network: one answer per video,
// the game frozen while it plays and running again after the answer.
#include "game_fixture.hpp"
#include "platform/simulated_ad_network.hpp"

namespace {

using platform::RewardedMode;

class RewardedVideo : public GameTest {
  protected:
    void SetUp() override { bootToStart(); }
};

TEST_F(RewardedVideo, EachVideoGetsExactlyOneAnswerAndTheGameRunsAgain) {
    struct Case {
        const char* name;
        RewardedMode mode;
        bool rewardAfterClose;
        double rewardDelay;
        bool rewarded;
    };
    for (Case c : {Case{"watched", RewardedMode::Complete, false, 0, true},
                   Case{"reward after the close", RewardedMode::Complete, true, 0.5, true},
                   Case{"reward too late", RewardedMode::Complete, true, 1.5, false},
                   Case{"closed early", RewardedMode::CloseEarly, false, 0, false},
                   Case{"failed to show", RewardedMode::Fail, false, 0, false}}) {
        platform::AdBehaviour b;
        b.rewarded = c.mode;
        b.rewardAfterClose = c.rewardAfterClose;
        b.rewardDelayAfterClose = c.rewardDelay;
        b.length = 0.5;
        services->simulatedAds().setBehaviour(b);
        // "Revive" answers visibly: the revive panel when paid, a new level when not.
        gm().state = GameManager::GameState::Complete;
        gm().ShowRewardedVideo("Revive");
        EXPECT_EQ(engine->world().clock().timeScale(), 0) << c.name;
        seconds(4);
        EXPECT_EQ(engine->world().clock().timeScale(), 1) << c.name;
        EXPECT_EQ(gm().ui.panelRevive->activeSelf(), c.rewarded) << c.name;
        EXPECT_EQ(gm().ads.rewardedVideoType, "") << c.name;
        EXPECT_FALSE(gm().ads.watchRVButtonInProgress) << c.name;
        gm().LoadLevel();
        frames(2);
    }
}

TEST_F(RewardedVideo, APaidVideoHoldsOffTheNextInterstitial) {
    platform::AdBehaviour b;
    b.length = 0.2;
    services->simulatedAds().setBehaviour(b);
    seconds(25);  // long past the first interstitial gap
    ASSERT_TRUE(gm().InterstitialAllowedNow());
    gm().ShowRewardedVideo("Bonus_Level");
    seconds(2);
    EXPECT_FALSE(gm().InterstitialAllowedNow());
}

TEST(RewardedVideoNames, KioskPlacementsAreAnsweredAsTheKiosk) {
    EXPECT_EQ(GameManager::UpdatePlacementNameForKiosk("MetaGetWider_125"), "MetaKiosk");
    EXPECT_EQ(GameManager::UpdatePlacementNameForKiosk("MetaKeepSizeOnNextLevel"), "MetaKiosk");
    EXPECT_EQ(GameManager::UpdatePlacementNameForKiosk("Revive"), "Revive");
}

}  // namespace
