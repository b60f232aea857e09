// How a level ends: the publisher's answer opens the panels, the offers on them (revive,
// skip, bonus level) and the routes on to the next level, with what is stored on the way.
#include <string>

#include "end_sequence/mini_game_controller.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game_fixture.hpp"
#include "platform/simulated_ad_network.hpp"
#include "player/dropped_head_controller.hpp"
#include "player/player_controller.hpp"
#include "ui/rv_decline_button_controller.hpp"

namespace {

using GameState = GameManager::GameState;
using LevelType = GameManager::LevelType;
using platform::RewardedMode;

// Overlapping matches count too, because each search resumes one character after the last hit:
// "aa" is found twice in "aaa".
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Puts each test in play at position 1 of a level set whose position 2 is a bonus level. The
// stored counter can then be followed by hand: 1 at the start, 2 once the level is won or skipped,
// 3 once the bonus has been passed over as well.
class Outcome : public GameTest {
  protected:
    void SetUp() override {
        // Some tests count messages in the debug text. Without the label debugText() returns an
        // empty string, and those counts would be 0.
        bootToStart({{"GameManager", {{"enableDebugText", true}}}});
        // The next position of the set is a bonus level.
        LevelCatalogue::LevelSet set;
        // The new set replaces the whole list of sets, and the level is loaded again afterwards so
        // that the game stands in this set before the run starts.
        set.specialLevels = {{2, LevelType::GemCollect}};
        gm().catalogue.levelSets = {set};
        gm().LoadLevel();
        frames(2);
        ASSERT_TRUE(gm().IsNextLevelBonusLevel());
        start();
    }
    // Needs a loaded level that waits for its start, so tests that call LoadLevel() themselves
    // step two frames before coming here. A failed ASSERT leaves only this helper, and the calling
    // test carries on.
    void start() {
        gm().OnPlayerTappedStart();
        frames(5);
        ASSERT_EQ(gm().state, GameState::InPlay);
    }
    PlayerController& player() { return *gm().cast.player; }
    platform::PublisherSettings& publisher() { return services->localPublisher().settings(); }
    // Replaces the network's whole behaviour: settings not named here, the interstitial mode among
    // them, go back to the defaults of AdBehaviour.
    void rewarded(RewardedMode mode) {
        platform::AdBehaviour b;
        b.rewarded = mode;
        b.length = 0.3;
        services->simulatedAds().setBehaviour(b);
    }
    // Out of width on the track; the loss goes out a second later.
    void die() {
        // The wait covers the one-second delay with 0.2 s to spare, so on return the loss has been
        // reported, though the publisher may not have answered yet.
        player().ChangeWidth(0);
        seconds(1.2);
    }
    // A counter that was never stored also reads as 1, so expecting 1 means "not advanced" rather
    // than "written".
    int savedCounter() { return store.getInt("LevelSequenceCounter", 1); }
    // A null node counts as not shown, and an active node under an inactive parent does too.
    // EXPECT_FALSE(shown(...)) therefore also passes when the node does not exist.
    bool shown(const eng::Ref<eng::Node>& node) { return node && node->activeInHierarchy(); }
    std::string debugText() { return gm().dev.debugText ? gm().dev.debugText->text : ""; }
    eng::Label& declineText(const eng::Ref<RvDeclineButtonController>& button) {
        return *button->text;
    }
};

TEST_F(Outcome, TheFailPanelWaitsForThePublishersAnswerAndNothingIsStored) {
    // The loss goes out about 1 s after the death and the answer comes 1 s later. At 1.2 s, when
    // die() returns, the panel must still be closed; at 2.7 s it must be open.
    publisher().levelAnswerLatency = 1;
    die();
    EXPECT_TRUE(player().isDead);
    EXPECT_FALSE(shown(gm().ui.panelFail));
    EXPECT_EQ(gm().state, GameState::InPlay);
    seconds(1.5);
    EXPECT_TRUE(shown(gm().ui.panelFail));
    EXPECT_EQ(gm().state, GameState::Complete);
    EXPECT_EQ(savedCounter(), 1);
}

TEST_F(Outcome, APublisherThatNeverAnswersShowsNoPanel) {
    // The level becomes Complete through the answer, not through the death, so without one the
    // state stays InPlay.
    publisher().levelAnswer = platform::LevelAnswer::Never;
    die();
    seconds(5);
    EXPECT_FALSE(shown(gm().ui.panelFail));
    EXPECT_EQ(gm().state, GameState::InPlay);
}

TEST_F(Outcome, AWinReportedTwiceOrAnsweredTwiceAdvancesOnce) {
    publisher().levelAnswer = platform::LevelAnswer::Twice;
    gm().OnPlayerWon();
    gm().OnPlayerWon();
    seconds(1);
    EXPECT_EQ(gm().state, GameState::Complete);
    EXPECT_EQ(savedCounter(), 2);
    // One message for each kind of repeat: the second OnPlayerWon() is dropped before it is
    // reported, which leaves one report with two answers, and the second of those is dropped. The
    // counter goes from 1 to 2 just once.
    EXPECT_EQ(occurrences(debugText(), "OnPlayerWon ignored"), 1);
    EXPECT_EQ(occurrences(debugText(), "publisher answer ignored"), 1);
    // A loss after the win is not reported either.
    gm().OnPlayerDied(PlayerController::PlayerDiedReason::MinimumWidthReached);
    EXPECT_FALSE(shown(gm().ui.panelFail));
}

TEST_F(Outcome, GemsOfALostLevelAreGoneAtTheNextLoadAndThoseOfAWonLevelAreKept) {
    // The lost round has to come first. It leaves the wallet at 0, so the won round also counts 3
    // after its three gems; the other way round the second count would start from the 3 that were
    // kept.
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        for (int i = 0; i < 3; ++i)
            gm().OnGemHit(player().node().position());
        EXPECT_EQ(gm().wallet.currentGemCount, 3);
        player().ChangeSpeed(0);  // no more gems on the way
        if (won)
            gm().OnPlayerWon();
        else
            die();
        seconds(0.5);
        ASSERT_EQ(gm().state, GameState::Complete);
        gm().LoadLevel();
        EXPECT_EQ(gm().wallet.currentGemCount, won ? 3 : 0);
        EXPECT_EQ(store.getInt("GemCount", 0), won ? 3 : 0);
        frames(2);
        start();
    }
}

