/*
 * Checks the ways a tween can turn a node: towards Euler angles one component at a time, by a turn
 * about its own axes, and towards an orientation along the shorter arc. Most tests use a linear
 * ease over one second and look after two steps, because the halfway pose shows which path was
 * taken while the end pose is often the same for several paths. The last test compares the Euler
 * conversion used by the tweens with the engine's own.
 */
#include <cstring>

#include "support/case_names.hpp"
#include "tween_fixture.hpp"

using namespace eng;

struct EulerCase {
    const char* name;
    Vec3 start, target;
    EulerPath path;
    // Given as angles but compared as a rotation, so 360 and 0 count as equal.
    Vec3 halfway;  // Euler angles at half time (linear)
};

void PrintTo(const EulerCase& c, std::ostream* out) {
    *out << c.name << ": " << vecText(c.start) << " to " << vecText(c.target)
         << (c.path == EulerPath::WholeAngle ? " by the whole angle" : " the shortest way");
}

class EulerPaths : public TweenTest, public ::testing::WithParamInterface<EulerCase> {};

TEST_P(EulerPaths, TurnComponentByComponent) {
    const EulerCase& c = GetParam();
    Node& n = makeNode();
    n.setEulerAngles(c.start);
    tweens.rotate(n, c.target, 1, c.path).ease(Ease::Linear);
    steps(2);
    EXPECT_TRUE(sameRotation(n.rotation(), math::euler(c.halfway))) << c.name;
    steps(2);
    EXPECT_TRUE(sameRotation(n.rotation(), math::euler(c.target))) << c.name;
}

// From 350 to 10 the shortest change is +20, halfway 360 or 0; the whole angle is -340, halfway
// 180. From 20 to 380 the shortest change is 0, so the node stays at 20, while the whole angle
// passes 200. In the last case y goes 350 + 40 / 2 = 370, which is 10.
INSTANTIATE_TEST_SUITE_P(
    Tweens, EulerPaths,
    ::testing::Values(
        EulerCase{
            "across zero the short way", {0, 350, 0}, {0, 10, 0}, EulerPath::Shortest, {0, 0, 0}},
        EulerCase{"across zero the whole way",
                  {0, 350, 0},
                  {0, 10, 0},
                  EulerPath::WholeAngle,
                  {0, 180, 0}},
        EulerCase{
            "legs swing through zero", {0, 0, 75}, {0, 0, -75}, EulerPath::Shortest, {0, 0, 0}},
        EulerCase{
            "targets past 360 wrap", {0, 20, 0}, {0, 380, 0}, EulerPath::Shortest, {0, 20, 0}},
        EulerCase{"whole angle keeps the sum",
                  {0, 20, 0},
                  {0, 380, 0},
                  EulerPath::WholeAngle,
                  {0, 200, 0}},
        EulerCase{"every component on its own",
                  {10, 350, 0},
                  {30, 30, 40},
                  EulerPath::Shortest,
                  {20, 10, 20}}),
    ByCaseName());

TEST_F(TweenTest, EulerTweenWritesComponentsNotAnOrientationBlend) {
    // Through (0, 0, 0) on the way from yaw 170 to yaw -170 would be the long way round:
    // the shortest per-component change is +20, through 180.
    Node& n = makeNode();
    n.setEulerAngles({0, 170, 0});
    tweens.rotate(n, {0, -170, 0}, 1).ease(Ease::Linear);
    steps(2);
    EXPECT_TRUE(sameRotation(n.rotation(), math::euler(0, 180, 0)));
}

TEST_F(TweenTest, OvershootingEaseOvershootsTheAngle) {
    Node& n = makeNode();
    tweens.rotateLocal(n, {0, 90, 0}, 1).ease(Ease::OutBack);
    steps(3);
    // At 0.75 s OutBack is about 1.064, so the angle is near 96 degrees; a clamped ease would stop
    // at 90.
    EXPECT_GT(n.localEulerAngles().y, 90.5f);
}

TEST_F(TweenTest, WorldAndLocalEulerTargetsUnderARotatedParent) {
    Node& parent = makeNode("parent");
    // The parent's turn makes the two spaces differ: a ends at world yaw 30, which is -60 locally,
    // and b at local yaw 30, which is 120 in the world.
    parent.setRotation(math::euler(0, 90, 0));
    Node& a = world.createNode("a", &parent);
    Node& b = world.createNode("b", &parent);
    tweens.rotate(a, {0, 30, 0}, 0.5f);
    tweens.rotateLocal(b, {0, 30, 0}, 0.5f);
    steps(2);
    EXPECT_TRUE(sameRotation(a.rotation(), math::euler(0, 30, 0)));
    EXPECT_TRUE(sameRotation(b.localRotation(), math::euler(0, 30, 0)));
}

TEST_F(TweenTest, TurnByComposesOnTheStartAboutOwnAxes) {
    // A flip past 90 degrees of pitch, where Euler targets would break.
    Node& pivot = makeNode();
    const Quat start = math::euler(0, 30, 0);
    pivot.setLocalRotation(start);
    tweens.rotateBy(pivot, {180, 0, 0}, 1).ease(Ease::Linear);
    steps(2);
    // With the start on the left the pitch acts about the node's own x axis, already turned by 30
    // degrees of yaw.
    EXPECT_TRUE(sameRotation(pivot.localRotation(), start * math::euler(90, 0, 0)));
    steps(2);
    EXPECT_TRUE(sameRotation(pivot.localRotation(), start * math::euler(180, 0, 0)));
}

TEST_F(TweenTest, OrientationTargetTakesTheShorterArc) {
    Node& camera = makeNode();
    tweens.rotate(camera, math::angleAxis(270, math::kUp), 1).ease(Ease::Linear);
    steps(2);
    // 270 degrees about up is the same orientation as -90, so halfway is -45; the long way would
    // pass 135.
    EXPECT_TRUE(sameRotation(camera.rotation(), math::angleAxis(-45, math::kUp)));
    steps(2);
    EXPECT_TRUE(sameRotation(camera.rotation(), math::angleAxis(270, math::kUp)));
}

// The rotation tracks build their quaternion every update without math::euler's
// normalising of its axes; the result must not differ in a single bit.
TEST(EulerRotation, MatchesTheEngineEulerToTheBit) {
    // Includes negative zeros, angles beyond a full turn and very small and large values, where a
    // different order of arithmetic would show first.
    const Vec3 cases[] = {
        {0, 0, 0},         {-0.0f, 0, -0.0f},     {90, 0, 0},        {0, 180, 0},       {0, 0, -90},
        {12.5f, -33, 271}, {359.99f, 720, 1e-6f}, {-1e4f, 45, 7e3f}, {0.1f, 0.2f, 0.3f}};
    for (const Vec3& degrees : cases) {
        const Quat fast = tweening::eulerRotation(degrees);
        const Quat engine = math::euler(degrees);
        // Comparing bytes also tells -0 from 0, which comparing floats with == would not.
        EXPECT_EQ(std::memcmp(&fast, &engine, sizeof(Quat)), 0) << vecText(degrees);
    }
}
