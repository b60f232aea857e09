/*
 * Checks how a sequence lays tweens, waits and callbacks on one timeline and plays them as a
 * single tween. The tests build a sequence, advance the clock with step() or steps(n), then
 * compare positions, captured values or the names that note() callbacks add to events. The
 * expected numbers rest on a step of 0.25 s, so four steps play one second. The misuse cases share
 * one parameterised body, which expects a single entry in errors for each.
 */
#include "support/case_names.hpp"
#include "tween_fixture.hpp"

using namespace eng;

TEST_F(TweenTest, SequencedTweensStartWhereThePreviousOneEnded) {
    Node& n = makeNode();
    tweens.sequence()
        .then(tweens.moveX(n, 1, 1).ease(Ease::Linear))
        .then(tweens.moveX(n, 3, 1).ease(Ease::Linear));
    // Six steps are 1.5 s, halfway through the second move. It reads its start, 1, when its turn
    // comes, so x is 1 + (3 - 1) * 0.5 = 2; a start of 0 read while building would give 1.5.
    steps(6);
    EXPECT_FLOAT_EQ(n.position().x, 2.0f);
    steps(2);
    EXPECT_FLOAT_EQ(n.position().x, 3.0f);
}

TEST_F(TweenTest, SequenceTimelineRunsWaitsAlongsidesAndCallbacksInTimeOrder) {
    Node& n = makeNode();
    // then() and thenCall() append at the current end, with() shares the start of the tween before
    // it, and callAt() takes an absolute time, so it can be added last and still run first.
    TweenHandle s = tweens.sequence()
                        .wait(0.5f)
                        .thenCall(note("after wait"))
                        .then(tweens.moveX(n, 1, 0.5f).ease(Ease::Linear).onComplete(note("moved")))
                        .with(tweens.rotate(n, {0, 90, 0}, 0.5f).onComplete(note("turned")))
                        .thenCall(note("after move"))
                        .callAt(0.25f, note("early"))
                        .onComplete(note("sequence done"));
    steps(3);
    EXPECT_EQ(events, (std::vector<std::string>{"early", "after wait"}));
    EXPECT_FLOAT_EQ(n.position().x, 0.5f);
    // Four callbacks fall due together at 1.0 s: equal times keep the order of adding, and the
    // sequence's own completion comes last.
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"early", "after wait", "moved", "turned",
                                                "after move", "sequence done"}));
    EXPECT_TRUE(sameRotation(n.rotation(), math::euler(0, 90, 0)));
    EXPECT_FALSE(tweens.isActive(s));
}

TEST_F(TweenTest, SequenceAtPlacesATweenAtATime) {
    float a = -1, b = -1;
    SequenceBuilder s =
        tweens.sequence()
            .then(tweens.value(0, 1, 1, [&](float v) { a = v; }).ease(Ease::Linear))
            .at(0.5f, tweens.value(0, 1, 1, [&](float v) { b = v; }).ease(Ease::Linear));
    // The latest end on the timeline, max(0 + 1, 0.5 + 1), not the sum of the lengths.
    EXPECT_FLOAT_EQ(s.duration(), 1.5f);
    steps(3);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.25f);
}

TEST_F(TweenTest, NestedTweenDelaysShiftThemWithinTheSequence) {
    float v = -1;
    SequenceBuilder s = tweens.sequence().then(
        tweens.value(0, 1, 1, [&](float x) { v = x; }).ease(Ease::Linear).delay(0.5f));
    // The delay is part of the item: 0.5 s of waiting plus 1 s of play.
    EXPECT_FLOAT_EQ(s.duration(), 1.5f);
    steps(3);
    EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST_F(TweenTest, ItemsDueInOneFrameRunInTimelineOrder) {
    float value = -1;
    tweens.sequence()
        .callAt(0.2f, note("second"))
        .callAt(0.1f, note("first"))
        .at(0.15f, tweens.value(0, 1, 0, [&](float v) { value = v; }).onComplete(note("tween")));
    // One 0.25 s step passes all three times, so the order must come from the timeline. The
    // zero-length tween still writes its end value and completes in its place.
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"first", "tween", "second"}));
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ASequencedTweenWhoseTargetIsGoneIsSkippedAndTheRestPlays) {
    Node& doomed = makeNode("doomed");
    Node& other = makeNode("other");
    tweens.sequence()
        .then(tweens.moveX(doomed, 1, 0.5f).onComplete(note("doomed")))
        .then(tweens.moveX(other, 1, 0.5f).onComplete(note("other")))
        .onComplete(note("done"));
    world.destroy(doomed);
    steps(4);
    EXPECT_EQ(events, (std::vector<std::string>{"other", "done"}));
    EXPECT_FLOAT_EQ(other.position().x, 1.0f);
}