TEST_F(Outcome, ThePanelsBackgroundFadesInToHalfOpacity) {
    die();
    // The loss went out about half a second before this check, so the fade must still be under way
    // here and finished a second later.
    seconds(0.3);
    eng::Image& background = *gm().ui.panelFail->get<eng::Image>();
    EXPECT_LT(background.alpha(), 0.4f);
    seconds(1);
    EXPECT_FLOAT_EQ(background.alpha(), gm().ui.panelBackgroundOpacity);
}

TEST_F(Outcome, WithAVideoTheFailPanelOffersReviveAndSkipAndWithoutOnlyTheWayOn) {
    for (bool video : {true, false}) {
        SCOPED_TRACE(video ? "video" : "no video");
        // Set before the loss, since the panel's offers depend on whether a video is available.
        rewarded(video ? RewardedMode::Complete : RewardedMode::NoFill);
        frames(2);
        die();
        seconds(0.5);
        ASSERT_TRUE(shown(gm().ui.panelFail));
        EXPECT_EQ(shown(gm().ui.reviveButton), video);
        EXPECT_EQ(shown(gm().ui.skipLevelButton), video);
        ASSERT_TRUE(gm().ui.declineSkipLevelButton->node().activeInHierarchy());
        eng::Label& text = declineText(gm().ui.declineSkipLevelButton);
        EXPECT_EQ(text.text, video ? "不用了" : "继续");
        // With a video the decline button's node is active but its text is still fully transparent
        // at this point. Without one it is the only way on, so it is visible from the start.
        EXPECT_EQ(text.alpha(), video ? 0 : 1);
        gm().LoadLevel();
        frames(2);
        start();
    }
}

TEST_F(Outcome, APaidReviveRunsOnInTheSameLevelWithTheGameRunning) {
    rewarded(RewardedMode::Complete);
    die();
    seconds(0.5);
    gm().OnPlayerTappedReviveButton();
    // The clock stops within the tap itself, before any frame is stepped.
    EXPECT_EQ(engine->world().clock().timeScale(), 0);
    seconds(2);
    ASSERT_TRUE(shown(gm().ui.panelRevive));
    EXPECT_FALSE(shown(gm().ui.panelFail));
    // Time runs again as soon as the revive panel is up, but the run only resumes when that panel
    // is tapped.
    EXPECT_EQ(engine->world().clock().timeScale(), 1);
    gm().OnPlayerTappedRevivePanel();
    EXPECT_EQ(gm().state, GameState::InPlay);
    EXPECT_FALSE(shown(gm().ui.panelRevive));
    EXPECT_FALSE(gm().pools.droppedHead->node().activeSelf());
    EXPECT_FALSE(player().isDead);
    EXPECT_EQ(player().playerState, PlayerController::PlayerState::Run);
    const float z = player().node().position().z;
    seconds(1);
    // Checks real progress along the track, because the state alone could read Run while the
    // runner stands still.
    EXPECT_GT(player().node().position().z, z + 3);
    EXPECT_EQ(savedCounter(), 1);
    // Dying again is a loss like the first.
    die();
    seconds(0.5);
    EXPECT_TRUE(shown(gm().ui.panelFail));
}

