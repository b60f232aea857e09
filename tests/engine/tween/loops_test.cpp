/*
 * Checks what looping does to a tween's value, first with a table of the three modes on a plain
 * float and then on nodes. Steps last a quarter second, so the number of steps gives the loop and
 * the place in it, and the expected value follows from that. Incremental loops get the most cases,
 * because the change has to be added from the right base for angles, own-axis turns and positions.
 */
#include "support/case_names.hpp"
#include "tween_fixture.hpp"

using namespace eng;

struct LoopCase {
    LoopMode mode;
    float atQuarterIntoSecondLoop;
    float atEnd;
};

std::string loopModeName(LoopMode mode) {
    switch (mode) {
        case LoopMode::Restart:
            return "Restart";
        case LoopMode::Yoyo:
            return "Yoyo";
        case LoopMode::Incremental:
            return "Incremental";
    }
    // Reached by a value outside the enum; the number keeps the printed name usable.
    return "LoopMode" + std::to_string(static_cast<int>(mode));
}

void PrintTo(const LoopCase& c, std::ostream* out) {
    *out << loopModeName(c.mode) << ": " << c.atQuarterIntoSecondLoop
         << " a quarter into the second loop, " << c.atEnd << " at the end";
}

class LoopModes : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// Two loops of a linear 0 -> 1 float over 1 s each.
TEST_P(LoopModes, ValuesThroughTheSecondLoopAndAtTheEnd) {
    const LoopCase& c = GetParam();
    float value = -1;
    TweenHandle h = tweens.value(0, 1, 1, [&](float v) { value = v; })
                        .ease(Ease::Linear)
                        .loop(2, c.mode)
                        .onComplete(note("done"));
    // Five steps are 1.25 s: the first loop is over and the second is a quarter through.
    steps(5);
    EXPECT_FLOAT_EQ(value, c.atQuarterIntoSecondLoop);
    steps(3);
    EXPECT_FLOAT_EQ(value, c.atEnd);
    EXPECT_EQ(events, std::vector<std::string>{"done"});
    EXPECT_FALSE(tweens.isActive(h));
}

// At 1.25 s Restart is at 0.25 again, Yoyo at 1 - 0.25 and Incremental at 1 + 0.25. At 2 s Yoyo is
// back at 0 and Incremental has gone 2.
INSTANTIATE_TEST_SUITE_P(Tweens, LoopModes,
                         ::testing::Values(LoopCase{LoopMode::Restart, 0.25f, 1.0f},
                                           LoopCase{LoopMode::Yoyo, 0.75f, 0.0f},
                                           LoopCase{LoopMode::Incremental, 1.25f, 2.0f}),
                         [](const auto& c) { return loopModeName(c.param.mode); });

TEST_F(TweenTest, YoyoPlaysTheEasedCurveBackwards) {
    float value = -1;
    tweens.value(0, 1, 1, [&](float v) { value = v; }).ease(Ease::InQuad).loop(2, LoopMode::Yoyo);
    steps(5);  // a quarter into the return leg: the curve at 0.75, mirrored
    // 0.5625. Easing the return leg afresh from 1 to 0 would give 1 - 0.25^2 = 0.9375 instead.
    EXPECT_FLOAT_EQ(value, 0.75f * 0.75f);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Node& n = makeNode();
    TweenHandle h = tweens.moveLocalY(n, 1, 0.5f)
                        .ease(Ease::Linear)
                        .loop(-1, LoopMode::Yoyo)
                        .onComplete(note("done"));
    steps(41);  // 20.5 loops
    EXPECT_TRUE(tweens.isActive(h));
    EXPECT_TRUE(events.empty());
    // Twenty whole loops end on a return leg at 0, so the half loop left is on the way up, at 0.5.
    EXPECT_NEAR(n.localPosition().y, 0.5f, 1e-4f);
}

TEST_F(TweenTest, IncrementalEulerSpinAddsTheChangeEveryLoop) {
    Node& gem = makeNode();
    tweens.rotate(gem, {0, 90, 0}, 1).ease(Ease::Linear).loop(-1, LoopMode::Incremental);
    steps(10);  // 2.5 loops: 225 degrees
    EXPECT_TRUE(sameRotation(gem.rotation(), math::euler(0, 225, 0)));
}

TEST_F(TweenTest, IncrementalEulerLoopsRepeatTheChangeFromTheStartNotTheTarget) {
    // From yaw 30 towards 90 every loop turns another 60, not another 90.
    Node& stand = makeNode();
    stand.setEulerAngles({0, 30, 0});
    tweens.rotate(stand, {0, 90, 0}, 1).ease(Ease::Linear).loop(-1, LoopMode::Incremental);
    steps(8);
    // Two loops: 30 + 2 * 60 = 150. Adding the target instead of the change would give 210.
    EXPECT_TRUE(sameRotation(stand.rotation(), math::euler(0, 150, 0)));
}

TEST_F(TweenTest, IncrementalTurnAboutOwnAxisContinuesFromTheLastLoop) {
    Node& sunburst = makeNode();
    // The tilt separates the node's own z axis from its parent's, so a turn about the wrong one
    // shows.
    sunburst.setLocalRotation(math::euler(30, 0, 0));
    tweens.rotateBy(sunburst, {0, 0, 360}, 20).ease(Ease::Linear).loop(-1, LoopMode::Incremental);
    steps(180, 0.25);  // 45 s: two and a quarter turns
    // 2.25 turns are 810 degrees, which leaves 90. The turn stands on the right of the product, so
    // it acts about the tilted axis.
    EXPECT_TRUE(
        sameRotation(sunburst.localRotation(), math::euler(30, 0, 0) * math::euler(0, 0, 90)));
}

TEST_F(TweenTest, IncrementalPositionLoopsKeepGoing) {
    Node& n = makeNode();
    tweens.moveX(n, 2, 0.5f).ease(Ease::Linear).loop(3, LoopMode::Incremental);
    steps(6);
    // Three loops of 0.5 s fill the six steps, and each adds the full 2.
    EXPECT_FLOAT_EQ(n.position().x, 6.0f);
}