TEST_F(TweenTest, EmptySequenceCompletesAtItsFirstUpdate) {
    tweens.sequence().onComplete(note("done"));
    EXPECT_TRUE(events.empty());
    step();
    EXPECT_EQ(events, std::vector<std::string>{"done"});
}

TEST_F(TweenTest, KillByTargetDoesNotReachIntoSequences) {
    Node& n = makeNode();
    tweens.sequence().then(tweens.moveY(n, 1, 1).ease(Ease::Linear));
    TweenHandle loose = tweens.moveX(n, 1, 1);
    // The count covers the loose tween alone; the sequenced move plays on to 0.5 after two steps.
    EXPECT_EQ(tweens.killTarget(n), 1);
    steps(2);
    EXPECT_FALSE(tweens.isActive(loose));
    EXPECT_FLOAT_EQ(n.position().y, 0.5f);
}

TEST_F(TweenTest, KillingASequenceStopsItsTweensWithoutCompletion) {
    Node& n = makeNode();
    TweenHandle inner = tweens.moveX(n, 1, 1).onComplete(note("inner"));
    TweenHandle s = tweens.sequence().then(inner).onComplete(note("sequence"));
    step();
    // Compared exactly after the kill: the node stays where it was, neither rewound nor moved to
    // the end.
    float x = n.position().x;
    tweens.kill(s);
    EXPECT_FALSE(tweens.isActive(s));
    EXPECT_FALSE(tweens.isActive(inner));
    steps(4);
    EXPECT_EQ(n.position().x, x);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, SequenceFollowsTimeScaleOrRealTime) {
    float scaled = -1, real = -1;
    tweens.sequence().then(tweens.value(0, 1, 1, [&](float v) { scaled = v; }).ease(Ease::Linear));
    tweens.sequence()
        .then(tweens.value(0, 1, 1, [&](float v) { real = v; }).ease(Ease::Linear))
        .realTime();
    world.clock().setTimeScale(0);
    steps(2);
    // The capture starts at -1, so 0 shows that the tween wrote its start value although no scaled
    // time passed.
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
}

struct MisuseCase {
    const char* name;
    std::function<void(Tweens&, SequenceBuilder&, TweenHandle playing)> misuse;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// bytes.
void PrintTo(const MisuseCase& c, std::ostream* out) {
    *out << c.name;
}

class SequenceMisuse : public TweenTest, public ::testing::WithParamInterface<MisuseCase> {};

// Each misuse is reported and leaves the sequence and the tween as they were.
TEST_P(SequenceMisuse, IsReportedAndIgnored) {
    Node& n = makeNode();
    TweenHandle playing = tweens.moveX(n, 1, 1).ease(Ease::Linear);
    SequenceBuilder s = tweens.sequence().then(tweens.value(0, 1, 1, nullptr));
    // Starts both the tween and s, as the cases about playing and started ones need. With the
    // three steps below it makes up the second that takes x to 1.
    step();
    GetParam().misuse(tweens, s, playing);
    EXPECT_EQ(errors.size(), 1u) << GetParam().name;
    // Would read 6 if the 5 s tween of the third case were accepted.
    EXPECT_FLOAT_EQ(s.duration(), 1.0f) << GetParam().name;
    steps(3);
    EXPECT_FLOAT_EQ(n.position().x, 1.0f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Tweens, SequenceMisuse,
    ::testing::Values(MisuseCase{"a tween that is playing",
                                 [](Tweens& lib, SequenceBuilder&, TweenHandle playing) {
                                     lib.sequence().then(playing);
                                 }},
                      MisuseCase{"a sequence instead of a tween",
                                 [](Tweens& lib, SequenceBuilder& s, TweenHandle) {
                                     lib.sequence().then(s);
                                 }},
                      MisuseCase{"adding to a sequence that has started",
                                 [](Tweens& lib, SequenceBuilder& s, TweenHandle) {
                                     s.then(lib.value(0, 1, 5, nullptr));
                                 }},
                      MisuseCase{"a tween already in another sequence",
                                 [](Tweens& lib, SequenceBuilder&, TweenHandle) {
                                     TweenHandle fresh = lib.value(0, 1, 1, nullptr);
                                     // This first use is valid and claims the tween; only the next
                                     // line is an error.
                                     lib.sequence().then(fresh);
                                     lib.sequence().then(fresh);
                                 }}),
    ByCaseName());

TEST_F(TweenTest, EndlessTweenInASequencePlaysItsLoopOnce) {
    float v = -1;
    SequenceBuilder s = tweens.sequence().then(
        tweens.value(0, 1, 1, [&](float x) { v = x; }).loop(-1, LoopMode::Yoyo).ease(Ease::Linear));
    EXPECT_EQ(errors.size(), 1u);  // a warning
    EXPECT_FLOAT_EQ(s.duration(), 1.0f);
    // At 1.5 s a yoyo still looping would be back at 0.5.
    steps(6);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_FALSE(tweens.isActive(s));
}
