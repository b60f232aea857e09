/*
 * Checks that text which can reach the screen is found, and that the baked atlas can draw it.
 * glyphs::literalsOf is tried first on small snippets of C++ source. The later tests gather the
 * real texts through everyShownText, which joins the strings of the content directory with the
 * literals under src and app, each carrying the place it came from. Those places let a failure
 * point at a file and line. The directories and the atlas path are macros set by the build, so the
 * atlas must be baked before its test runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/gfx/text.hpp"
#include "glyph_atlas_file.hpp"
#include "glyphs/shown_text.hpp"
#include "render/text_baked_glyphs.hpp"
#include "render/text_font_finder.hpp"

namespace {

// The two lists run in parallel: texts[i] is expected on line lines[i], counted from 1. Give both
// the same length, because the test indexes lines by the position of the found text.
struct LiteralCase {
    const char* name;
    const char* source;
    std::vector<std::string> texts;
    std::vector<int> lines;
};

// GoogleTest accepts only letters, digits and underscores in such a name, and it must be unique
// within the suite.
std::string literalCaseName(const ::testing::TestParamInfo<LiteralCase>& p) {
    return p.param.name;
}

void PrintTo(const LiteralCase& c, std::ostream* os) {
    *os << c.name;
}

class SourceLiterals : public ::testing::TestWithParam<LiteralCase> {};

const LiteralCase kLiteralCases[] = {
    {"PlainAndComposed", "t->text = \"关卡 \" + std::to_string(n);", {"关卡 "}, {1}},
    {"CommentsAreSkipped", "// \"not shown\"\n/* \"nor this\"\n */ x = \"shown\";", {"shown"}, {3}},
    {"EscapesAreDecoded", R"(s = "a\"b\\c\u00D7\x41\n";)", {"a\"b\\c×A\n"}, {1}},
    {"RawStringsKeepTheirText",
     "s = R\"x(a \"quoted\" )\nline)x\"; t = \"after\";",
     {"a \"quoted\" )\nline", "after"},
     {1, 2}},
    {"CharacterLiteralsCount", "c = U'÷'; d = '\\'';", {"÷", "'"}, {1, 1}},
    {"DigitSeparatorsAreNoQuotes", "n = 1'000'000; s = \"k\";", {"k"}, {1}},
    {"PrefixedStrings", "a = u8\"变高!\"; b = L\"w\";", {"变高!", "w"}, {1, 1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SourceLiterals, ::testing::ValuesIn(kLiteralCases),
                         literalCaseName);

// Literals must come back in source order, and the given path is kept as it stands in front of the
// line number.
TEST_P(SourceLiterals, AreFoundWithTheirLines) {
    const LiteralCase& c = GetParam();
    std::vector<glyphs::ShownText> found = glyphs::literalsOf(c.source, "src/x.cpp");
    ASSERT_EQ(found.size(), c.texts.size()) << c.source;
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].text, c.texts[i]);
        EXPECT_EQ(found[i].origin, "src/x.cpp:" + std::to_string(c.lines[i]));
    }
}

// Texts that occur in several places stay in the list once per place, so each origin can be
// reported. Callers must look at errors themselves, since the texts come back either way.
std::vector<glyphs::ShownText> everyShownText(std::vector<std::string>& errors) {
    std::vector<glyphs::ShownText> texts = glyphs::contentTexts(BONERUN_CONTENT_DIR, errors);
    for (const char* dir : {BONERUN_SOURCE_DIR "/src", BONERUN_SOURCE_DIR "/app"}) {
        std::vector<glyphs::ShownText> found = glyphs::sourceTexts(dir, errors);
        texts.insert(texts.end(), found.begin(), found.end());
    }
    return texts;
}

