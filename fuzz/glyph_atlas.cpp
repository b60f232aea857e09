// Baked glyph atlas files, as the browser build reads them.
#include <vector>

#include "engine/core/log.hpp"
#include "fuzz_input.hpp"
#include "render/text_baked_glyphs.hpp"
#include "render/text_glyph_atlas.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A character the atlas lacks is reported; that is expected here.
    static const bool quiet = (eng::setLogSink([](eng::LogLevel, std::string_view) {}), true);
    (void)quiet;
    std::string error;
    std::optional<render::GlyphAtlas> atlas =
        render::decodeGlyphAtlas({data, size}, "fuzz.glyphs", error);
    // A refused file says why; an accepted one is exactly what it would write again.
    if (!atlas) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (render::encodeGlyphAtlas(*atlas) != std::vector<uint8_t>(data, data + size))
        __builtin_trap();
    // Every query stays inside the atlas's image and gives bitmaps of their own size.
    render::BakedGlyphs glyphs(std::move(*atlas));
    for (int pixels : glyphs.sizes())
        for (char32_t c : {U'A', U'关', render::kMissingGlyphCode}) {
            glyphs.advance(c, pixels);
            glyphs.kerning(c, U'A', pixels);
            std::optional<render::GlyphBitmap> b = glyphs.rasterize(c, pixels);
            if (b &&
                b->alpha.size() != static_cast<size_t>(b->width) * static_cast<size_t>(b->height))
                __builtin_trap();
        }
    return 0;
}
