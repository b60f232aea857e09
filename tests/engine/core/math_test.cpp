/*
 * Checks the engine's rotation and scalar helpers against answers worked out by hand. Euler
 * triples run through a parameterised table, while look rotations, blends and angle wrapping have
 * tests with fixed values. Rotations are compared by the angle between them, in degrees, because
 * two quaternions of opposite sign turn things alike.
 */
#include <cmath>

#include "engine/core/math.hpp"
#include "support/case_names.hpp"
#include "test_util.hpp"

using namespace eng;

struct EulerCase {
    Vec3 built;
    Vec3 readBack;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of EulerCase;
// otherwise a failure prints the parameter as raw bytes.
void PrintTo(const EulerCase& c, std::ostream* out) {
    *out << "built from " << vecText(c.built) << ", read back as " << vecText(c.readBack);
}

// "Built_Minus20_0_0": the angles the rotation was built from.
std::string builtFrom(const ::testing::TestParamInfo<EulerCase>& info) {
    const Vec3& b = info.param.built;
    // GoogleTest wants unique names of letters, digits and underscores, so two cases built from
    // the same angles would clash.
    return "Built_" + numberName(b.x) + "_" + numberName(b.y) + "_" + numberName(b.z);
}

class EulerReadBack : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBack, DecomposesInZeroTo360WithPitchWithinNinety) {
    const EulerCase& c = GetParam();
    Vec3 e = math::eulerAngles(math::euler(c.built));
    EXPECT_TRUE(near3(e, c.readBack, 0.01f));
    // The angles may differ from the ones given, but they must rebuild the same rotation.
    EXPECT_TRUE(sameRotation(math::euler(e), math::euler(c.built)));
}

// Pitch 100 tips past vertical, so it reads back as pitch 80 with yaw and roll at 180. At pitch 90
// yaw and roll turn about one axis, and the expected answer puts the whole turn into yaw.
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerReadBack,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{-20, 0, 0}, {340, 0, 0}},
                      EulerCase{{100, 0, 0}, {80, 180, 180}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{0, -90, 0}, {0, 270, 0}}, EulerCase{{0, 370, 0}, {0, 10, 0}},
                      EulerCase{{30, 200, -45}, {30, 200, 315}},
                      EulerCase{{90, 30, 0}, {90, 30, 0}}),
    builtFrom);

TEST(Euler, AppliesZThenXThenY) {
    // Roll first, then pitch, then yaw: the nose ends where pitch then yaw put it.
    Quat q = math::euler(30, 90, 45);
    // Roll leaves the nose where it is, pitch 30 takes it to (0, -0.5, 0.866) and yaw 90 to
    // (0.866, -0.5, 0).
    Vec3 expected =
        math::angleAxis(90, math::kUp) * (math::angleAxis(30, math::kRight) *
                                          (math::angleAxis(45, math::kForward) * math::kForward));
    EXPECT_TRUE(near3(q * math::kForward, expected));
    EXPECT_TRUE(
        near3(math::euler(0, 90, 0) * math::kForward, {1, 0, 0}));  // positive yaw turns right
    EXPECT_TRUE(near3(math::euler(90, 0, 0) * math::kForward, {0, -1, 0}));  // positive pitch dips
}

TEST(LookRotation, NeverYieldsNaN) {
    struct Case {
        Vec3 forward, up;
    };
    for (Case c :
         {Case{{0, 0, 0}, {0, 1, 0}}, Case{{0, -1, 0}, {0, 1, 0}}, Case{{0, 3, 0}, {0, 1, 0}},
          Case{{1, 0, 0}, {1, 0, 0}}, Case{{0, 0, 1}, {0, 0, 0}}}) {
        Quat q = math::lookRotation(c.forward, c.up);
        ASSERT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
        Vec3 f = math::normalizedOrZero(c.forward);
        // A zero forward gives no direction to compare; its result is checked after the loop.
        if (f != Vec3(0)) {
            EXPECT_TRUE(near3(q * math::kForward, f));
        }
    }
    EXPECT_TRUE(sameRotation(math::lookRotation({0, 0, 0}), math::identity()));
}

TEST(LookRotation, KeepsUpTowardsTheHint) {
    Quat q = math::lookRotation({1, 0, 1}, {0, 1, 0});
    EXPECT_TRUE(near3(q * math::kUp, {0, 1, 0}));
    Quat down = math::lookRotation({0, 0, 1}, {0, -1, 0});
    EXPECT_TRUE(near3(down * math::kUp, {0, -1, 0}));
}

TEST(QuaternionBlend, TakesTheShortArc) {
    Quat a = math::euler(0, 10, 0);
    Quat b = -math::euler(0, 30, 0);  // same rotation, far side of the sphere
    // Blending the raw components without flipping a sign would end at yaw 200, half a turn away
    // from 20.
    EXPECT_TRUE(sameRotation(math::nlerp(a, b, 0.5f), math::euler(0, 20, 0), 0.1f));
    EXPECT_TRUE(sameRotation(math::slerp(a, b, 0.5f), math::euler(0, 20, 0)));
    EXPECT_TRUE(sameRotation(math::slerp(a, b, 2.0f), math::euler(0, 30, 0)));  // t is clamped
}

TEST(ScalarHelpers, ClampAndWrap) {
    EXPECT_FLOAT_EQ(math::lerp(-0.15f, 0.35f, 1.5f), 0.35f);
    EXPECT_FLOAT_EQ(math::lerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_FLOAT_EQ(math::inverseLerp(2, 4, 5), 1.0f);
    EXPECT_FLOAT_EQ(math::inverseLerp(2, 4, 3), 0.5f);
    // Equal ends leave a range of zero to divide by; the answer has to be 0, not NaN.
    EXPECT_FLOAT_EQ(math::inverseLerp(3, 3, 3), 0.0f);
    EXPECT_FLOAT_EQ(math::wrapAngle360(-20), 340.0f);
    EXPECT_FLOAT_EQ(math::wrapAngle180(190), -170.0f);
    EXPECT_FLOAT_EQ(math::deltaAngle(350, 10), 20.0f);
    // Ties go to the even neighbour, so 2.5 goes down and 3.5 goes up.
    EXPECT_EQ(math::roundToEven(2.5f), 2);
    EXPECT_EQ(math::roundToEven(3.5f), 4);
    EXPECT_EQ(math::roundToEven(65.999f), 66);
}
