// When interstitials may show, what the timed ones wait for, and how the game goes on
// when the network lets an interstitial down.
#include "game_fixture.hpp"
#include "platform/simulated_ad_network.hpp"
#include "services/ads_controller.hpp"

namespace {

using GameState = GameManager::GameState;
using platform::InterstitialMode;

class InterstitialRules : public GameTest {
  protected:
    // A fresh game whose ad network behaves as asked from its first request on.
    void bootWith(platform::AdBehaviour ads) {
        app.reset();
        services.reset();
        engine.reset();
        platform::LocalServiceSettings settings;
        settings.ads = ads;
        boot(nlohmann::json::object(), settings);
        for (int i = 0; i < 900 && gm().state != GameState::WaitingForStart; ++i)
            frames(1);
        ASSERT_EQ(gm().state, GameState::WaitingForStart);
    }
    float timeScale() { return engine->world().clock().timeScale(); }
    float sceneClock() { return static_cast<float>(engine->world().clock().sceneTime()); }
    float realClock() { return static_cast<float>(engine->world().clock().realTime()); }
    // Arms the start screen's no-touch interstitial to show on the next frame.
    void noTouchAdDue() {
        gm().ads.enableNoTouchInterstitial = true;
        gm().ads.noTouchInterstitialTimerStartTime =
            realClock() - gm().ads.noTouchInterstitialTimer;
    }
    AdsController& adsController() { return *gm().ads.controller; }
};

TEST_F(InterstitialRules, APaidVideoHoldsOffInterstitialsForTwentySecondsOfPlay) {
    struct Case {
        const char* name;
        platform::RewardedMode video;
        bool disableCoolDown;
        double wait;
        bool allowed;
    };
    using platform::RewardedMode;
    for (Case c : {Case{"paid, 19 s later", RewardedMode::Complete, false, 19, false},
                   Case{"paid, 21 s later", RewardedMode::Complete, false, 21, true},
                   Case{"not paid", RewardedMode::CloseEarly, false, 0, true},
                   Case{"paid, cool-down off", RewardedMode::Complete, true, 0, true}}) {
        SCOPED_TRACE(c.name);
        platform::AdBehaviour b;
        b.rewarded = c.video;
        b.length = 0.2;
        bootWith(b);
        gm().ads.disableRVCoolDownTimer = c.disableCoolDown;
        gm().ads.lastInterstitialAdTime = sceneClock() - 100;
        // A kiosk video: its answer changes nothing else on the start screen.
        gm().ShowRewardedVideo("MetaGetWider_125");
        for (int i = 0; i < 600 && gm().ads.watchRVButtonInProgress; ++i)
            frames(1);
        ASSERT_FALSE(gm().ads.watchRVButtonInProgress);
        EXPECT_EQ(timeScale(), 1);
        seconds(c.wait);
        EXPECT_EQ(gm().InterstitialAllowedNow(), c.allowed);
    }
}

TEST_F(InterstitialRules, AnInterstitialTheNetworkLetsDownStillLeadsOnOnce) {
    struct Case {
        const char* name;
        InterstitialMode mode;
        bool loseClose;
        bool autoClose;
        double leadsOnWithin;
    };
    // The give-up waits a minute from the show call.
    for (Case c :
         {Case{"plays and closes", InterstitialMode::Complete, false, true, 3},
          Case{"fails to show", InterstitialMode::Fail, false, true, 1},
          Case{"none loaded", InterstitialMode::NoFill, false, true, 0.1},
          Case{"close never reported", InterstitialMode::Complete, true, true, 61},
          Case{"close button never pressed", InterstitialMode::Complete, false, false, 61}}) {
        SCOPED_TRACE(c.name);
        platform::AdBehaviour b;
        b.interstitial = c.mode;
        b.loseCloseEvent = c.loseClose;
        b.autoClose = c.autoClose;
        b.length = 1;
        bootWith(b);
        noTouchAdDue();
        frames(1);
        gm().ads.enableNoTouchInterstitial = false;  // one ad is enough
        ASSERT_TRUE(gm().ads.currentlyShowingNoTouchAd || c.mode == InterstitialMode::NoFill);
        if (c.leadsOnWithin > 30) {
            seconds(30);
            EXPECT_TRUE(gm().ads.currentlyShowingNoTouchAd) << "gave up too early";
            EXPECT_EQ(timeScale(), 0);
        }
        for (int i = 0; i < 60 * 70 && adsController().isInterstitialInFlight(); ++i)
            frames(1);
        EXPECT_LE(realClock() - gm().ads.noTouchInterstitialTimerStartTime, 0.1);
        EXPECT_FALSE(gm().ads.currentlyShowingNoTouchAd);
        EXPECT_EQ(timeScale(), 1);
        EXPECT_EQ(gm().state, GameState::WaitingForStart);
        // The viewer closes the forgotten ad at last: nothing is completed twice.
        const float stamped = gm().ads.lastInterstitialAdTime;
        seconds(2);
        services->simulatedAds().closeAd();
        seconds(1);
        EXPECT_EQ(gm().ads.lastInterstitialAdTime, stamped);
        EXPECT_EQ(gm().state, GameState::WaitingForStart);
    }
}

TEST_F(InterstitialRules, TheNoTouchInterstitialWaitsSevenRealSecondsOnTheStartScreen) {
    bootWith({});
    gm().ads.enableNoTouchInterstitial = true;
    gm().ads.noTouchInterstitialTimerStartTime = realClock();
    seconds(6.9);
    EXPECT_FALSE(gm().ads.currentlyShowingNoTouchAd);
    seconds(0.2);
    ASSERT_TRUE(gm().ads.currentlyShowingNoTouchAd);
    EXPECT_EQ(timeScale(), 0);
    for (int i = 0; i < 600 && gm().ads.currentlyShowingNoTouchAd; ++i)
        frames(1);
    // The wait starts again from the close.
    seconds(6.8);
    EXPECT_FALSE(gm().ads.currentlyShowingNoTouchAd);
    // Once the run has started, it never shows.
    gm().OnPlayerTappedStart();
    seconds(1);
    EXPECT_FALSE(gm().ads.currentlyShowingNoTouchAd);
}

TEST_F(InterstitialRules, TheNoTouchInterstitialWaitsForARewardedVideoOnTheStartScreen) {
    platform::AdBehaviour b;
    b.rewarded = platform::RewardedMode::CloseEarly;
    b.autoClose = false;  // up until its close button is pressed
    bootWith(b);
    gm().ShowRewardedVideo("MetaGetWider_125");
    noTouchAdDue();
    seconds(10);
    EXPECT_FALSE(gm().ads.currentlyShowingNoTouchAd);
    EXPECT_EQ(timeScale(), 0);
    services->simulatedAds().closeAd();
    seconds(1.5);  // the not-rewarded answer comes a second after the close
    EXPECT_FALSE(gm().ads.watchRVButtonInProgress);
    EXPECT_EQ(timeScale(), 1);
    // Asked again two seconds on, it shows.
    seconds(2.1);
    EXPECT_TRUE(gm().ads.currentlyShowingNoTouchAd);
}

TEST_F(InterstitialRules, TheMidLevelInterstitialComesAfterItsTimeFromTheRightLevelOn) {
    struct Case {
        const char* name;
        int firstLevel;  // mid-level ads start from this user-facing level
        bool prevented;  // a bonus level, or the end sequence
        bool shows;
    };
    for (Case c : {Case{"from level 1", 1, false, true}, Case{"from level 2", 2, false, false},
                   Case{"held back", 1, true, false}}) {
        SCOPED_TRACE(c.name);
        bootWith({});
        gm().ads.enableMidLevelAds = true;
        gm().ads.midLevelAdTimerDuration = 3;
        gm().ads.preventMidLevelAdsBeforeLevel = c.firstLevel;
        ASSERT_EQ(gm().catalogue.currentUserFacingLevelNumber, 1);
        gm().OnPlayerTappedStart();
        gm().ads.temporarilyPreventMidLevelAds = c.prevented;
        seconds(2.9);
        EXPECT_FALSE(gm().ads.currentlyShowingMidLevelAd);
        seconds(0.2);
        EXPECT_EQ(gm().ads.currentlyShowingMidLevelAd, c.shows);
        EXPECT_EQ(timeScale(), c.shows ? 0 : 1);
        if (!c.shows) continue;
        // After it the level plays on and the timer starts again.
        for (int i = 0; i < 600 && gm().ads.currentlyShowingMidLevelAd; ++i)
            frames(1);
        EXPECT_EQ(timeScale(), 1);
        EXPECT_EQ(gm().state, GameState::InPlay);
        EXPECT_NEAR(gm().levelStartTime, sceneClock(), 0.1);
    }
}

}  // namespace
