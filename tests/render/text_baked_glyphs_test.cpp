/*
 * Checks the baked glyph atlas from its file up to the drawn label. A tiny hand-made atlas is
 * encoded, damaged in one place at a time and decoded, then written and read back whole, and
 * BakedGlyphs is queried on it for values worked out by hand. The atlas the game ships is then
 * compared with the installed font, first query by query and then as rendered labels. Those
 * comparisons need a font on the machine, and the label ones an OpenGL context as well; otherwise
 * they are skipped.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/gfx/text.hpp"
#include "glyph_atlas_file.hpp"
#include "render/text_baked_glyphs.hpp"
#include "render/text_glyph_atlas.hpp"
#include "ui_draw_fixture.hpp"

namespace {

// Two sizes, three glyphs (one without ink), one kerning pair, a 4 x 3 image.
render::GlyphAtlas smallAtlas() {
    // The image rows are {10, 20, 0, 0}, {30, 40, 5, 6} and {50, 60, 7, 8}. 'A' is the 2 x 3 box
    // at 0, 0 and the missing-glyph box the 2 x 2 one at 2, 1. 'A' and the space exist only at
    // size index 0 and the box only at index 1, which the query tests rely on.
    render::GlyphAtlas a;
    a.font = "Test Sans";
    a.sizes = {{12, 15}, {16, 20}};
    a.glyphs = {{U'A', 0, 7, 0, 3, 0, 0, 2, 3},
                {U' ', 0, 4, 0, 0, 0, 0, 0, 0},
                {render::kMissingGlyphCode, 1, 9, 1, 2, 2, 1, 2, 2}};
    a.kerning = {{U'A', U'A', 0, -1}};
    a.width = 4;
    a.height = 3;
    a.alpha = {10, 20, 0, 0, 30, 40, 5, 6, 50, 60, 7, 8};
    return a;
}

// Where the fields of smallAtlas() sit in its file.
constexpr size_t kSizeCountAt = 16, kGlyphCountAt = 36, kFirstGlyphAt = 40, kGlyphBytes = 36;

// Writes the lowest byte first, the order the file uses. The four bytes must already be there,
// since nothing is resized.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

struct DamageCase {
    const char* name;
    // Changes the encoded bytes in place and may also shorten or lengthen them.
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* expected;  // part of the error
};

std::string damageCaseName(const ::testing::TestParamInfo<DamageCase>& p) {
    return p.param.name;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DamageCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedGlyphAtlas : public ::testing::TestWithParam<DamageCase> {};

// Offsets follow from the layout: the size count at 16, two sizes of 8 bytes from 20, the glyph
// count at 36, then glyphs of 36 bytes. So 16 + 12 = 28 is the second size's pixelsPerEm, and
// setting it to 12 repeats the first, which the ascending order forbids. Within a glyph, +4 is the
// size index and +20 the x of its box: x 3 plus width 2 is 5, past the image's width of 4. Cutting
// at 40 + 10 leaves 10 bytes where three glyphs need 108, so the count itself is refused.
const DamageCase kDamageCases[] = {
    {"Empty", [](auto& b) { b.clear(); }, "not a glyph atlas"},
    {"OtherMagic", [](auto& b) { b[0] = 'X'; }, "not a glyph atlas"},
    {"EndsInTheSizes", [](auto& b) { b.resize(kSizeCountAt + 6); },
     "ends inside size 0 pixelsPerEm"},
    {"EndsInAGlyph", [](auto& b) { b.resize(kFirstGlyphAt + 10); }, "more than the file holds"},
    {"EndsInTheImage", [](auto& b) { b.pop_back(); }, "ends inside the image"},
    {"BytesAfterTheImage", [](auto& b) { b.push_back(0); }, "1 bytes follow the image"},
    {"NoSizes", [](auto& b) { putU32(b, kSizeCountAt, 0); }, "size count 0"},
    {"SizesOutOfOrder", [](auto& b) { putU32(b, kSizeCountAt + 12, 12); },
     "size 1: pixelsPerEm 12"},
    {"HugeGlyphCount", [](auto& b) { putU32(b, kGlyphCountAt, 0xFFFFFFFF); },
     "glyph count 4294967295"},
    {"GlyphPastTheImage", [](auto& b) { putU32(b, kFirstGlyphAt + 20, 3); },
     "glyph 0 (U+0041): its box 2 x 3 at 3, 0 runs past the image"},
    {"GlyphOfNoSize", [](auto& b) { putU32(b, kFirstGlyphAt + 4, 2); },
     "glyph 0 (U+0041): size index 2"},
    {"GlyphTwice", [](auto& b) { putU32(b, kFirstGlyphAt + kGlyphBytes, U'A'); },
     "glyph 1: U+0041 at size index 0 is there twice"},
    {"CodePointPastUnicode", [](auto& b) { putU32(b, kFirstGlyphAt, 0x110000); }, "past U+10FFFF"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedGlyphAtlas, ::testing::ValuesIn(kDamageCases),
                         damageCaseName);

TEST_P(DamagedGlyphAtlas, IsRefusedNamingTheFileAndTheField) {
    // Encoded afresh for each case, so damage does not carry over from one to the next.
    std::vector<uint8_t> bytes = render::encodeGlyphAtlas(smallAtlas());
    GetParam().damage(bytes);
    std::string error;
    EXPECT_FALSE(render::decodeGlyphAtlas(bytes, "game.glyphs", error).has_value());
    // The name passed to the decoder has to lead the message, so that a report tells which file is
    // bad.
    EXPECT_TRUE(error.starts_with("game.glyphs: ")) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

}  // namespace

TEST(GlyphAtlasFile, KeepsEveryGlyphMetricAndPixel) {
    const render::GlyphAtlas a = smallAtlas();
    const std::string path = ::testing::TempDir() + "small.glyphs";
    std::string error;
    ASSERT_TRUE(render::writeGlyphAtlas(path, a, error)) << error;
    std::optional<render::GlyphAtlas> b = render::readGlyphAtlas(path, error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->font, a.font);
    ASSERT_EQ(b->sizes.size(), 2u);
    EXPECT_EQ(b->sizes[1].pixelsPerEm, 16);
    EXPECT_EQ(b->sizes[1].lineSkip, 20);
    ASSERT_EQ(b->glyphs.size(), a.glyphs.size());
    // Compares all fields of a glyph at once, so a field added later is covered too. This relies
    // on the struct having no padding, whose bytes would be compared as well.
    for (size_t i = 0; i < a.glyphs.size(); ++i)
        EXPECT_EQ(std::memcmp(&b->glyphs[i], &a.glyphs[i], sizeof a.glyphs[i]), 0) << i;
    ASSERT_EQ(b->kerning.size(), 1u);
    EXPECT_EQ(b->kerning[0].adjust, -1);
    EXPECT_EQ(b->alpha, a.alpha);
    std::remove(path.c_str());
}

TEST(BakedGlyphs, AnswerFromTheAtlasAndDrawTheBoxForALackingCharacter) {
    // Has to exist before the glyphs are made, so that messages from loading are caught too.
    LogCapture log;
    render::BakedGlyphs baked(smallAtlas());
    ASSERT_TRUE(baked.ok());
    EXPECT_EQ(baked.sizes(), (std::vector<int>{12, 16}));
    EXPECT_EQ(baked.rasterSizeFor(16), 16);
    // A line larger than the largest baked size gets that largest size.
    EXPECT_EQ(baked.rasterSizeFor(100), 16);
    EXPECT_EQ(baked.lineSkip(12), 15);
    EXPECT_EQ(baked.lineSkip(13), 0) << "no such size";
    EXPECT_EQ(baked.advance(U'A', 12), 7);
    EXPECT_EQ(baked.kerning(U'A', U'A', 12), -1);
    EXPECT_EQ(baked.kerning(U'A', U' ', 12), 0);
    std::optional<render::GlyphBitmap> a = baked.rasterize(U'A', 12);
    ASSERT_TRUE(a);
    // The box is cut out of rows 4 wide: the first two values of each row, packed without gaps.
    EXPECT_EQ(a->alpha, (std::vector<uint8_t>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(a->top, 3);
    // Queries the atlas can answer, and the size it lacks, have logged nothing so far.
    EXPECT_TRUE(log.lines.empty());
    // At 16 px there is only the box: every character is drawn as it, reported once each.
    std::optional<render::GlyphBitmap> box = baked.rasterize(U'Z', 16);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->alpha, (std::vector<uint8_t>{5, 6, 7, 8}));
    // The advance is the box's 9 as well, so the layout matches what is drawn. Asking again for
    // the same character adds no second message.
    EXPECT_EQ(baked.advance(U'Z', 16), 9);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, eng::LogLevel::Warning);
    EXPECT_NE(log.lines[0].text.find("U+005A"), std::string::npos) << log.lines[0].text;
    // 'A' is there at 12 but not at 16, and has() wants it at both.
    EXPECT_FALSE(baked.has(U'A')) << "not at every size";
}

TEST(BakedGlyphs, AMissingFileTurnsTextOffWithOneError) {
    LogCapture log;
    render::BakedGlyphs baked(::testing::TempDir() + "no-such.glyphs");
    EXPECT_FALSE(baked.ok());
    // Without an atlas the queries answer 0 or nothing and log no more, which the single line
    // counted below confirms.
    EXPECT_EQ(baked.rasterSizeFor(40), 0);
    EXPECT_FALSE(baked.rasterize(U'A', 12).has_value());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, eng::LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find("no-such.glyphs: cannot be opened"), std::string::npos)
        << log.lines[0].text;
}

// The game's baked atlas answers every query as the font it was baked from.
TEST(BakedGlyphs, LayOutTheGamesTextsAsTheFontDoes) {
    render::FontLibrary* font = installedFonts();
    if (!font) GTEST_SKIP() << "no CJK font on this machine";
    render::BakedGlyphs baked(BONERUN_GLYPH_ATLAS_FILE);
    ASSERT_TRUE(baked.ok());
    // Stops here on a mismatch, because the loop below asks both sides for the font's sizes.
    ASSERT_EQ(baked.sizes(), font->sizes());
    for (float line : {10.0f, 19.0f, 30.0f, 57.0f, 200.0f})
        EXPECT_EQ(baked.rasterSizeFor(line), font->rasterSizeFor(line)) << line;
    for (int size : font->sizes()) {
        EXPECT_EQ(baked.lineSkip(size), font->lineSkip(size)) << size;
        for (const char* text :
             {"关卡 12", "+30 ×2 ÷2", "获取 3倍!", "AVATAR Wy.", "保持大小下一关"}) {
            const std::u32string chars = eng::decodeUtf8(text);
            for (size_t i = 0; i < chars.size(); ++i) {
                EXPECT_EQ(baked.advance(chars[i], size), font->advance(chars[i], size));
                // Kerning belongs to a pair, so it starts with the second character and looks back
                // at the one before.
                if (i > 0) {
                    EXPECT_EQ(baked.kerning(chars[i - 1], chars[i], size),
                              font->kerning(chars[i - 1], chars[i], size));
                }
                std::optional<render::GlyphBitmap> b = baked.rasterize(chars[i], size);
                std::optional<render::GlyphBitmap> f = font->rasterize(chars[i], size);
                // Both must answer even for a space, with a bitmap that may hold no pixels. The
                // check also guards the dereferences below.
                ASSERT_TRUE(b && f);
                EXPECT_EQ(b->left, f->left);
                EXPECT_EQ(b->top, f->top);
                EXPECT_EQ(b->alpha, f->alpha) << text << " at " << size;
            }
        }
    }
}

namespace {

struct LabelCase {
    const char* name;
    const char* text;
    float fontSize;
};

std::string labelCaseName(const ::testing::TestParamInfo<LabelCase>& p) {
    return p.param.name;
}

void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

// UiDrawTest already derives from the GoogleTest fixture, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second fixture base.
class BakedLabel : public UiDrawTest, public ::testing::WithParamInterface<LabelCase> {};

const LabelCase kLabelCases[] = {
    {"LevelTitle", "关卡 27", 44},    {"GateNumber", "+30", 60},
    {"Multiplier", "×2 ÷2", 28},      {"Offer", "获取 3倍!", 33},
    {"SmallCounter", "x 0 1234", 13}, {"TwoLines", "完成建造\nBIG HOUSE?", 24},
};

INSTANTIATE_TEST_SUITE_P(Cases, BakedLabel, ::testing::ValuesIn(kLabelCases), labelCaseName);

// A label drawn from the baked atlas covers the same pixels as one drawn from the font.
TEST_P(BakedLabel, LooksAsTheFontsLabel) {
    REQUIRE_INSTALLED_FONT();
    render::BakedGlyphs baked(BONERUN_GLYPH_ATLAS_FILE);
    ASSERT_TRUE(baked.ok());
    render::TextRenderer bakedText(baked);
    label(canvas(), {100, 100}, {200, 120}, GetParam().text, GetParam().fontSize);
    Picture fromFont = draw();
    // The same label in the same world is drawn again, so the source of the glyphs is the one
    // thing that changed.
    Picture fromAtlas = drawWith(bakedText);
    const eng::Rect a = fromFont.inkBox(), b = fromAtlas.inkBox();
    // Two blank pictures would agree perfectly, so there must be ink first.
    ASSERT_GT(a.size().x, 0);
    EXPECT_NEAR(b.min.x, a.min.x, 1);
    EXPECT_NEAR(b.max.x, a.max.x, 1);
    EXPECT_NEAR(b.min.y, a.min.y, 1);
    EXPECT_NEAR(b.max.y, a.max.y, 1);
    int differing = 0;
    // Goes through channel bytes, four to a pixel, and lets each be off by 2 of 255 for rounding.
    for (size_t i = 0; i < fromFont.rgba.size(); ++i)
        if (std::abs(int(fromFont.rgba[i]) - int(fromAtlas.rgba[i])) > 2) ++differing;
    EXPECT_EQ(differing, 0);
}

}  // namespace
