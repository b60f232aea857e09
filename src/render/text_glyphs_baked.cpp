// The text backend of builds without a font library: the baked atlas only.
#include "engine/core/log.hpp"
#include "render/text_baked_glyphs.hpp"
#include "render/text_glyphs.hpp"

namespace render {

std::unique_ptr<GlyphSource> openGameGlyphs(const TextSettings& settings) {
    if (!settings.fontPath.empty())
        eng::logWarning("this build draws text from baked glyphs only; the font file \"" +
                        settings.fontPath + "\" is not used");
    if (settings.atlasPath.empty()) {
        eng::logError(
            "text is off: this build draws text from a baked glyph atlas and none was given");
        return std::make_unique<BakedGlyphs>(GlyphAtlas{});
    }
    return std::make_unique<BakedGlyphs>(settings.atlasPath);
}

bool fontLibraryBuiltIn() {
    return false;
}

}  // namespace render
