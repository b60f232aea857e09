/*
 * Checks the easing curves in two ways: a sweep over the whole enum for what the curves have in
 * common (exact ends, no jump beside them, names that parse back), and a table of sample points
 * for the shape in between. The table feeds a parameterised test, whose case names are built from
 * the curve and the time. Names that match no curve must give an empty result.
 */
#include "engine/tween/ease.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "support/case_names.hpp"

using namespace eng;

namespace {

std::string lowered(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndParsesBackFromItsName) {
    // The cast from int relies on the enum running from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        std::string name(easeName(e));
        // The ends are compared exactly, since a tween has to land on its target and not just near
        // it.
        EXPECT_EQ(evaluate(e, 0), 0.0f) << name;
        EXPECT_EQ(evaluate(e, 1), 1.0f) << name;
        // easeFromName returns an optional, so an unparsed name fails here as an empty value
        // instead of being dereferenced.
        EXPECT_EQ(easeFromName(name), e) << name;
        EXPECT_EQ(easeFromName(lowered(name)), e) << name;
        // Close to the ends the curves approach them continuously (no jumps at the edges).
        EXPECT_NEAR(evaluate(e, 1e-6f), 0.0f, 0.01f) << name;
        EXPECT_NEAR(evaluate(e, 1 - 1e-6f), 1.0f, 0.01f) << name;
    }
}

struct EasePoint {
    Ease ease;
    float t, expected;
};

void PrintTo(const EasePoint& p, std::ostream* out) {
    *out << easeName(p.ease) << " at " << p.t << " is " << p.expected;
}

// "InQuadAt0_5"
std::string curveAndTime(const ::testing::TestParamInfo<EasePoint>& info) {
    return std::string(easeName(info.param.ease)) + "At" + numberName(info.param.t);
}

class EaseValues : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseValues, MatchTheStandardCurves) {
    const EasePoint& p = GetParam();
    EXPECT_NEAR(evaluate(p.ease, p.t), p.expected, 1e-4f) << easeName(p.ease) << " at " << p.t;
}

// InOut curves squeeze the In curve into the first half: InOutQuad at 0.25 is 0.5 * 0.5^2 = 0.125,
// and InOutBounce at 0.25 is half of InBounce at 0.5, 0.234375 / 2. Back and Elastic may leave the
// range 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Tweens, EaseValues,
    ::testing::Values(
        EasePoint{Ease::Linear, 0.3f, 0.3f}, EasePoint{Ease::InQuad, 0.5f, 0.25f},
        EasePoint{Ease::OutQuad, 0.5f, 0.75f}, EasePoint{Ease::InOutQuad, 0.25f, 0.125f},
        EasePoint{Ease::InOutQuad, 0.75f, 0.875f}, EasePoint{Ease::InCubic, 0.5f, 0.125f},
        EasePoint{Ease::OutQuart, 0.5f, 0.9375f}, EasePoint{Ease::InQuint, 0.5f, 0.03125f},
        EasePoint{Ease::InOutSine, 0.25f, 0.1464466f}, EasePoint{Ease::OutSine, 0.5f, 0.7071068f},
        EasePoint{Ease::InExpo, 0.5f, 0.03125f}, EasePoint{Ease::OutExpo, 0.5f, 0.96875f},
        EasePoint{Ease::InCirc, 0.5f, 0.1339746f}, EasePoint{Ease::InOutCirc, 0.5f, 0.5f},
        EasePoint{Ease::InBack, 0.5f, -0.0876975f}, EasePoint{Ease::OutBack, 0.5f, 1.0876975f},
        EasePoint{Ease::InOutBack, 0.25f, -0.0996818f}, EasePoint{Ease::OutBounce, 0.5f, 0.765625f},
        EasePoint{Ease::InBounce, 0.5f, 0.234375f}, EasePoint{Ease::InOutBounce, 0.25f, 0.1171875f},
        EasePoint{Ease::OutElastic, 0.1f, 1.8461399f}, EasePoint{Ease::InElastic, 0.9f, 0.3461394f},
        EasePoint{Ease::InOutElastic, 0.5f, 0.5f}),
    curveAndTime);

TEST(EaseTest, UnknownNamesAreReported) {
    EXPECT_FALSE(easeFromName("OutQuadd").has_value());
    EXPECT_FALSE(easeFromName("").has_value());
    // Case is ignored, but a space inside the name is not.
    EXPECT_FALSE(easeFromName("Out Quad").has_value());
}
