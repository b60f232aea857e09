/*
 * Turns a font and a set of characters into one glyph atlas. For each raster size it renders the
 * characters plus one the font is taken to lack, and gathers the kerning; then it packs all the
 * bitmaps, whatever their size, into a single image and copies their pixels in. The pixels can be
 * allocated only after packing, which settles the height. A character that cannot be rendered or a
 * full image ends the work with a reason in the error text.
 */
#include "glyphs/glyph_baker.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.hpp"
#include "render/sprite_packer.hpp"

namespace glyphs {

namespace {

// Nothing the font has: rendering it gives the font's box.
constexpr char32_t kNoSuchCharacter = 0x10FFFD;

struct Rendered {
    char32_t code;
    int sizeIndex;
    render::GlyphBitmap bitmap;
};

}  // namespace

std::optional<render::GlyphAtlas> bakeGlyphs(render::FontLibrary& font, const std::u32string& chars,
                                             std::string& error) {
    render::GlyphAtlas atlas;
    atlas.font = font.file().family.empty() ? font.file().path : font.file().family;
    std::vector<Rendered> rendered;
    const std::vector<int>& sizes = font.sizes();
    for (size_t s = 0; s < sizes.size(); ++s) {
        const int size = sizes[s];
        const int sizeIndex = static_cast<int>(s);
        atlas.sizes.push_back({size, font.lineSkip(size)});
        std::u32string all = chars;
        all.push_back(kNoSuchCharacter);
        for (char32_t c : all) {
            std::optional<render::GlyphBitmap> bitmap;
            if (c == kNoSuchCharacter) {
                // The font library warns about a missing glyph; here it is asked for on purpose.
                eng::setLogSink([](eng::LogLevel, std::string_view) {});
                bitmap = font.rasterize(c, size);
                eng::setLogSink({});
            } else {
                bitmap = font.rasterize(c, size);
            }
            if (!bitmap) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                error = "the font cannot render " + std::string(code) + " at " +
                        std::to_string(size) + " px";
                return std::nullopt;
            }
            // The box is stored under kMissingGlyphCode, not under the code it was rendered from,
            // and once for each size.
            rendered.push_back({c == kNoSuchCharacter ? render::kMissingGlyphCode : c, sizeIndex,
                                std::move(*bitmap)});
        }
        // Kerning depends on order, so left-right and right-left are both asked for; pairs with no
        // adjustment are left out.
        for (char32_t left : chars)
            for (char32_t right : chars)
                if (int adjust = font.kerning(left, right, size))
                    atlas.kerning.push_back({left, right, sizeIndex, adjust});
    }
    // Tallest first packs the shelves tightly.
    std::vector<size_t> order(rendered.size());
    // Indexes are sorted rather than bitmaps, so atlas.glyphs keeps the order of rendering; the
    // stable sort leaves equal heights in that order too.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&rendered](size_t a, size_t b) {
        return rendered[a].bitmap.height > rendered[b].bitmap.height;
    });
    render::ShelfPacker packer(kAtlasWidth, 1 << 14, 1);
    atlas.glyphs.resize(rendered.size());
    // Starts at one so that an image of inkless glyphs alone still has a row.
    int height = 1;
    for (size_t i : order) {
        const render::GlyphBitmap& b = rendered[i].bitmap;
        render::GlyphAtlas::Glyph& g = atlas.glyphs[i];
        g.code = rendered[i].code;
        g.sizeIndex = rendered[i].sizeIndex;
        g.advance = b.advance;
        g.left = b.left;
        g.top = b.top;
        g.width = b.width;
        g.height = b.height;
        if (b.width == 0 || b.height == 0) continue;  // no ink, no room
        std::optional<render::PackedRect> place = packer.place(b.width, b.height);
        if (!place) {
            error = "the glyphs do not fit a " + std::to_string(kAtlasWidth) + " x 16384 image";
            return std::nullopt;
        }
        g.x = place->x;
        g.y = place->y;
        // One more row than the lowest glyph needs: one 20 high at y 0 gives 21.
        height = std::max(height, place->y + place->height + 1);
    }
    atlas.width = kAtlasWidth;
    atlas.height = height;
    atlas.alpha.assign(static_cast<size_t>(atlas.width) * static_cast<size_t>(height), 0);
    for (size_t i = 0; i < rendered.size(); ++i) {
        const render::GlyphBitmap& b = rendered[i].bitmap;
        const render::GlyphAtlas::Glyph& g = atlas.glyphs[i];
        // Row 2 of a glyph at x 10, y 5 lands at (5 + 2) * 1024 + 10 = 7178. Glyphs without width
        // were never placed and have no row to copy.
        for (int y = 0; y < g.height && g.width > 0; ++y)
            std::copy_n(
                &b.alpha[static_cast<size_t>(y) * static_cast<size_t>(b.width)], b.width,
                &atlas.alpha[static_cast<size_t>(g.y + y) * static_cast<size_t>(atlas.width) +
                             static_cast<size_t>(g.x)]);
    }
    return atlas;
}

}  // namespace glyphs
