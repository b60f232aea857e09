#pragma once
// Finding a font for the game's texts through fontconfig. The UI's Chinese strings
// need a CJK font; the glyph set is ASCII, "×", "÷" and the CJK characters of the
// fixed texts.
#include <optional>
#include <string>

namespace render {

struct FontFile {
    std::string path;
    int faceIndex = 0;  // the face inside a collection (.ttc)
    std::string family;
};

// Every character the game's fixed texts use.
const std::u32string& gameGlyphSet();

// The first installed font that has every character of `needed`: the preferred families
// ("WenQuanYi Micro Hei", "Noto Sans CJK SC") first, then any font fontconfig ranks best
// for those characters. None, with the reason in `why`, when no font has them all.
std::optional<FontFile> findFontCovering(const std::u32string& needed, std::string& why);

}  // namespace render
