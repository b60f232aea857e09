// The ad on screen: a full-screen overlay that takes every touch, closes by its button
// or by its time running out, and plays on real time while the game is frozen.
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "services_fixture.hpp"

using namespace platform;

namespace {

// Puts a clickable game button beneath the place where the ad appears, so a touch that leaks
// through the overlay shows up in gameClicks.
class AdOverlayTest : public ServicesTest {
  protected:
    SimulatedAdNetwork& ads = services.simulatedAds();
    RecordingAdListener listener;
    int gameClicks = 0;
    // The middle of a screen of 1080 by 1920, where the game button sits as well.
    const eng::Vec2 centre{540, 960};

    void SetUp() override {
        // A game button under the middle of the screen.
        eng::Node& canvas = world.createNode("mainCanvas");
        canvas.add<eng::Canvas>();
        eng::Node& button = world.createNode("startButton", &canvas);
        button.add<eng::UiRect>(eng::Vec2{0.5f, 0.5f}, eng::Vec2{400, 200});
        button.add<eng::Image>();
        button.add<eng::Button>().onClick([this] { ++gameClicks; });
        ads.setListener(&listener);
        frame();
        listener.journal.clear();
        clearLog();
    }
    // Starts from a fresh behaviour, so fields other than these two return to their defaults.
    void play(bool autoClose, double length) {
        AdBehaviour b;
        b.autoClose = autoClose;
        b.length = length;
        ads.setBehaviour(b);
    }
    // Press and release each get their own frame, so the interface sees the pointer go down and
    // then come up.
    void tap(eng::Vec2 at) {
        world.pointer().press(at);
        frame();
        world.pointer().release(at);
        frame();
    }
    // Taps where the button really is on screen, so whatever covered it would take the touch. A
    // failed ASSERT leaves this helper only; the calling test runs on.
    void pressClose() {
        eng::Node* close = engine.uiNames().find("adOverlay.closeButton");
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(engine.ui().isInteractable(*close));
        tap(*engine.ui().screenCenterOf(*close));
    }
};

}  // namespace

TEST_F(AdOverlayTest, TheAdCoversTheScreenAndTakesEveryTouch) {
    play(false, 1);
    ads.showRewarded("Revive");
    EXPECT_EQ(ads.overlay(), nullptr);  // the network answers on a later frame
    frame();
    eng::Node* overlay = ads.overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(engine.ui().isShown(*overlay));
    EXPECT_EQ(engine.uiNames().find("adOverlay"), overlay);
    eng::Label* caption = overlay->getInChildren<eng::Label>();
    ASSERT_NE(caption, nullptr);
    EXPECT_NE(caption->text.find("AD"), std::string::npos);
    EXPECT_NE(caption->text.find("Revive"), std::string::npos);

    // The middle and two opposite corners, one unit in from the edge: the overlay has to reach
    // right across the screen.
    for (eng::Vec2 at : {centre, eng::Vec2{1, 1}, eng::Vec2{1079, 1919}}) {
        eng::UiGraphic* hit = engine.ui().elementAt(at);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->node().isDescendantOf(*overlay)) << at.x << ", " << at.y;
    }
    tap(centre);
    EXPECT_EQ(gameClicks, 0);

    pressClose();
    frame();
    EXPECT_EQ(ads.overlay(), nullptr);
    EXPECT_FALSE(engine.uiNames().find("adOverlay")) << "destroyed with the ad";
    // The same tap now counts. This proves that the earlier zero came from the overlay and not
    // from a button that did not work.
    tap(centre);
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(AdOverlayTest, TheCloseButtonAfterTheEndPaysOut) {
    play(false, 1);
    ads.showRewarded("End_Level_Winnings");
    // The ad is 1 s long, so after 3 s it has ended. The reward is still missing from the journal,
    // because it is paid when the ad closes.
    runFor(3);
    EXPECT_EQ(listener.journal, (Names{"rewardedOpened", "rewardedStarted", "rewardedEnded"}));
    EXPECT_NE(ads.overlay(), nullptr) << "without auto-close it waits for the button";
    pressClose();
    frame();
    EXPECT_EQ(listener.journal, (Names{"rewardedOpened", "rewardedStarted", "rewardedEnded",
                                       "rewardedRewarded", "rewardedClosed"}));
    EXPECT_EQ(listener.lastPlacement, "End_Level_Winnings");
}

