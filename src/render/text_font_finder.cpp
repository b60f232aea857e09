/*
 * Builds one fontconfig query from family names, characters and a language, lets fontconfig rank
 * the installed fonts, and takes the first whose character set contains all the wanted characters.
 * Objects created here sit in owning wrappers, so an early return frees them, while values read
 * out of a font's pattern still belong to that pattern.
 */
#include "render/text_font_finder.hpp"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "engine/gfx/text.hpp"

namespace render {

namespace {

// Order matters: families are appended to the query in this order, and fontconfig gives earlier
// ones more weight.
const char* const kPreferredFamilies[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC"};

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CharSetFree {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;
using CharSet = std::unique_ptr<FcCharSet, CharSetFree>;
using FontSet = std::unique_ptr<FcFontSet, FontSetFree>;

CharSet charSetOf(const std::u32string& chars) {
    CharSet set(FcCharSetCreate());
    for (char32_t c : chars)
        FcCharSetAddChar(set.get(), static_cast<FcChar32>(c));
    return set;
}

// The font file of a pattern if its font has every needed character.
std::optional<FontFile> coveringFile(FcPattern* font, const FcCharSet* needed) {
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch) return std::nullopt;
    // A high rank does not promise full coverage, so a font lacking even one needed character is
    // turned down here.
    if (!FcCharSetIsSubset(needed, has)) return std::nullopt;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FontFile out;
    // Copied into a string because the pattern's memory goes away with the sorted set when
    // search() returns.
    out.path = reinterpret_cast<const char*>(file);
    int index = 0;
    // File and character set are required, but a missing index or family just leaves the default
    // in place.
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) out.faceIndex = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
        out.family = reinterpret_cast<const char*>(family);
    return out;
}

// Fonts fontconfig ranks for the pattern, best first; the first that covers wins.
std::optional<FontFile> search(FcConfig* config, FcPattern* pattern, const FcCharSet* needed) {
    // Both substitutions have to run before the sort, which expects a pattern with the
    // configuration's rules and defaults already applied.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off. Trimming drops fonts that add no new characters to those ranked
    // before them: if two fonts each held half of the set, a third holding all of it would vanish
    // from the list.
    FontSet sorted(FcFontSort(config, pattern, FcFalse, nullptr, &result));
    if (!sorted) return std::nullopt;
    for (int i = 0; i < sorted->nfont; ++i)
        if (auto file = coveringFile(sorted->fonts[i], needed)) return file;
    return std::nullopt;
}

std::u32string buildGlyphSet() {
    std::u32string set;
    // Printable ASCII from space to tilde, 95 characters.
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        set.push_back(c);
    set += eng::decodeUtf8("×÷一下不了保倍关励卡取变大奖完小建成持用继续胖获造高");
    return set;
}

}  // namespace

const std::u32string& gameGlyphSet() {
    static const std::u32string set = buildGlyphSet();
    return set;
}

std::optional<FontFile> findFontCovering(const std::u32string& needed, std::string& why) {
    if (!FcInit()) {
        why = "fontconfig could not start";
        return std::nullopt;
    }
    // Borrowed from fontconfig, so it gets no owning wrapper.
    FcConfig* config = FcConfigGetCurrent();
    CharSet wanted = charSetOf(needed);
    // One ranking: preferred families first, then whatever suits the characters best.
    Pattern pattern(FcPatternCreate());
    for (const char* family : kPreferredFamilies)
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    if (auto file = search(config, pattern.get(), wanted.get())) return file;
    why =
        "no installed font has all the game's characters (install fonts-wqy-microhei or "
        "fonts-noto-cjk, or give a font file)";
    return std::nullopt;
}

}  // namespace render
