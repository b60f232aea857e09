// The publisher's ready report, remote values, level answers and the gate.
#include "services_fixture.hpp"

using namespace platform;

TEST_F(ServicesTest, PublisherCallsAndAnswersLandInTheLogInOrder) {
    LocalPublisher& pub = services.localPublisher();
    pub.settings().remote["AlwaysMeta"] = 3;
    pub.settings().interstitialAllowed = false;
    // The callback reads a remote value, which also proves that such values can be read by the
    // time ready is reported: it gets 3, not the default 0.
    pub.initialize([&] { pub.levelStarted(pub.remoteConfigInt("AlwaysMeta", 0)); });
    frame();
    // A null callback is accepted, and the answer is still logged on the next frame.
    pub.levelCompleted(3, nullptr);
    EXPECT_FALSE(pub.interstitialAllowed());
    pub.showCrossPromo();
    pub.openPrivacyPolicy();
    pub.hideCrossPromo();
    frame();

    // The ready entry is written before its callback runs, so the callback's own calls follow it.
    // The direct calls are logged at once, which is why the answer to level 3 comes last although
    // the level was reported before them.
    nlohmann::json expected = nlohmann::json::parse(R"([
        {"service":"publisher","event":"initialize"},
        {"service":"publisher","event":"ready"},
        {"service":"publisher","event":"remoteConfigInt","key":"AlwaysMeta","default":0,"value":3},
        {"service":"publisher","event":"levelStarted","level":3},
        {"service":"publisher","event":"levelCompleted","level":3},
        {"service":"publisher","event":"interstitialAllowed","value":false},
        {"service":"publisher","event":"showCrossPromo"},
        {"service":"publisher","event":"openPrivacyPolicy"},
        {"service":"publisher","event":"hideCrossPromo"},
        {"service":"publisher","event":"levelCompletedAnswer","level":3}])");
    // Whole entries are compared, so an additional field or an extra event fails the test as
    // surely as a wrong order.
    EXPECT_EQ(services.events().drain(), expected);
    EXPECT_FALSE(pub.crossPromoShown());
    EXPECT_EQ(pub.privacyPolicyOpens(), 1);
}

TEST_F(ServicesTest, ReadyComesAfterItsSecondsOfRealTimeEvenAtTimeScaleZero) {
    LocalPublisher& pub = services.localPublisher();
    pub.settings().readyAfter = 2.0;
    // The scale stops scaled time only. The pump passes real time to update(), so the two seconds
    // still run down.
    world.clock().setTimeScale(0);
    int ready = 0;
    pub.initialize([&] { ++ready; });
    pub.initialize([&] { ++ready; });  // a second caller is answered too
    // 119 frames are about 1.983 s, just short of the 2 s set above. The next frame is the 120th
    // and completes them.
    frames(119);
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(pub.isReady());
    frame();  // 2 s
    EXPECT_EQ(ready, 2);
    EXPECT_TRUE(pub.isReady());
    // Both callers were answered, but the log has a single ready entry because the service becomes
    // ready once.
    EXPECT_EQ(events("publisher"), (Names{"initialize", "initialize", "ready"}));
    // Asking once it is ready still answers on a later frame.
    pub.initialize([&] { ++ready; });
    EXPECT_EQ(ready, 2);
    frame();
    EXPECT_EQ(ready, 3);
}

TEST_F(ServicesTest, NeverReadyMeansNoAnswerAndOnlyDefaultRemoteValues) {
    LocalPublisher& pub = services.localPublisher();
    // An empty readyAfter means that ready never comes, unlike 0, which would be a delay.
    pub.settings().readyAfter.reset();
    pub.settings().remote["AlwaysMeta"] = 1;
    bool ready = false;
    pub.initialize([&] { ready = true; });
    runFor(30);
    EXPECT_FALSE(ready);
    // The configured 1 is held back until ready, so the caller gets its own default, and the log
    // entry is marked with beforeReady.
    EXPECT_EQ(pub.remoteConfigInt("AlwaysMeta", 0), 0);
    EXPECT_EQ(lastEntry("remoteConfigInt")["beforeReady"], true);
}