// The text must match exactly, trailing spaces included, but the origin only by its start. Ending
// originStart at the colon after a file name accepts any line of that file, so edits that move a
// caption do not break the test.
bool shows(const std::vector<glyphs::ShownText>& texts, const std::string& text,
           const std::string& originStart) {
    return std::any_of(texts.begin(), texts.end(), [&](const glyphs::ShownText& t) {
        return t.text == text && t.origin.starts_with(originStart);
    });
}

}  // namespace

TEST(ShownTexts, GatherTheContentsStringsAndTheCodesCaptions) {
    std::vector<std::string> errors;
    std::vector<glyphs::ShownText> texts = everyShownText(errors);
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // A caption from the content, with its place in the file, and pieces the code
    // composes labels from.
    EXPECT_TRUE(
        shows(texts, "保持大小下一关", "content/templates/kiosks.json: /look/keepSizeCaption"));
    EXPECT_TRUE(shows(texts, "关卡 ", "src/shop/upgrade_button_controller.cpp:"));
    EXPECT_TRUE(shows(texts, "获取 ", "src/end_sequence/mini_game_controller.cpp:"));
    EXPECT_TRUE(shows(texts, "倍!", "src/end_sequence/mini_game_controller.cpp:"));
    EXPECT_TRUE(shows(texts, " 完成?", "src/meta/meta_buildable_item_controller.cpp:"));
    // The characters the native font search asks for are all among them.
    const std::u32string chars = glyphs::charactersOf(texts);
    for (char32_t c : render::gameGlyphSet())
        EXPECT_NE(chars.find(c), std::u32string::npos) << "U+" << std::hex << unsigned(c);
}

TEST(ShownTexts, ABrokenContentFileIsNamed) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "glyph-content";
    std::filesystem::create_directories(dir / "levels");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // contentTexts reads it.
    std::ofstream(dir / "levels" / "bad.json") << "{\"name\": ";
    std::ofstream(dir / "good.json") << "{\"a\": [\"x\", {\"b\": \"y\"}]}";
    std::vector<std::string> errors;
    std::vector<glyphs::ShownText> texts = glyphs::contentTexts(dir, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "glyph-content/levels/bad.json: not valid JSON");
    // One bad file does not stop the others from being read. Only values count, not the keys "a"
    // and "b", and the origin steps through the array by index: "y" sits in element 1 of "a",
    // under "b".
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "y");
    EXPECT_EQ(texts[1].origin, "glyph-content/good.json: /a/1/b");
    std::filesystem::remove_all(dir);
}

// The baked atlas of this build has every character of every text the game can show,
// at every raster size; a new caption with a character it lacks fails here by name.
TEST(BakedGlyphAtlas, HasEveryCharacterOfEveryShownText) {
    render::BakedGlyphs baked(BONERUN_GLYPH_ATLAS_FILE);
    ASSERT_TRUE(baked.ok()) << "no glyph atlas at " << BONERUN_GLYPH_ATLAS_FILE
                            << "; the bonerun_glyph_atlas target bakes it";
    std::vector<std::string> errors;
    std::vector<glyphs::ShownText> texts = everyShownText(errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Without a floor, a gathering step that found next to nothing would let the coverage check
    // pass.
    ASSERT_GT(texts.size(), 1000u);
    // Digits added to a caption at run time need not stand in any literal, so printable ASCII is
    // required outright.
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        EXPECT_TRUE(baked.has(c)) << "printable ASCII " << char(c);
    int missing = 0;
    // Control characters such as newlines need no glyph. The count goes up last in the condition,
    // so it covers just the lacking characters, once per occurrence; after 20 messages it still
    // counts on silently.
    for (const glyphs::ShownText& t : texts)
        for (char32_t c : eng::decodeUtf8(t.text))
            if (c >= 0x20 && !baked.has(c) && ++missing <= 20)
                ADD_FAILURE() << "the atlas has no U+" << std::hex << std::uppercase << unsigned(c)
                              << " of \"" << t.text << "\" (" << t.origin << ")";
    EXPECT_EQ(missing, 0);
}