TEST_F(Outcome, AReviveVideoClosedEarlyOrFailedLoadsTheLevelAgainWithOneAnswer) {
    for (RewardedMode mode : {RewardedMode::CloseEarly, RewardedMode::Fail}) {
        SCOPED_TRACE(platform::modeName(mode));
        // Cleared on each pass; otherwise the second mode would also count the message left by the
        // first.
        gm().dev.debugText->text.clear();
        rewarded(mode);
        die();
        seconds(0.5);
        gm().OnPlayerTappedReviveButton();
        gm().OnPlayerTappedReviveButton();  // a second tap asks for nothing
        seconds(3);
        EXPECT_EQ(engine->world().clock().timeScale(), 1);
        EXPECT_EQ(occurrences(debugText(), "Revive - not rewarded"), 1);
        // The two messages do not contain one another, so "not rewarded" cannot be counted here by
        // mistake.
        EXPECT_EQ(occurrences(debugText(), "Revive - rewarded"), 0);
        EXPECT_FALSE(shown(gm().ui.panelRevive));
        EXPECT_EQ(gm().state, GameState::WaitingForStart);
        EXPECT_FALSE(player().isDead);  // the new load resets the runner
        start();
    }
}

TEST_F(Outcome, TheRevivePanelTapDoesNothingWithoutAPaidRevive) {
    die();
    seconds(0.5);
    // Calls the handler directly, although its panel is not open. Without a paid revive behind it
    // the tap must leave both the finished level and the dead runner as they are.
    gm().OnPlayerTappedRevivePanel();
    EXPECT_EQ(gm().state, GameState::Complete);
    EXPECT_TRUE(player().isDead);
}

TEST_F(Outcome, APaidSkipAdvancesAndOffersTheBonusLevelThatFollows) {
    rewarded(RewardedMode::Complete);
    die();
    seconds(0.5);
    gm().OnPlayerTappedSkipLevelButton();
    seconds(2);
    // The paid skip advances the counter from 1 to 2 just as a win would, and position 2 is the
    // bonus level, hence the prompt.
    EXPECT_EQ(savedCounter(), 2);
    EXPECT_TRUE(shown(gm().ui.panelBonusLevelPrompt));
    EXPECT_FALSE(shown(gm().ui.panelFail));
    gm().OnPlayerTappedPlayBonusLevel();
    seconds(2);
    EXPECT_EQ(gm().state, GameState::WaitingForStart);
    EXPECT_EQ(gm().catalogue.currentLevelSetProps.positionLevelType, LevelType::GemCollect);
}

TEST_F(Outcome, AfterAWinTheBonusIsOfferedAndDecliningPassesOverIt) {
    gm().OnPlayerWon();
    seconds(3.5);  // the skin meter fills first
    ASSERT_TRUE(shown(gm().ui.panelComplete));
    // A video is there: the winnings offer, with the decline in its quiet form.
    EXPECT_TRUE(shown(gm().ui.miniGameControlsContainer));
    EXPECT_TRUE(shown(gm().ui.getWinningsMultipledButton));
    EXPECT_TRUE(shown(eng::Ref<eng::Node>(gm().ui.miniGame->node())));
    EXPECT_EQ(declineText(gm().ui.declineWinningsMultipliedButton).text, "不用了");
    gm().OnPlayerTappedDoNotMultiplyWinningsButton();
    // No frame is stepped after the tap, so the prompt has to open within the call. The same holds
    // for the load after the bonus is declined.
    ASSERT_TRUE(shown(gm().ui.panelBonusLevelPrompt));
    EXPECT_FALSE(shown(gm().ui.panelComplete));
    EXPECT_EQ(declineText(gm().ui.declineBonusLevelButton).text, "不用了");
    gm().OnPlayerTappedDoNotPlayBonusLevel();
    EXPECT_EQ(gm().state, GameState::WaitingForStart);
    // The win stored 2, the bonus position, and declining moves on to 3, an ordinary level.
    EXPECT_EQ(savedCounter(), 3);
    EXPECT_EQ(gm().catalogue.currentLevelSetProps.positionLevelType, LevelType::Default);
}

TEST_F(Outcome, WithoutAVideoTheBonusIsPassedOverAfterAWin) {
    rewarded(RewardedMode::NoFill);
    frames(2);
    gm().OnPlayerWon();
    seconds(0.5);
    gm().OnPlayerTappedDoNotMultiplyWinningsButton();
    // The bonus offer depends on a video. With none available, the same tap that opens the prompt
    // in the test above goes straight from position 2 to 3.
    EXPECT_FALSE(shown(gm().ui.panelBonusLevelPrompt));
    EXPECT_EQ(gm().state, GameState::WaitingForStart);
    EXPECT_EQ(savedCounter(), 3);
    EXPECT_EQ(gm().catalogue.currentLevelSetProps.positionLevelType, LevelType::Default);
}

