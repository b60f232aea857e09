/*
 * Checks when tweens and delayed calls start, advance and finish as frames pass. Most tests create
 * a tween or call, run quarter-second steps and compare a node or a captured value with the
 * progress expected at that time. Tweens follow the world clock's time scale unless realTime() is
 * set, while delayed calls run on real time unless scaled() is set. Both are updated after the
 * frame's components, which decides what a hook's new tweens and calls get from that frame.
 */
#include "tween_fixture.hpp"

using namespace eng;

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndFreezeAtZero) {
    Node& n = makeNode();
    tweens.moveX(n, 1, 1).ease(Ease::Linear);
    world.clock().setTimeScale(0.5f);
    // Two steps at half speed give 2 * 0.25 * 0.5 = 0.25 s of tween time. The three full-speed
    // steps after the freeze add the missing 0.75 s.
    steps(2);
    EXPECT_FLOAT_EQ(n.position().x, 0.25f);
    world.clock().setTimeScale(0);
    steps(8);
    EXPECT_FLOAT_EQ(n.position().x, 0.25f);
    world.clock().setTimeScale(1);
    steps(3);
    EXPECT_FLOAT_EQ(n.position().x, 1.0f);
}

TEST_F(TweenTest, AtTimeScaleZeroDelayedCallsAndRealTimeTweensGoOn) {
    Node& scaled = makeNode("scaled");
    Node& real = makeNode("real");
    tweens.moveX(scaled, 1, 1).ease(Ease::Linear);
    tweens.moveX(real, 1, 1).ease(Ease::Linear).realTime();
    tweens.after(0.5f, note("real call"));
    tweens.after(0.5f, note("scaled call")).scaled();
    world.clock().setTimeScale(0);
    steps(2);
    EXPECT_EQ(scaled.position().x, 0.0f);
    EXPECT_FLOAT_EQ(real.position().x, 0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"real call"});
    world.clock().setTimeScale(1);
    // The scaled call gained nothing while the scale was zero, so it needs its whole 0.5 s from
    // here.
    steps(2);
    EXPECT_EQ(events, (std::vector<std::string>{"real call", "scaled call"}));
}

TEST_F(TweenTest, StartValueIsTakenWhenTheTweenStartsAfterItsDelay) {
    Node& n = makeNode();
    tweens.moveX(n, 10, 1).ease(Ease::Linear).delay(0.5f);
    step();
    n.setPosition({6, 0, 0});  // moved while the tween waits
    steps(2);                  // 0.25 s past the delay
    // The start is 6, read once the delay is over, so x = 6 + (10 - 6) * 0.25 = 7.
    EXPECT_FLOAT_EQ(n.position().x, 7.0f);
}

TEST_F(TweenTest, StartValueIsTakenAtTheFirstUpdateNotAtCreation) {
    Node& n = makeNode();
    tweens.moveX(n, 10, 1).ease(Ease::Linear);
    n.setPosition({6, 0, 0});
    step();
    // A start value of 0 taken at creation would give 2.5 here instead of 7.
    EXPECT_FLOAT_EQ(n.position().x, 7.0f);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndAndCompletesAtTheFirstUpdate) {
    Node& n = makeNode();
    std::vector<float> values;
    tweens.value(0, 5, 0, [&](float v) { values.push_back(v); }).onComplete(note("done"));
    TweenHandle move = tweens.scale(n, 3, 0).onComplete(note("scaled"));
    world.clock().setTimeScale(0);  // even when no time passes
    step();
    // The callback runs once, with the end value. No start value of 0 is sent first.
    EXPECT_EQ(values, std::vector<float>{5});
    EXPECT_EQ(n.localScale(), Vec3(3));
    EXPECT_EQ(events, (std::vector<std::string>{"done", "scaled"}));
    EXPECT_FALSE(tweens.isActive(move));
}

TEST_F(TweenTest, ValueCallbackSeesEveryUpdateIncludingTheLastThenCompletion) {
    // The text is cut to four characters, so 0.25 is logged as "0.25" and not "0.250000".
    tweens.value(0, 1, 1, [this](float v) { events.push_back(std::to_string(v).substr(0, 4)); })
        .ease(Ease::Linear)
        .onComplete(note("complete"));
    // The fifth step comes after the end and must add no further value or completion.
    steps(5);
    EXPECT_EQ(events, (std::vector<std::string>{"0.25", "0.50", "0.75", "1.00", "complete"}));
}

