/*
 * Takes the first size with a sufficient line skip, which relies on sizes() being ascending.
 */
#include "render/text_glyph_source.hpp"

namespace render {

int GlyphSource::rasterSizeFor(float linePixels) {
    if (!ok() || sizes().empty()) return 0;
    for (int size : sizes())
        if (static_cast<float>(lineSkip(size)) >= linePixels) return size;
    return sizes().back();
}

}  // namespace render