TEST_F(ServicesTest, RemoteValuesFallBackToTheDefaultForUnknownKeys) {
    LocalPublisher& pub = services.localPublisher();
    pub.settings().remote["AlwaysMeta"] = 5;
    // No callback is needed to become ready: after one frame the configured 5 is returned instead
    // of the default.
    pub.initialize(nullptr);
    frame();
    EXPECT_EQ(pub.remoteConfigInt("AlwaysMeta", 0), 5);
    EXPECT_EQ(pub.remoteConfigInt("Other", 42), 42);
}

// The delivered and logged counts are separate because a repeated answer can be logged without
// reaching the game.
struct LevelAnswerCase {
    const char* name;
    LevelAnswer mode;
    double latency;
    int delivered;   // answers the game gets
    int logged;      // answers in the log
    double firstAt;  // seconds after the report (when answered at all)
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const LevelAnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelAnswers : public ServicesTest, public ::testing::WithParamInterface<LevelAnswerCase> {};

TEST_P(LevelAnswers, ArriveAfterTheLatencyAndRepeatsOnlyWhenAskedTo) {
    const LevelAnswerCase& c = GetParam();
    LocalPublisher& pub = services.localPublisher();
    pub.settings().levelAnswer = c.mode;
    pub.settings().levelAnswerLatency = c.latency;
    int delivered = 0;
    double firstAt = -1;
    const double start = realTime();
    pub.levelCompleted(7, [&] {
        // The old count is tested, so only the first answer sets the time and a repeat cannot
        // overwrite it.
        if (delivered++ == 0) firstAt = realTime() - start;
    });
    // Long enough for a repeat to show up as well: 5 s for a latency of 1.5, and half a second for
    // a latency of 0.
    runFor(3 * c.latency + 0.5);
    EXPECT_EQ(delivered, c.delivered);
    int logged = 0;
    for (const nlohmann::json& e : services.events().entries())
        if (e["event"] == "levelCompletedAnswer") ++logged;
    EXPECT_EQ(logged, c.logged);
    if (c.delivered > 0) {
        // Answers come only at frame updates, so one may be up to a frame late. With 0.5 s the
        // accepted range ends at 0.525 s, and the small lower margin absorbs rounding of the
        // summed frame times.
        EXPECT_GE(firstAt, c.firstAt - 1e-6);
        EXPECT_LT(firstAt, c.firstAt + 1.5 / 60);
    }
    // With two logged answers the last entry is the repeat. Its delivered field tells the two
    // modes apart: false when the repeat is dropped, true when it is passed on.
    if (c.logged == 2) {
        nlohmann::json repeat = lastEntry("levelCompletedAnswer");
        EXPECT_EQ(repeat["duplicate"], true);
        EXPECT_EQ(repeat["delivered"], c.delivered == 2);
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores. The 0 as first time in the Never row is not checked, since nothing is
// delivered.
INSTANTIATE_TEST_SUITE_P(
    Modes, LevelAnswers,
    ::testing::Values(LevelAnswerCase{"NextFrame", LevelAnswer::Once, 0, 1, 1, 1.0 / 60},
                      LevelAnswerCase{"AfterLatency", LevelAnswer::Once, 1.5, 1, 1, 1.5},
                      LevelAnswerCase{"Never", LevelAnswer::Never, 0.5, 0, 0, 0},
                      LevelAnswerCase{"DuplicateIsDropped", LevelAnswer::Duplicate, 0.5, 1, 2, 0.5},
                      LevelAnswerCase{"TwiceIsPassedOn", LevelAnswer::Twice, 0.5, 2, 2, 0.5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ServicesTest, AnAnswerForAnOwnerThatIsGoneIsDropped) {
    eng::Node& panel = world.createNode("panel");
    eng::Node& owner = world.createNode("owner", &panel);
    Owner& component = owner.add<Owner>();
    services.localPublisher().settings().levelAnswerLatency = 0.1;
    int answers = 0;
    services.publisher().levelFailed(
        2, [&] { ++answers; }, &component);
    // Destroying the parent takes the owner with it, before the 0.1 s answer is due. The answer is
    // still logged, but the callback is not run.
    world.destroy(panel);
    runFor(0.2);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(events("publisher"), (Names{"levelFailed", "levelFailedAnswer"}));
}
