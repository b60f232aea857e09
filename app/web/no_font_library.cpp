// The browser build's font library, until glyphs baked at build time come with the page:
// there is no font to open here (no SDL2_ttf, no fontconfig), so it reports none and the
// text renderer draws nothing, while the rest of the game draws and plays as usual.
#include "render/text_font_library.hpp"

namespace render {

FontLibrary::FontLibrary(const FontSettings&) {}

FontLibrary::~FontLibrary() = default;

const std::vector<int>& FontLibrary::rasterSizes() {
    static const std::vector<int> none;
    return none;
}

int FontLibrary::rasterSizeFor(float) {
    return 0;
}

int FontLibrary::lineSkip(int) {
    return 0;
}

int FontLibrary::advance(char32_t, int) {
    return 0;
}

int FontLibrary::kerning(char32_t, char32_t, int) {
    return 0;
}

std::optional<GlyphBitmap> FontLibrary::rasterize(char32_t, int) {
    return std::nullopt;
}

}  // namespace render
