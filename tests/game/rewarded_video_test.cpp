// The rewarded-video protocol through the simulated ad network: one answer per video,
// the game frozen while it plays and running again after the answer.
#include "game_fixture.hpp"
#include "platform/simulated_ad_network.hpp"

namespace {

using platform::RewardedMode;

// Starts every test on the start screen with a booted game. The tests then script the simulated
// network through AdBehaviour and read the outcome from the game's ad state, clock and panels.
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
        // These two have defaults, so only the rows about a missing close need to spell them out.
        bool loseClose = false;
        bool autoClose = true;
    };
    // A reward 0.5 seconds after the close still counts and one after 1.5 seconds does not, so the
    // wait for a late reward ends between the two.
    for (Case c : {Case{"watched", RewardedMode::Complete, false, 0, true},
                   Case{"reward after the close", RewardedMode::Complete, true, 0.5, true},
                   Case{"reward too late", RewardedMode::Complete, true, 1.5, false},
                   Case{"closed early", RewardedMode::CloseEarly, false, 0, false},
                   Case{"failed to show", RewardedMode::Fail, false, 0, false},
                   // The network never says the video closed: the game gives up on it.
                   Case{"rewarded, close lost", RewardedMode::Complete, false, 0, true, true},
                   Case{"close lost", RewardedMode::CloseEarly, false, 0, false, true},
                   Case{"left open", RewardedMode::Complete, false, 0, false, false, false}}) {
        SCOPED_TRACE(c.name);
        platform::AdBehaviour b;
        b.rewarded = c.mode;
        b.rewardAfterClose = c.rewardAfterClose;
        b.rewardDelayAfterClose = c.rewardDelay;
        b.length = 0.5;
        b.loseCloseEvent = c.loseClose;
        b.autoClose = c.autoClose;
        services->simulatedAds().setBehaviour(b);
        // "Revive" answers visibly: the revive panel when paid, a new level when not.
        gm().state = GameManager::GameState::Complete;
        gm().ShowRewardedVideo("Revive");
        // Frozen as soon as the video is asked for, before any time has been stepped.
        EXPECT_EQ(engine->world().clock().timeScale(), 0);
        // With no close event the game must wait at first and give up later: still pending after
        // 30 seconds, answered by 91. The game clock stands at 0 all the while, so that wait
        // cannot be counted in scaled time.
        if (c.loseClose || !c.autoClose) {
            seconds(30);
            EXPECT_TRUE(gm().ads.watchRVButtonInProgress) << "gave up too early";
            EXPECT_EQ(engine->world().clock().timeScale(), 0);
            seconds(61);
        } else {
            // Covers the half-second video plus the latest reward in the table, 1.5 seconds after
            // the close.
            seconds(4);
        }
        EXPECT_EQ(engine->world().clock().timeScale(), 1);
        // The panel tells the two answers apart, so it has to match the row's rewarded flag; the
        // checks below hold for either answer.
        EXPECT_EQ(gm().ui.panelRevive->activeSelf(), c.rewarded);
        EXPECT_EQ(gm().ads.rewardedVideoType, "");
        EXPECT_FALSE(gm().ads.watchRVButtonInProgress);
        // A close that comes after all brings no second answer.
        services->simulatedAds().closeAd();
        seconds(2);
        EXPECT_EQ(gm().ui.panelRevive->activeSelf(), c.rewarded);
        // Leaves the revive panel and the finished state behind, so the next row does not start
        // from this one's result.
        gm().LoadLevel();
        frames(2);
    }
}

TEST_F(RewardedVideo, EveryPlacementIsAnsweredAndTheButtonsFreed) {
    for (const char* placement :
         {"End_Level_Winnings", "Skip_Level",        "Revive",
          "Bonus_Level",        "Upgrade_Speed",     "Upgrade_Taller",
          "Upgrade_Wider",      "Shop_Skin",         "Shop_Money",
          "Unlock_Gift",        "Accelerate_Prize",  "MetaBuildBuilding",
          "MetaFinishBuilding", "MetaSizeUp_100",    "MetaSizeUp_150",
          "MetaSizeUp_200",     "MetaSizeUp_250",    "MetaGetTaller_100",
          "MetaGetTaller_125",  "MetaGetTaller_150", "MetaGetWider_100",
          "MetaGetWider_125",   "MetaGetWider_150",  "MetaKeepSizeOnNextLevel"}) {
        SCOPED_TRACE(placement);
        // Both answers are tried for each placement, since a branch that forgets to clean up could
        // sit on either side.
        for (bool rewarded : {false, true}) {
            // Sets up by hand the state of a video in progress, then delivers the answer directly,
            // so no ad network takes part. The scale of 0 is there to show that the answer sets
            // the clock going again.
            gm().ads.watchRVButtonInProgress = true;
            gm().ads.rewardedVideoType = placement;
            engine->world().clock().setTimeScale(0);
            gm().RewardVideoFinalResponseEvent(rewarded);
            EXPECT_FALSE(gm().ads.watchRVButtonInProgress) << rewarded;
            EXPECT_EQ(gm().ads.rewardedVideoType, "") << rewarded;
            EXPECT_EQ(engine->world().clock().timeScale(), 1) << rewarded;
            frames(2);
        }
    }
}

TEST_F(RewardedVideo, ATapForASecondVideoWhileOneIsComingIsIgnored) {
    platform::AdBehaviour b;
    b.latency = 1;  // the offer's button stays in reach until the video is up
    b.length = 0.5;
    services->simulatedAds().setBehaviour(b);
    // Drops events from the boot, so that only requests made from here on are counted.
    services->events().drain();
    gm().state = GameManager::GameState::Complete;
    gm().ShowRewardedVideo("Revive");
    // Still well inside the one second of latency, so the second request arrives before the first
    // video is up.
    frames(10);
    gm().ShowRewardedVideo("Skip_Level");
    EXPECT_EQ(gm().ads.rewardedVideoType, "Revive");
    seconds(4);
    EXPECT_TRUE(gm().ui.panelRevive->activeSelf());
    EXPECT_FALSE(gm().ads.watchRVButtonInProgress);
    EXPECT_EQ(engine->world().clock().timeScale(), 1);
    int shows = 0;
    // The comparison adds 1 for a match and 0 otherwise; the ignored tap must not have reached the
    // network.
    for (const auto& e : services->events().drain())
        shows += e["event"] == "showRewarded";
    EXPECT_EQ(shows, 1);
}

TEST_F(RewardedVideo, APaidVideoHoldsOffTheNextInterstitial) {
    platform::AdBehaviour b;
    b.length = 0.2;
    services->simulatedAds().setBehaviour(b);
    seconds(25);  // long past the first interstitial gap
    // Makes sure an interstitial was allowed just before, so the refusal below can be put down to
    // the paid video.
    ASSERT_TRUE(gm().InterstitialAllowedNow());
    gm().ShowRewardedVideo("Bonus_Level");
    seconds(2);
    EXPECT_FALSE(gm().InterstitialAllowedNow());
}

// A plain TEST without the fixture, because the mapping is a static function and needs no booted
// game. Kiosk names share one answer and others come back unchanged.
TEST(RewardedVideoNames, KioskPlacementsAreAnsweredAsTheKiosk) {
    EXPECT_EQ(GameManager::UpdatePlacementNameForKiosk("MetaGetWider_125"), "MetaKiosk");
    EXPECT_EQ(GameManager::UpdatePlacementNameForKiosk("MetaKeepSizeOnNextLevel"), "MetaKiosk");
    EXPECT_EQ(GameManager::UpdatePlacementNameForKiosk("Revive"), "Revive");
}

}  // namespace