TEST_F(TweenTest, DelayCountsOnceNotPerLoop) {
    tweens.value(0, 1, 0.5f, nullptr).delay(0.5f).loop(2).onComplete(note("done"));
    // The end is due at 0.5 + 2 * 0.5 = 1.5 s, the sixth step. A delay repeated for each loop
    // would move it to 2 s.
    steps(5);
    EXPECT_TRUE(events.empty());
    step();
    EXPECT_EQ(events, std::vector<std::string>{"done"});
}

TEST_F(TweenTest, DelayedCallsFireOnceAfterTheirTime) {
    tweens.after(0.6f, note("call"));
    steps(2);
    EXPECT_TRUE(events.empty());
    // The call fires on the first of these steps, at 0.75 s. The other three show that it doesn't
    // repeat.
    steps(4);
    EXPECT_EQ(events, std::vector<std::string>{"call"});
}

TEST_F(TweenTest, ZeroDelayCallFiresAtTheNextUpdateNotAtOnce) {
    tweens.after(0, note("call"));
    EXPECT_TRUE(events.empty());
    step();
    EXPECT_EQ(events, std::vector<std::string>{"call"});
}

TEST_F(TweenTest, CallsDueInTheSameFrameFireInSchedulingOrder) {
    tweens.after(0.2f, note("a"));
    tweens.after(0.1f, note("b"));
    tweens.after(0, note("c"));
    tweens.after(0.2f, note("d"));
    // All four are due within this frame. Loose calls keep the order they were scheduled in, even
    // though "b" and "c" are due before "a"; items inside a sequence are sorted by time instead.
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(TweenTest, ThingsCreatedDuringAFrameGetNoTimeFromThatFrame) {
    Node& n = makeNode();
    bool scheduled = false;
    n.add<FrameHook>().fn = [&] {
        // The hook runs every frame, so without this flag the second step would create another
        // tween and two more calls.
        if (scheduled) return;
        scheduled = true;
        tweens.moveX(n, 1, 1).ease(Ease::Linear);
        tweens.after(0.25f, note("quarter"));
        tweens.after(0, note("now"));
    };
    step();  // the hook runs in this frame's components
    // The tween exists but has no elapsed time yet. The zero-delay call needs none, so it still
    // fires in the frame that scheduled it.
    EXPECT_EQ(n.position().x, 0.0f);
    EXPECT_EQ(events, std::vector<std::string>{"now"});
    step();
    EXPECT_FLOAT_EQ(n.position().x, 0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"now", "quarter"}));
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSettable) {
    EXPECT_EQ(tweens.defaultEase(), Ease::OutQuad);
    float a = -1, b = -1;
    tweens.value(0, 1, 1, [&](float v) { a = v; });
    tweens.setDefaultEase(Ease::InQuad);
    tweens.value(0, 1, 1, [&](float v) { b = v; });
    // The ease is fixed when a tween is created, so the first keeps OutQuad: 1 - 0.5 * 0.5 = 0.75.
    // The second uses InQuad: 0.5 * 0.5 = 0.25.
    steps(2);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.25f);
}

TEST_F(TweenTest, PerAxisMoveLeavesTheOtherAxesToOthers) {
    Node& n = makeNode();
    tweens.moveY(n, 4, 1).ease(Ease::Linear);
    step();
    n.setPosition(n.position() + Vec3(0, 0, 3));  // the runner keeps going forward
    steps(3);
    // A tween that wrote the whole position from its start value would have pulled z back to 0.
    EXPECT_TRUE(near3(n.position(), {0, 4, 3}));
}

TEST_F(TweenTest, LocalAndWorldMovesUseTheirOwnSpace) {
    Node& parent = makeNode("parent");
    parent.setPosition({10, 0, 0});
    Node& child = world.createNode("child", &parent);
    Node& other = world.createNode("other", &parent);
    tweens.moveLocal(child, {1, 2, 3}, 0.5f);
    // With the parent at x = 10, this node has to end at local x = -9, while the child above ends
    // at world x = 11.
    tweens.move(other, {1, 2, 3}, 0.5f);
    steps(2);
    EXPECT_TRUE(near3(child.localPosition(), {1, 2, 3}));
    EXPECT_TRUE(near3(other.position(), {1, 2, 3}));
}
