/*
 * Boots the whole game with chosen editor values and checks how the manager settles them, guards
 * its start tap, answers its lookups and times its interstitials. Control runs in two stages:
 * booting puts the JSON over the editor values, and a few frames later the service's ready handler
 * forces its own over some of those. Tests that care about the first stage boot and step by hand,
 * while the others wait for the start tap. Reported events are drained, so each drain shows only
 * what came since the last.
 */
#include "game/content/field_reader.hpp"
#include "game_fixture.hpp"

using GameState = GameManager::GameState;
using nlohmann::json;

TEST_F(GameTest, TheReadyHandlerForcesItsConfigurationOverTheEditorValues) {
    store.setInt("PregrameAnimationComplete", 1);  // the first level loads without the fly-over
    // Nearly every value here is the opposite of what the ready handler sets, so the later checks
    // can only pass if it really wrote them. The exception is enableZipLines, which stays off and
    // shows up as an excluded item type.
    boot({{"GameManager",
           {{"interstitialAdFrequency", 99},
            {"enableMidLevelAds", true},
            {"enableNoTouchInterstitial", true},
            {"enableBoosters", true},
            {"enableMetaGame", false},
            {"skeletonControlMode", "HeightOnly"},
            {"enableInterstitialBeforeWin", false},
            {"enableZipLines", false}}}});
    EXPECT_EQ(gm().ads.interstitialAdFrequency, 99);  // editor value until the service is ready
    EXPECT_EQ(gm().state, GameState::Preloading);
    // Two frames cover both the ready handler and the loading of the first level, which is why the
    // state checked further down is already WaitingForStart.
    frames(2);
    EXPECT_EQ(gm().ads.interstitialAdFrequency, 20);
    EXPECT_FALSE(gm().ads.enableMidLevelAds);
    EXPECT_FALSE(gm().ads.enableNoTouchInterstitial);
    EXPECT_FALSE(gm().config.enableBoosters);
    EXPECT_TRUE(gm().config.enableMetaGame);
    EXPECT_TRUE(gm().ads.enableInterstitialBeforeWin);
    EXPECT_EQ(gm().config.skeletonControlMode, GameManager::SkeletonControlMode::HeightAndWidth);
    // With zip lines switched off, levels with one are kept out.
    ASSERT_EQ(gm().catalogue.preventLevelsWithItemTypes.size(), 1u);
    EXPECT_EQ(gm().catalogue.preventLevelsWithItemTypes[0],
              LevelController::LevelItem::ItemType::ZipLine_UseForPreventOnly);
    EXPECT_EQ(gm().state, GameState::WaitingForStart);
    ASSERT_TRUE(gm().currentLevel);
}

TEST_F(GameTest, AStartTapOutsideWaitingForStartDoesNothing) {
    bootToStart();
    for (GameState other : {GameState::Preloading, GameState::LoadingLevel, GameState::InPlay,
                            GameState::Complete, GameState::InShopUI, GameState::InSettingsUI}) {
        // The state is written directly instead of being played into, so the refusal can only come
        // from the tap's own check of it.
        gm().state = other;
        // Clears the events of the boot or of the previous pass, so that a levelStarted found
        // below belongs to this tap.
        services->events().drain();
        gm().OnPlayerTappedStart();
        EXPECT_EQ(gm().state, other);
        EXPECT_FALSE(gm().aLevelHasBeenPlayed);
        frames(1);
        for (const json& e : services->events().drain())
            EXPECT_NE(e.value("event", std::string()), "levelStarted") << e.dump();
    }
    // The counter-check: the same tap on the same game works once the state alone is put right.
    gm().state = GameState::WaitingForStart;
    gm().OnPlayerTappedStart();
    EXPECT_EQ(gm().state, GameState::InPlay);
}

