#include "engine/tween/punch.hpp"

#include "support/case_names.hpp"
#include "tween_fixture.hpp"

using namespace eng;

struct PunchCase {
    const char* name;
    Vec3 punch;
    float seconds;
    int vibrato;
    float elasticity;
    std::vector<Vec3> waypoints;
    std::vector<float> segmentEnds;
};

void PrintTo(const PunchCase& c, std::ostream* out) {
    *out << c.name << ": punch " << vecText(c.punch) << " over " << c.seconds << " s, vibrato "
         << c.vibrato << ", elasticity " << c.elasticity;
}

class PunchWaypoints : public ::testing::TestWithParam<PunchCase> {};

TEST_P(PunchWaypoints, SwingsShrinkAndSlowDownAndEndAtRest) {
    const PunchCase& c = GetParam();
    PunchPath path(c.punch, c.seconds, c.vibrato, c.elasticity);
    ASSERT_EQ(path.waypoints().size(), c.waypoints.size()) << c.name;
    for (size_t i = 0; i < c.waypoints.size(); ++i) {
        EXPECT_TRUE(near3(path.waypoints()[i], c.waypoints[i], 1e-5f))
            << c.name << " waypoint " << i;
        EXPECT_NEAR(path.segmentEnds()[i], c.segmentEnds[i], 1e-5f) << c.name << " end " << i;
    }
    EXPECT_EQ(path.offsetAt(1), Vec3(0)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Tweens, PunchWaypoints,
    ::testing::Values(
        // 10 swings/s over 0.25 s: two segments, out and back.
        PunchCase{"button outline", {1, 0, 0}, 0.25f, 10, 1, {{1, 0, 0}, {0, 0, 0}}, {1 / 3.0f, 1}},
        // Too few swings still makes two segments.
        PunchCase{"picture scale",
                  {1.25f, 1.25f, 1.25f},
                  2,
                  1,
                  0.5f,
                  {{1.25f, 1.25f, 1.25f}, {0, 0, 0}},
                  {1 / 3.0f, 1}},
        // Reach shrinks by a quarter each segment: 2, 1.5, 1, 0.5; the opposite side
        // swings only half as far.
        PunchCase{"four segments",
                  {2, 0, 0},
                  1,
                  4,
                  0.5f,
                  {{2, 0, 0}, {-0.75f, 0, 0}, {1, 0, 0}, {0, 0, 0}},
                  {0.1f, 0.3f, 0.6f, 1}},
        // Without elasticity the opposite swings stop at rest.
        PunchCase{"no elasticity",
                  {0, 3, 0},
                  1,
                  4,
                  0,
                  {{0, 3, 0}, {0, 0, 0}, {0, 1.5f, 0}, {0, 0, 0}},
                  {0.1f, 0.3f, 0.6f, 1}}),
    ByCaseName());

TEST(PunchPathTest, EverySegmentEasesOutQuadOnItsOwn) {
    PunchPath path({1, 0, 0}, 0.25f, 10, 1);
    EXPECT_NEAR(path.offsetAt(1 / 6.0f).x, 0.75f, 1e-5f);             // half of segment one
    EXPECT_NEAR(path.offsetAt(1 / 3.0f + 1 / 3.0f).x, 0.25f, 1e-5f);  // half of segment two
}

TEST_F(TweenTest, PunchScaleSwingsOutAndEndsExactlyAtTheStart) {
    Node& picture = makeNode();
    picture.setLocalScale(Vec3(1));
    tweens.punchScale(picture, Vec3(1.25f), 2, 1, 0.5f).ease(Ease::InBounce);  // ease is not used
    steps(2, 1 / 3.0);  // the end of the first segment: 2/3 s
    EXPECT_TRUE(near3(picture.localScale(), Vec3(2.25f)));
    steps(8);
    EXPECT_EQ(picture.localScale(), Vec3(1));
}

TEST_F(TweenTest, PunchPositionActsOnLocalPositionAndStartsLazily) {
    Node& parent = makeNode("parent");
    parent.setPosition({100, 0, 0});
    parent.setLocalScale(2);  // a punch of 10 local units is 20 in the world
    Node& badge = world.createNode("badge", &parent);
    tweens.punchPosition(badge, {0, 10, 0}, 0.3f, 10, 1).delay(0.25f);
    badge.setLocalPosition({5, 5, 5});
    step();      // the delay is over: the start is taken here
    step(0.05);  // end of the first of three segments (1/6, 2/6 and 3/6 of 0.3 s)
    EXPECT_TRUE(near3(badge.localPosition(), {5, 15, 5}));
    steps(2);
    EXPECT_EQ(badge.localPosition(), Vec3(5, 5, 5));
}