TEST_F(Outcome, AfterALossTheBonusWaitsUntilTheLevelIsWon) {
    die();
    seconds(0.5);
    gm().OnPlayerTappedDoNotSkipLevelButton();
    EXPECT_FALSE(shown(gm().ui.panelBonusLevelPrompt));
    EXPECT_EQ(gm().state, GameState::WaitingForStart);
    // The lost level is loaded again at position 1, so the bonus is still the one that comes next.
    EXPECT_EQ(savedCounter(), 1);
    EXPECT_EQ(gm().catalogue.currentUserFacingLevelNumber, 1);
}

TEST_F(Outcome, AnInterstitialAllowedAfterTheLevelPlaysBeforeTheNextLoad) {
    die();
    seconds(0.5);
    gm().ads.lastInterstitialAdTime = -100;  // long past the interstitial gap
    // Discards the events logged so far, so that the search below sees only what follows the tap.
    services->events().drain();
    rewarded(RewardedMode::NoFill);  // no bonus offer: the bonus waits after a loss anyway
    gm().OnPlayerTappedDoNotSkipLevelButton();
    EXPECT_EQ(engine->world().clock().timeScale(), 0);
    // The next load is held back while the interstitial plays: the clock stands still and the
    // finished level stays in place until the ad is over.
    EXPECT_EQ(gm().state, GameState::Complete);
    seconds(3);
    EXPECT_EQ(gm().state, GameState::WaitingForStart);
    EXPECT_EQ(engine->world().clock().timeScale(), 1);
    bool shownInterstitial = false;
    for (const auto& e : services->events().drain())
        shownInterstitial |= e["event"] == "showInterstitial";
    EXPECT_TRUE(shownInterstitial);
}

TEST_F(Outcome, AnInterstitialBeforeTheWinPlaysFirstAndTheWinFollows) {
    using Event = GameManager::InterstitialBeforeEventType;
    // The second value is extra waiting time in seconds: 1.5 in all for an ordinary win and 3.5
    // for a bonus level, whose panel comes later.
    for (auto [event, celebration] :
         {std::pair{Event::Won, 0.0}, std::pair{Event::BonusLevelWon, 2.0}}) {
        SCOPED_TRACE(static_cast<int>(event));
        // Set on each pass, so that the interstitial of the first pass cannot hold back the
        // second.
        gm().ads.lastInterstitialAdTime = -100;
        gm().ShowInterstitialBeforeWin(event);
        EXPECT_EQ(engine->world().clock().timeScale(), 0);
        EXPECT_TRUE(gm().ads.currentlyShowingInterstitialBeforeWin);
        seconds(1.5 + celebration);
        EXPECT_FALSE(gm().ads.currentlyShowingInterstitialBeforeWin);
        EXPECT_EQ(engine->world().clock().timeScale(), 1);
        EXPECT_TRUE(shown(gm().ui.panelComplete));
        gm().LoadLevel();
        frames(2);
        start();
    }
}

TEST_F(Outcome, SavedSizeAndTheTownPanelKeepTheirRules) {
    // A size that is not a number must be refused as a whole: the flag stays false and the next
    // level would not use it.
    gm().SavePlayerSizeForNextLevel(std::nanf(""), 0.3f);
    EXPECT_FALSE(gm().cast.useSavedPlayerSizeForNextLevel);
    gm().SavePlayerSizeForNextLevel(1.5f, 0.3f);
    EXPECT_TRUE(gm().cast.useSavedPlayerSizeForNextLevel);
    EXPECT_EQ(gm().cast.savedPlayerSize, eng::Vec2(1.5f, 0.3f));
    gm().ShowMetaItemsCompletePanel();
    EXPECT_FALSE(shown(gm().ui.panelMetaItemsComplete));
    // The panel belongs to this mode. The same call made just before, in the mode the fixture
    // starts in, must show nothing.
    gm().mode = GameManager::GameMode::Meta;
    gm().ShowMetaItemsCompletePanel();
    EXPECT_TRUE(shown(gm().ui.panelMetaItemsComplete));
    gm().OnPlayerTappedMetaItemsCompleteOkButton();
    EXPECT_FALSE(shown(gm().ui.panelMetaItemsComplete));
}

}  // namespace

TEST_F(Outcome, TheCompletePanelDimsTheLevelBehindIt) {
    gm().OnPlayerWon();
    seconds(2);
    const eng::Image* background = gm().ui.panelComplete->get<eng::Image>();
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->color.a, gm().ui.panelBackgroundOpacity);
    // The comparison above would also hold if both values were 0, so this makes sure that the
    // level is visibly dimmed.
    EXPECT_GT(gm().ui.panelBackgroundOpacity, 0.3f);
}
