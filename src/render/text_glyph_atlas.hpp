#pragma once
// The baked glyph atlas: every glyph the game can show, at every raster size, rendered
// at build time and kept in one file the browser build loads without any font code.
//
// The file, all numbers 32-bit little-endian:
//   "BRGLYPH1"
//   width, height                       the image, in pixels
//   sizeCount, then per size:           pixelsPerEm, lineSkip (smallest size first)
//   glyphCount, then per glyph:         code point, size index, advance, left, top,
//                                       x, y, width, height (its box in the image)
//   kerningCount, then per pair:        left, right, size index, adjustment
//   nameLength, then that many bytes:   the font it was baked from (UTF-8)
//   width * height bytes:               coverage, rows top first
// Metrics are as the font library gives them: pixels, `top` from the line's top down.
// Code point 0 is the font's box, drawn for a character the atlas does not have.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace render {

inline constexpr char32_t kMissingGlyphCode = 0;

struct GlyphAtlas {
    struct Size {
        int pixelsPerEm = 0;
        int lineSkip = 0;
    };
    struct Glyph {
        char32_t code = 0;
        int sizeIndex = 0;
        int advance = 0, left = 0, top = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Kerning {
        char32_t left = 0, right = 0;
        int sizeIndex = 0;
        int adjust = 0;
    };
    std::string font;
    std::vector<Size> sizes;
    std::vector<Glyph> glyphs;
    std::vector<Kerning> kerning;
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // width * height coverage, rows top first
};

std::vector<uint8_t> encodeGlyphAtlas(const GlyphAtlas& atlas);
// None, with the reason in `error` (naming `name`, the item and the field), for bytes
// that are not a whole, consistent atlas.
std::optional<GlyphAtlas> decodeGlyphAtlas(std::span<const uint8_t> bytes, const std::string& name,
                                           std::string& error);

bool writeGlyphAtlas(const std::string& path, const GlyphAtlas& atlas, std::string& error);
std::optional<GlyphAtlas> readGlyphAtlas(const std::string& path, std::string& error);

}  // namespace render
