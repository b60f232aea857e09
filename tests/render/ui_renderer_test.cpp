/*
 * Each test builds a small canvas of images through the fixture, draws it once or more into the
 * 200 x 200 target on black, and judges the picture read back by single pixels, by counts of ink
 * or by the box the ink fills. Image, fill and alpha settings have to be in place before draw(),
 * since the returned Picture is a copy that later changes do not reach. Fills and alphas run from
 * tables of cases with generated names; the unknown-sprite tests also count log lines across
 * several draws.
 */
#include <optional>

#include "painted_sprites.hpp"
#include "support/case_names.hpp"
#include "ui_draw_fixture.hpp"

using eng::Color;
using eng::Vec2;

namespace {

// Compares red, green and blue and leaves alpha out. The tolerance is two and a half steps of an
// 8-bit channel: 0.5 has to be stored as 127 or 128, each half a step off, and still passes.
void expectNear(Color actual, Color expected, float tolerance = 2.5f / 255) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

}  // namespace

TEST_F(UiDrawTest, ColourImageFillsExactlyItsRectangle) {
    const Color teal{0.2f, 0.6f, 1.0f, 1};
    image(canvas(), {100, 80}, {100, 80}, "", teal);  // pixels 50..149 x 40..119
    Picture p = draw();
    // The first two points are opposite corner pixels of the rectangle, so an edge that falls one
    // pixel short shows up here.
    for (Vec2 inside : {Vec2(50, 40), Vec2(149, 119), Vec2(100, 80), Vec2(50, 119)})
        expectNear(p.at(int(inside.x), int(inside.y)), teal);
    // Each point lies one pixel beyond a different edge: left, right, bottom, top.
    for (Vec2 outside : {Vec2(49, 80), Vec2(150, 80), Vec2(100, 39), Vec2(100, 120)})
        expectNear(p.at(int(outside.x), int(outside.y)), {0, 0, 0, 1});
    // The exact count also finds holes between the sampled points. Teal counts as ink because its
    // brightest channel, 1.0, is above the 0.1 threshold.
    EXPECT_EQ(p.inkCount(0, 0, kSize, kSize), 100 * 80);
}

struct FillCase {
    eng::ImageFill fill;
    float amount;
    int expectedInk;          // of the 100 x 100 image
    // Empty when no pixel should be lit, as with an amount of 0.
    std::optional<Vec2> lit;  // offsets from the image's bottom-left corner
    Vec2 dark;
};

std::string fillName(eng::ImageFill fill) {
    switch (fill) {
        case eng::ImageFill::Whole:
            return "Whole";
        case eng::ImageFill::LeftToRight:
            return "LeftToRight";
        case eng::ImageFill::BottomToTop:
            return "BottomToTop";
        case eng::ImageFill::Radial:
            return "Radial";
    }
    // Reached only by a value outside the four enumerators; it still gives a usable name.
    return "Fill" + std::to_string(static_cast<int>(fill));
}

// GoogleTest finds this by the argument's namespace, so it has to stand beside FillCase; without
// it a failing case would be printed as raw bytes.
void PrintTo(const FillCase& c, std::ostream* out) {
    *out << fillName(c.fill) << " filled to " << c.amount << ", " << c.expectedInk
         << " pixels of ink";
}

// "Radial0_25": the fill and how far it goes.
std::string fillAndAmount(const ::testing::TestParamInfo<FillCase>& info) {
    // Test names may hold only letters, digits and underscores, so the amount cannot appear with
    // its decimal point.
    return fillName(info.param.fill) + numberName(info.param.amount);
}

class UiFillTest : public UiDrawTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiFillTest, FillAmountShowsThatPartOfTheImage) {
    const FillCase& c = GetParam();
    eng::Image& img = image(canvas(), {100, 100}, {100, 100});  // pixels 50..149
    img.fill = c.fill;
    img.setFillAmount(c.amount);
    Picture p = draw();
    // A cut running the height of the image that lands one column off changes the count by 100 and
    // passes; two columns off, 200, fails.
    EXPECT_NEAR(p.inkCount(0, 0, kSize, kSize), c.expectedInk, 150);
    // The strips below, above, left and right of the image. They overlap in the corners, which
    // does no harm because the sum must be zero.
    EXPECT_EQ(p.inkCount(0, 0, kSize, 50) + p.inkCount(0, 150, kSize, kSize) +
                  p.inkCount(0, 0, 50, kSize) + p.inkCount(150, 0, kSize, kSize),
              0)
        << "ink outside the image";
    if (c.lit) {
        Vec2 lit = Vec2(50) + *c.lit;
        expectNear(p.at(int(lit.x), int(lit.y)), {1, 1, 1, 1});
    }
    // Offsets may be negative: the Whole case gives {-10, -10}, which is pixel (40, 40), outside
    // the image, because a whole image has no dark part.
    Vec2 dark = Vec2(50) + c.dark;
    expectNear(p.at(int(dark.x), int(dark.y)), {0, 0, 0, 1});
}

