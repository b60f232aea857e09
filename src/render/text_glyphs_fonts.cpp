// The native text backend: SDL2_ttf and fontconfig, or a baked atlas when asked for one.
#include "render/text_baked_glyphs.hpp"
#include "render/text_font_library.hpp"
#include "render/text_glyphs.hpp"

namespace render {

std::unique_ptr<GlyphSource> openGameGlyphs(const TextSettings& settings) {
    if (!settings.atlasPath.empty()) return std::make_unique<BakedGlyphs>(settings.atlasPath);
    return std::make_unique<FontLibrary>(FontSettings{settings.fontPath});
}

bool fontLibraryBuiltIn() {
    return true;
}

}  // namespace render
