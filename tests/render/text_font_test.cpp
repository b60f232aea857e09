/*
 * Checks the search for an installed font that covers a given set of characters, and the library
 * that turns characters into glyph bitmaps. Machines differ in their fonts, so the tests that need
 * a real one skip themselves when none is found. The failure paths use a character no font has and
 * a file that is not a font, and capture the log to see that a failure is reported once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/gfx/text.hpp"
#include "render/text_font_finder.hpp"
#include "render/text_font_library.hpp"
#include "ui_draw_fixture.hpp"

TEST(FontFinder, FindsAFontWithTheGamesChineseCharacters) {
    std::string why;
    std::optional<render::FontFile> font = render::findFontCovering(render::gameGlyphSet(), why);
    if (!font) GTEST_SKIP() << "no CJK font on this machine: " << why;
    EXPECT_TRUE(std::filesystem::exists(font->path)) << font->path;
    // The font really draws them: every CJK character of the set has ink.
    render::FontLibrary fonts({font->path, font->faceIndex, false});
    // Fallback is off in the settings above, so ok() means that this very file could be loaded.
    ASSERT_TRUE(fonts.ok());
    for (char32_t c : render::gameGlyphSet()) {
        // CJK ideographs start at U+4E00. Letters, digits and signs below it can be small or, like
        // the space, have no ink.
        if (c < 0x4E00) continue;
        std::optional<render::GlyphBitmap> glyph = fonts.rasterize(c, 32);
        ASSERT_TRUE(glyph.has_value());
        // Area of the bitmap in pixels: 8 x 7 = 56 would pass, an empty glyph gives 0.
        EXPECT_GT(glyph->width * glyph->height, 50) << "U+" << std::hex << unsigned(c);
    }
}

TEST(FontFinder, GlyphSetHasTheFixedTextsCharacters) {
    const std::u32string& set = render::gameGlyphSet();
    for (const char* text :
         {"关卡 ", "奖励关卡", "不用了", "继续", "获取 ", "倍!", "完成建造 ", " 完成?", "变高!",
          "变胖!", "变大!", "保持!", "保持大小下一关", "×÷%", "X1.4"})
        for (char32_t c : eng::decodeUtf8(text))
            EXPECT_NE(set.find(c), std::u32string::npos) << text;
    // The 95 printable ASCII characters, the signs × and ÷, and the 25 different Chinese
    // characters in the texts above. New text with a new character changes this sum.
    EXPECT_EQ(set.size(), 95u + 2 + 25);
}

TEST(FontFinder, NoFontCoversCharactersNoneHas) {
    std::string why;
    // A is easy to cover, so the search must fail on a single missing character.
    EXPECT_FALSE(render::findFontCovering(U"A\U0010FFFD", why).has_value());
    EXPECT_FALSE(why.empty());
}

TEST(FontLibrary, AFileThatIsNoFontFallsBackOnTheInstalledOne) {
    std::string path = ::testing::TempDir() + "not-a-font.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // library opens the file.
    std::ofstream(path) << "this is not a font";
    {
        // The block ends this capture before the next one starts, so each counts its own messages.
        LogCapture log;
        render::FontLibrary alone({path, 0, false});
        EXPECT_FALSE(alone.ok());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].text.find(path), std::string::npos) << log.lines[0].text;
        EXPECT_FALSE(alone.rasterize(U'A', 32).has_value());
        EXPECT_EQ(alone.rasterSizeFor(40), 0);
    }
    if (!installedFonts()) GTEST_SKIP() << "no CJK font on this machine for the fallback";
    LogCapture log;
    render::FontLibrary fallback({path, 0, true});
    EXPECT_TRUE(fallback.ok());
    // file() names the font in use, not the one asked for.
    EXPECT_NE(fallback.file().path, path);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, eng::LogLevel::Warning);
    std::filesystem::remove(path);
}

TEST(FontLibrary, GlyphBitmapsSitOnTheLine) {
    render::FontLibrary* fonts = installedFonts();
    if (!fonts) GTEST_SKIP() << "no CJK font on this machine";
    const int size = 64;
    std::optional<render::GlyphBitmap> x = fonts->rasterize(U'x', size);
    std::optional<render::GlyphBitmap> g = fonts->rasterize(U'g', size);
    std::optional<render::GlyphBitmap> space = fonts->rasterize(U' ', size);
    ASSERT_TRUE(x && g && space);
    // A space has no bitmap but still moves the pen.
    EXPECT_EQ(space->width * space->height, 0);
    EXPECT_GT(space->advance, 0);
    // Same line: both start at the x-height, and only g reaches below the baseline.
    EXPECT_NEAR(x->top, g->top, 3);
    // top + height is the lower edge, counted downwards; at size 64 the tail of g must reach more
    // than 6 pixels below x.
    EXPECT_GT(g->top + g->height, x->top + x->height + size / 10);
    EXPECT_GT(fonts->lineSkip(size), size);
}
