// bonerun-glyphs: bakes every character the game can show into a glyph atlas file, for
// builds that draw text without a font library (the browser's). Run at build time.
//   bonerun-glyphs --content DIR --sources DIR [--sources DIR ...] --out FILE
//                  [--font FILE] [--preview FILE.png] [--list]
// Fails, naming each string and where it came from, when the font lacks a character.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/gfx/text.hpp"
#include "glyphs/glyph_baker.hpp"
#include "glyphs/shown_text.hpp"
#include "render/png_file.hpp"
#include "render/text_font_library.hpp"
#include "render/text_glyph_atlas.hpp"

namespace {

const char* const kUsage =
    "usage: bonerun-glyphs --content DIR --sources DIR [--sources DIR ...] --out FILE\n"
    "                      [--font FILE] [--preview FILE.png] [--list]\n";

// Filled by parse(); font and preview may stay empty, but content, sources and out may not.
struct Options {
    std::string content, out, font, preview;
    std::vector<std::string> sources;
    bool list = false;
};

bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list") {
            o.list = true;
            continue;
        }
        if (arg != "--content" && arg != "--sources" && arg != "--out" && arg != "--font" &&
            arg != "--preview") {
            error = "unknown argument '" + arg + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        // Takes the next argument and steps over it. --sources adds to a list, while for the
        // others the last one given wins.
        const std::string v = argv[++i];
        if (arg == "--content") o.content = v;
        if (arg == "--sources") o.sources.push_back(v);
        if (arg == "--out") o.out = v;
        if (arg == "--font") o.font = v;
        if (arg == "--preview") o.preview = v;
    }
    // Checked after the loop, so the arguments may come in any order.
    if (o.content.empty() || o.sources.empty() || o.out.empty()) {
        error = "--content, --sources and --out are needed";
        return false;
    }
    return true;
}

// Pads to four hex digits and grows beyond: 0x41 gives U+0041, 0x1F600 gives U+1F600.
std::string codePointName(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// The file is rewritten only when the atlas changed, so what depends on it is not redone.
bool writeIfChanged(const std::string& path, const render::GlyphAtlas& atlas, std::string& error) {
    const std::vector<uint8_t> bytes = render::encodeGlyphAtlas(atlas);
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty, so a first run goes on to write. The extra
    // parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    if (old == bytes) return true;
    return render::writeGlyphAtlas(path, atlas, error);
}

bool writePreview(const std::string& path, const render::GlyphAtlas& atlas, std::string& error) {
    std::vector<uint8_t> rgba;
    rgba.reserve(atlas.alpha.size() * 4);
    // Coverage becomes an opaque grey: alpha 128 turns into 128, 128, 128, 255, so glyphs show
    // white on black.
    for (uint8_t a : atlas.alpha)
        for (uint8_t v : {a, a, a, uint8_t{255}})
            rgba.push_back(v);
    return render::writePng(path, atlas.width, atlas.height, rgba, error);
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    Options o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        std::cerr << "bonerun-glyphs: " << error << "\n" << kUsage;
        // Status 2 is for a wrong command line; the failures handled later give 1.
        return 2;
    }
    // Shared by all the folders, so one run can name the problems of each before it stops.
    std::vector<std::string> errors;
    std::vector<glyphs::ShownText> texts = glyphs::contentTexts(o.content, errors);
    for (const std::string& dir : o.sources) {
        std::vector<glyphs::ShownText> found = glyphs::sourceTexts(dir, errors);
        texts.insert(texts.end(), found.begin(), found.end());
    }
    for (const std::string& e : errors)
        std::cerr << "bonerun-glyphs: " << e << "\n";
    if (!errors.empty()) return 1;
    const std::u32string chars = glyphs::charactersOf(texts);

    render::FontLibrary font(render::FontSettings{o.font});
    if (!font.ok()) {
        std::cerr << "bonerun-glyphs: no font to bake with\n";
        return 1;
    }
    // Every character the font cannot draw, with each text that shows it.
    std::map<char32_t, std::vector<const glyphs::ShownText*>> missing;
    // missing keeps pointers into texts, so texts must not change from here on. The test against
    // chars passes over control characters such as a newline, which charactersOf leaves out and
    // the font need not draw.
    for (const glyphs::ShownText& t : texts)
        for (char32_t c : eng::decodeUtf8(t.text))
            if (chars.find(c) != std::u32string::npos && !font.provides(c))
                missing[c].push_back(&t);
    // Printable ASCII is baked whether or not a text shows it. The bare missing[c] adds an entry
    // with an empty list, or leaves a filled one as it is; the empty list is what prints
    // "(printable ASCII)" below.
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        if (!font.provides(c)) missing[c];
    if (!missing.empty()) {
        for (const auto& [c, shownBy] : missing) {
            std::cerr << "bonerun-glyphs: " << font.file().path << " has no " << codePointName(c)
                      << (shownBy.empty() ? " (printable ASCII)" : "") << "\n";
            for (const glyphs::ShownText* t : shownBy)
                std::cerr << "  in \"" << t->text << "\" (" << t->origin << ")\n";
        }
        return 1;
    }

    std::optional<render::GlyphAtlas> atlas = glyphs::bakeGlyphs(font, chars, error);
    // The order matters: the atlas is looked at only if it exists, and the preview is written only
    // after the atlas file has been dealt with. Each step is given error to put its reason in.
    if (!atlas || !writeIfChanged(o.out, *atlas, error) ||
        (!o.preview.empty() && !writePreview(o.preview, *atlas, error))) {
        std::cerr << "bonerun-glyphs: " << error << "\n";
        return 1;
    }
    if (o.list) {
        std::string shown;
        // chars has no control characters, so nothing that passes here comes before U+00A0.
        for (char32_t c : chars)
            if (c > 0x7E) shown += " " + codePointName(c);
        std::cout << "beyond ASCII:" << shown << "\n";
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The byte count comes from encoding the atlas once more, since writeIfChanged does not hand
    // its bytes back.
    std::printf(
        "bonerun-glyphs: %zu characters from %zu texts at %zu sizes, font %s, image %d x %d, "
        "%zu kerning pairs, %zu bytes, %.2f s\n",
        chars.size(), texts.size(), atlas->sizes.size(), atlas->font.c_str(), atlas->width,
        atlas->height, atlas->kerning.size(), render::encodeGlyphAtlas(*atlas).size(), seconds);
    return 0;
}
