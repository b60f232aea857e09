/*
 * Draws labels on a canvas and checks where their ink falls: centring, alignment, line spacing,
 * tint, a glyph atlas too small for its text, and no font at all. The tests place a label through
 * the UiDrawTest helpers, render it with draw() or drawWith() and measure the returned Picture.
 * Canvas units equal screen pixels, so the expected numbers follow from a label's centre and size.
 * Exact edges depend on the installed font, hence the tolerances.
 */
#include "render/text_font_finder.hpp"
#include "support/case_names.hpp"
#include "ui_draw_fixture.hpp"

using eng::Vec2;

struct TitleCase {
    const char* name;  // what the title says, in English
    const char* text;
};

void PrintTo(const TitleCase& c, std::ostream* out) {
    *out << c.name << ": \"" << c.text << "\"";
}

class ChineseLabelTest : public UiDrawTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(ChineseLabelTest, DrawsInkWhereTheLabelStands) {
    REQUIRE_INSTALLED_FONT();
    label(canvas(), {100, 100}, {180, 60}, GetParam().text);  // pixels 10..189 x 70..129
    Picture p = draw();
    // The area is half open, so 190 and 130 are one past the label's last pixels. The count rules
    // out a few stray dots.
    EXPECT_GT(p.inkCount(10, 70, 190, 130), 200);
    eng::Rect ink = p.inkBox();
    EXPECT_GE(ink.min.x, 10);
    EXPECT_LE(ink.max.x, 190);
    EXPECT_GE(ink.min.y, 70);
    EXPECT_LE(ink.max.y, 130);
    // Centred both ways.
    EXPECT_NEAR(ink.center().x, 100, 6);
    EXPECT_NEAR(ink.center().y, 100, 8);
}

INSTANTIATE_TEST_SUITE_P(LevelTitles, ChineseLabelTest,
                         ::testing::Values(TitleCase{"Level1", "关卡 1"},
                                           TitleCase{"BonusLevel", "奖励关卡"}),
                         ByCaseName());

struct AlignCase {
    eng::TextAlign align;
    // The label spans x 20 to 179. An ink box ends one past its last pixel, so right-aligned text
    // should reach 180, and Center sets neither end because its middle is checked instead.
    float expectedLeft, expectedRight;  // where the ink should reach, -1: anywhere
};

std::string alignName(eng::TextAlign align) {
    switch (align) {
        case eng::TextAlign::Left:
            return "Left";
        case eng::TextAlign::Center:
            return "Center";
        case eng::TextAlign::Right:
            return "Right";
    }
    // Reached for a value outside the three above, so that a printed case still has a name.
    return "Align" + std::to_string(static_cast<int>(align));
}

void PrintTo(const AlignCase& c, std::ostream* out) {
    *out << alignName(c.align);
    // Prints an end only when the case checks it; -1 would read like a position.
    if (c.expectedLeft >= 0) *out << ", ink from x " << c.expectedLeft;
    if (c.expectedRight >= 0) *out << ", ink to x " << c.expectedRight;
}