// Ink is the amount times 10000 pixels. Radial 0.25 is the upper right quarter, 50 x 50 = 2500, so
// offset {75, 75} is lit and {75, 25} dark; at 0.75 only the upper left quarter stays dark.
INSTANTIATE_TEST_SUITE_P(
    Fills, UiFillTest,
    ::testing::Values(FillCase{eng::ImageFill::LeftToRight, 0.5f, 5000, Vec2{25, 50}, {75, 50}},
                      FillCase{eng::ImageFill::BottomToTop, 0.5f, 5000, Vec2{50, 25}, {50, 75}},
                      // Clockwise from straight up: half is the right side.
                      FillCase{eng::ImageFill::Radial, 0.5f, 5000, Vec2{75, 50}, {25, 50}},
                      FillCase{eng::ImageFill::Radial, 0.25f, 2500, Vec2{75, 75}, {75, 25}},
                      FillCase{eng::ImageFill::Radial, 0.75f, 7500, Vec2{25, 25}, {25, 75}},
                      FillCase{eng::ImageFill::LeftToRight, 0.0f, 0, std::nullopt, {50, 50}},
                      // Whole ignores the amount.
                      FillCase{eng::ImageFill::Whole, 0.5f, 10000, Vec2{90, 90}, {-10, -10}}),
    fillAndAmount);

struct AlphaCase {
    float groupAlpha, imageAlpha, expected;
};

void PrintTo(const AlphaCase& c, std::ostream* out) {
    *out << "group alpha " << c.groupAlpha << ", image alpha " << c.imageAlpha << ": "
         << c.expected;
}

// "Group0_5Image1"
std::string groupAndImageAlpha(const ::testing::TestParamInfo<AlphaCase>& info) {
    return "Group" + numberName(info.param.groupAlpha) + "Image" +
           numberName(info.param.imageAlpha);
}

class UiAlphaTest : public UiDrawTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(UiAlphaTest, CanvasGroupAlphaBlendsOverWhatIsBelow) {
    const AlphaCase& c = GetParam();
    eng::Node& root = canvas();
    eng::Node& panel = element(root, {100, 100}, {200, 200});
    panel.add<eng::CanvasGroup>().alpha = c.groupAlpha;
    image(panel, {100, 100}, {60, 60}, "", Color{1, 1, 1, c.imageAlpha});
    Picture p = draw();
    expectNear(p.at(100, 100), {c.expected, c.expected, c.expected, 1}, 3.0f / 255);
}

INSTANTIATE_TEST_SUITE_P(Alphas, UiAlphaTest,
                         ::testing::Values(AlphaCase{0.5f, 1, 0.5f}, AlphaCase{0.5f, 0.5f, 0.25f},
                                           AlphaCase{1, 0.5f, 0.5f}),
                         groupAndImageAlpha);

TEST_F(UiDrawTest, LaterElementsDrawOverEarlierOnes) {
    eng::Node& root = canvas();
    image(root, {100, 100}, {100, 100}, "", {1, 0, 0, 1});
    image(root, {100, 100}, {40, 40}, "", {0, 0, 1, 1});
    Picture p = draw();
    expectNear(p.at(100, 100), {0, 0, 1, 1});
    // Pixel (60, 100) is inside the red square, 50..149, but left of the blue one, 80..119, so red
    // must survive there.
    expectNear(p.at(60, 100), {1, 0, 0, 1});
}