TEST_F(AdOverlayTest, TheCloseButtonBeforeTheEndClosesEarlyWithoutReward) {
    play(false, 5);
    ads.showRewarded("Revive");
    runFor(1);
    pressClose();
    // Runs past the 5 s the ad would have taken, so a late end or reward would be caught.
    runFor(6);
    EXPECT_EQ(listener.journal, (Names{"rewardedOpened", "rewardedStarted", "rewardedClosed"}));
    EXPECT_FALSE(ads.isShowingAd());
}

TEST_F(AdOverlayTest, AnInterstitialClosesItselfWhenItsTimeIsUpAndCountsTaps) {
    play(true, 2);
    ads.loadInterstitial();
    frame();
    ads.showInterstitial();
    frame();
    ASSERT_NE(ads.overlay(), nullptr);
    // The tap is reported as a click on the ad and does not close it. About 1.5 s in, the 2 s ad
    // is still up; another 0.6 s takes it past its end.
    tap(centre);  // on the ad itself
    runFor(1.5);
    EXPECT_NE(ads.overlay(), nullptr);
    runFor(0.6);
    EXPECT_EQ(ads.overlay(), nullptr);
    EXPECT_EQ(listener.journal,
              (Names{"interstitialReady", "interstitialOpened", "interstitialShowSucceeded",
                     "interstitialClicked", "interstitialClosed"}));
    EXPECT_EQ(gameClicks, 0);
}

TEST_F(AdOverlayTest, AdsPlayOnRealTimeWhileTheGameIsFrozen) {
    // Stops scene time altogether. An ad timed by the scene clock would then neither open nor end.
    world.clock().setTimeScale(0);
    const double sceneTime = world.clock().sceneTime();
    AdBehaviour b;
    b.latency = 0.25;
    b.length = 1;
    ads.setBehaviour(b);
    const double start = realTime();
    ads.showRewarded("Revive");
    std::vector<double> at;  // real seconds after the call of each event
    size_t seen = 0;
    for (int i = 0; i < 120; ++i) {
        frame();
        // Stamps each new journal entry with the time of the frame that brought it, so at and the
        // journal share their indexes.
        for (; seen < listener.journal.size(); ++seen)
            at.push_back(realTime() - start);
    }
    EXPECT_EQ(listener.journal, (Names{"rewardedOpened", "rewardedStarted", "rewardedEnded",
                                       "rewardedRewarded", "rewardedClosed"}));
    // Guards the indexing below. Entry 0 is the opening, due after the latency of 0.25, and entry
    // 2 the end, due 1 s later at 1.25.
    ASSERT_EQ(at.size(), 5u);
    EXPECT_NEAR(at[0], 0.25, 1.0 / 60);
    EXPECT_NEAR(at[2], 1.25, 1.0 / 60);
    EXPECT_EQ(world.clock().sceneTime(), sceneTime);
}

// Builds its own engine in place of the fixture's, so that the services can be destroyed while the
// engine keeps running. The inner braces mark their lifetime.
TEST(AdOverlayLifetime, ServicesGoingAwayTakeTheirOverlayWithThem) {
    // Declared before the engine that is given it, so it is destroyed after the engine.
    eng::KeyValueStore store;
    eng::Engine engine(store, {});
    {
        LocalServices services(engine);
        AdBehaviour b;
        b.autoClose = false;
        services.simulatedAds().setBehaviour(b);
        services.simulatedAds().showRewarded("Revive");
        engine.frame(1.0 / 60);
        // Called after the engine's frame, so the services get the real time that frame has
        // reached.
        services.update(engine.world().clock().realTime());
        ASSERT_NE(services.simulatedAds().overlay(), nullptr);
    }
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.uiNames().find("adOverlay"), nullptr);
    // Where the close button was, a tap now finds nothing to call.
    engine.world().pointer().press({1000, 1850});
    engine.frame(1.0 / 60);
    engine.world().pointer().release({1000, 1850});
    engine.frame(1.0 / 60);
    // Nothing is left in the middle of the screen to take touches.
    EXPECT_EQ(engine.ui().elementAt({540, 960}), nullptr);
}