class TextAlignTest : public UiDrawTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, LinesAlignInTheRectangle) {
    REQUIRE_INSTALLED_FONT();
    label(canvas(), {100, 100}, {160, 60}, "Ab").alignment = GetParam().align;  // x 20..179
    eng::Rect ink = draw().inkBox();
    ASSERT_LT(ink.min.x, ink.max.x) << "no ink";
    if (GetParam().expectedLeft >= 0) {
        // The 5 pixels leave room for the blank margin a glyph has inside its advance.
        EXPECT_NEAR(ink.min.x, GetParam().expectedLeft, 5);
    }
    if (GetParam().expectedRight >= 0) {
        EXPECT_NEAR(ink.max.x, GetParam().expectedRight, 5);
    }
    if (GetParam().align == eng::TextAlign::Center) {
        EXPECT_NEAR(ink.center().x, 100, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignTest,
                         ::testing::Values(AlignCase{eng::TextAlign::Left, 20, -1},
                                           AlignCase{eng::TextAlign::Center, -1, -1},
                                           AlignCase{eng::TextAlign::Right, -1, 180}),
                         [](const auto& c) { return alignName(c.param.align); });

TEST_F(UiDrawTest, LineBreakStacksLinesOneFontSizeApart) {
    REQUIRE_INSTALLED_FONT();
    // The reference stays valid across the draws, so the same label can be given a second line
    // below.
    eng::Label& l = label(canvas(), {100, 100}, {180, 180}, "关卡", 40);
    eng::Rect one = draw().inkBox();
    l.text = "关卡\n关卡";
    eng::Rect two = draw().inkBox();
    // The second line adds one font size: ink 36 high for one line becomes 76 for two.
    EXPECT_NEAR(two.size().y, one.size().y + 40, 3);
    EXPECT_NEAR(two.min.x, one.min.x, 1);
    EXPECT_NEAR(two.max.x, one.max.x, 1);
    EXPECT_NEAR(two.center().y, 100, 4) << "the block stays centred";
}

TEST_F(UiDrawTest, LabelColourAndAlphaTintTheGlyphs) {
    REQUIRE_INSTALLED_FONT();
    label(canvas(), {100, 100}, {180, 60}, "奖励关卡").color = {1, 0, 0, 0.5f};
    Picture p = draw();
    float brightest = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            eng::Color c = p.at(x, y);
            brightest = std::max(brightest, c.r);
            // Red ink on a black background has no green or blue at any coverage, so even one step
            // of either is an error.
            EXPECT_EQ(c.g + c.b, 0) << "at " << x << ", " << y;
        }
    // Where a glyph covers a pixel fully, red 1 at alpha 0.5 over black gives 0.5. The margin is
    // three steps of 255.
    EXPECT_NEAR(brightest, 0.5f, 3.0f / 255);
}

TEST_F(UiDrawTest, FullGlyphAtlasStartsOverWithoutSpoilingQueuedText) {
    REQUIRE_INSTALLED_FONT();
    label(canvas(), {100, 100}, {200, 60}, "奖励关卡 12", 44);
    Picture roomy = draw();
    // Room for about two of these glyphs at a time.
    render::TextRenderer cramped(*installedFonts(), 96);
    Picture small = drawWith(cramped);
    // Shows that the atlas really did overflow; without that the comparison below would prove
    // nothing.
    EXPECT_GT(cramped.atlasResets(), 0);
    int differing = 0;
    for (size_t i = 0; i < roomy.rgba.size(); ++i)
        if (std::abs(int(roomy.rgba[i]) - int(small.rgba[i])) > 2) ++differing;
    // Had a reset replaced glyphs that queued text still pointed to, those letters would come out
    // wrong and differ here.
    EXPECT_EQ(differing, 0);
}

TEST_F(UiDrawTest, WithoutAFontLabelsDrawNothingAndImagesStillDo) {
    // Set up before the font library, which reports the failure while it is being made.
    LogCapture log;
    render::FontLibrary none(render::FontSettings{"", 0, false});
    EXPECT_FALSE(none.ok());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, eng::LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find("text is off"), std::string::npos) << log.lines[0].text;

    render::TextRenderer noText(none);
    eng::Node& root = canvas();
    image(root, {50, 100}, {40, 40});
    label(root, {150, 100}, {80, 60}, "关卡 1");
    Picture p = drawWith(noText);
    // The image covers x 30 to 69 and y 80 to 119, all in the left half, so its 1600 pixels are
    // the whole count. The label would stand at x 110 to 189, in the right half.
    EXPECT_EQ(p.inkCount(0, 0, 100, kSize), 40 * 40);
    EXPECT_EQ(p.inkCount(100, 0, kSize, kSize), 0);
    EXPECT_EQ(log.lines.size(), 1u) << "drawing adds no messages";
}