// Unturned, the bar spans x 40..160 and y 90..110; a quarter turn about the centre swaps the two.
// Turned about its bottom-left corner it would land at x 20..40 instead.
TEST_F(UiDrawTest, RotationTurnsTheElementAboutItsCentre) {
    eng::Image& bar = image(canvas(), {100, 100}, {120, 20});
    bar.node().setLocalEulerAngles({0, 0, 90});
    Picture p = draw();
    eng::Rect ink = p.inkBox();
    EXPECT_NEAR(ink.min.x, 90, 1);
    EXPECT_NEAR(ink.max.x, 110, 1);
    EXPECT_NEAR(ink.min.y, 40, 1);
    EXPECT_NEAR(ink.max.y, 160, 1);
}

// The 200 pixel screen over 100 units doubles everything: centre 25 becomes pixel 50 and size 10
// becomes 20, hence 40..60.
TEST_F(UiDrawTest, CanvasScalesFromTheReferenceResolution) {
    eng::Node& root = canvas();
    root.get<eng::Canvas>()->referenceResolution = {100, 100};  // two pixels per unit
    image(root, {25, 25}, {10, 10});
    Picture p = draw();
    eng::Rect ink = p.inkBox();
    EXPECT_NEAR(ink.min.x, 40, 1);
    EXPECT_NEAR(ink.max.x, 60, 1);
    EXPECT_NEAR(ink.min.y, 40, 1);
    EXPECT_NEAR(ink.max.y, 60, 1);
}

TEST_F(UiDrawTest, UnknownSpriteDrawsAPlainRectangleAndIsReportedOnce) {
    image(canvas(), {100, 100}, {50, 50}, "no-such-sprite");
    LogCapture log;
    // Two draws are needed, because a report repeated per frame would show only from the second
    // one on.
    Picture first = draw();
    Picture second = draw();
    EXPECT_EQ(second.inkCount(0, 0, kSize, kSize), 50 * 50);
    int reports = 0;
    for (const auto& line : log.lines)
        if (line.text.find("no-such-sprite") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

TEST_F(UiDrawTest, EachAtlasReportsAnUnknownSpriteOnItsOwn) {
    image(canvas(), {100, 100}, {50, 50}, "no-such-sprite");
    LogCapture log;
    draw();
    // A new atlas of the same painted sprites has reported nothing yet.
    sprites = std::make_unique<render::SpriteAtlas>(paintedSprites());
    Picture p = draw();
    // A further draw with the new atlas must add no report, so the total stays at one for each
    // atlas.
    draw();
    EXPECT_EQ(p.inkCount(0, 0, kSize, kSize), 50 * 50);
    int reports = 0;
    for (const auto& line : log.lines)
        if (line.text.find("no-such-sprite") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 2);
}

TEST_F(UiDrawTest, SpritesKeepTheirShape) {
    eng::Node& root = canvas();
    image(root, {50, 150}, {80, 80}, "circle");
    // A wide button: the corners stay round at their own size instead of stretching.
    image(root, {100, 50}, {180, 60}, "rounded-rect");
    Picture p = draw();
    expectNear(p.at(50, 150), {1, 1, 1, 1});
    // The circle's box starts at (10, 110). This pixel is about 54 from the centre (50, 150),
    // beyond the radius of 40.
    expectNear(p.at(12, 112), {0, 0, 0, 1});  // the circle's corner
    expectNear(p.at(11, 21), {0, 0, 0, 1});   // the button's corner
    // The button's box starts at (10, 20), so this is 30 pixels along the bottom edge and two rows
    // up.
    expectNear(p.at(40, 22), {1, 1, 1, 1});   // past the corner radius: edge
    expectNear(p.at(100, 50), {1, 1, 1, 1});
}

TEST_F(UiDrawTest, SlicedFillCutsStraightAndKeepsTheRoundStart) {
    eng::Image& bar = image(canvas(), {100, 100}, {180, 60}, "rounded-rect");  // x 10..189
    bar.fill = eng::ImageFill::LeftToRight;
    bar.setFillAmount(0.5f);
    Picture p = draw();
    expectNear(p.at(11, 71), {0, 0, 0, 1});  // the left corner stays round
    // Half of 180 puts the cut at x = 100. One row above the bottom edge, just left of the cut, a
    // rounded end would leave this pixel dark.
    expectNear(p.at(98, 71), {1, 1, 1, 1});  // the cut is square
    expectNear(p.at(101, 100), {0, 0, 0, 1});
}