TEST_F(GameTest, LookupsFollowTheirScanRules) {
    boot();
    GameManager& g = gm();
    g.config.pinataColors.assign(3, {});
    // The red channel carries the entry's position, which lets the checks tell which entry came
    // back.
    for (size_t i = 0; i < 3; ++i)
        g.config.pinataColors[i].baseColor = {static_cast<float>(i), 0, 0, 1};
    struct Case {
        int index;
        int entry;
    };
    // Indices past the end wrap by the list's size, so 7 gives 7 % 3 = 1 and 5 gives 2. A negative
    // index does not wrap but gives the first entry.
    for (Case c : {Case{7, 1}, Case{0, 0}, Case{2, 2}, Case{3, 0}, Case{5, 2}, Case{-4, 0}}) {
        ASSERT_NE(g.GetPinataColorFromIndex(c.index), nullptr);
        EXPECT_EQ(g.GetPinataColorFromIndex(c.index)->baseColor.r, c.entry) << c.index;
    }
    g.config.pinataColors.clear();
    EXPECT_EQ(g.GetPinataColorFromIndex(1), nullptr);  // nothing to wrap into

    g.config.camDistances = {{2, -9, 0}, {3, -10, 20}, {2, -11, 5}};
    ASSERT_NE(g.GetCamPositionForMatchCount(2), nullptr);
    EXPECT_EQ(g.GetCamPositionForMatchCount(2)->camDistance, -11);  // the last match wins
    EXPECT_EQ(g.GetCamPositionForMatchCount(7), nullptr);

    // The two ranges touch at 0.6, and being half-open they leave that scale to the second alone.
    // At 0.8 no further range follows, so nothing is found.
    g.config.pinataScaleProperties = {{0, 0.6f, 10, 0}, {0.6f, 0.8f, 15, 1}};
    EXPECT_EQ(g.GetPinataPropertiesFromScale(0.6f)->gemRewardCount, 15);  // min inclusive
    EXPECT_EQ(g.GetPinataPropertiesFromScale(0.5f)->gemRewardCount, 10);
    EXPECT_EQ(g.GetPinataPropertiesFromScale(0.8f), nullptr);  // max exclusive
}

TEST_F(GameTest, ACohortSwitchThatIsNotANumberAssignsNoCohort) {
    boot({{"GameManager",
           {{"overrideAbTest", true},
            {"abTestCohortOverrideValue", "B"},
            {"allLevelsPlayMeta", true}}}});
    frames(3);
    // The unusable cohort text does not spoil the rest of the configuration: a value given beside
    // it still arrives.
    EXPECT_TRUE(gm().config.allLevelsPlayMeta);
    for (const json& e : services->events().drain())
        EXPECT_NE(e["event"], "customDimension") << e.dump();
}

TEST_F(GameTest, BadConfigIsRefusedWithFileAndField) {
    // Built by hand because boot() asserts that an application comes out, and here none may.
    engine = std::make_unique<eng::Engine>(store, eng::EngineOptions{});
    services = std::make_unique<platform::LocalServices>(*engine);
    content::Problems problems;
    GameContent content = GameContent::load(BONERUN_CONTENT_DIR, problems);
    // Three different mistakes in one configuration: a misspelt field, a value out of range and an
    // unknown object. All must be reported together, so the reading may not stop at the first.
    json config = {{"GameManager", {{"interstitalAdFrequency", 5}, {"panelBackgroundOpacity", 3}}},
                   {"Nobody", {{"x", 1}}}};
    app = Application::create(*engine, *services, content, config, problems);
    EXPECT_EQ(app, nullptr);
    std::vector<std::string> texts = problems.texts();
    // Matches a part of the text, which pins the file, object and field but leaves the rest of the
    // wording free.
    auto mentions = [&](const std::string& part) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != t.npos; });
    };
    EXPECT_TRUE(mentions("config: GameManager: interstitalAdFrequency"));
    EXPECT_TRUE(mentions("config: GameManager: panelBackgroundOpacity"));
    EXPECT_TRUE(mentions("config: Nobody"));
}

TEST_F(GameTest, TimedInterstitialsFireOnlyWhenTheForcedConfigurationIsChanged) {
    bootToStart();
    seconds(10);
    EXPECT_FALSE(gm().ads.currentlyShowingNoTouchAd);  // forced off by the ready handler

    gm().ads.enableNoTouchInterstitial = true;
    // Counts the wait from this moment. With the start left ten seconds or more back, the ad could
    // be due at once and the 7.1 s below would measure nothing.
    gm().ads.noTouchInterstitialTimerStartTime =
        static_cast<float>(engine->world().clock().realTime());
    services->localPublisher().settings().interstitialAllowed = false;
    // A tenth of a second, six frames, is added to this wait and to the retry's, so rounding to
    // whole frames cannot make the check too early.
    seconds(7.1);
    // Refused by the gate: asked again two seconds later, nothing shown.
    EXPECT_FALSE(gm().ads.currentlyShowingNoTouchAd);
    services->localPublisher().settings().interstitialAllowed = true;
    seconds(2.1);
    EXPECT_TRUE(gm().ads.currentlyShowingNoTouchAd);
    EXPECT_EQ(engine->world().clock().timeScale(), 0);
    // The simulated interstitial closes itself; the game resumes.
    for (int i = 0; i < 60 * 10 && gm().ads.currentlyShowingNoTouchAd; ++i)
        frames(1);
    // The loop above gives up after 600 frames, so an ad that never closes fails here instead of
    // hanging the test.
    EXPECT_FALSE(gm().ads.currentlyShowingNoTouchAd);
    EXPECT_EQ(engine->world().clock().timeScale(), 1);
}
