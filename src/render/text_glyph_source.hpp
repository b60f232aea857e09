#pragma once
// Where the text renderer gets its glyphs: a font opened at run time (FontLibrary) or
// glyphs baked into a file at build time (BakedGlyphs). Both answer in whole pixels at
// a few raster sizes, so a label lays out the same from either.
#include <cstdint>
#include <optional>
#include <vector>

namespace render {

struct GlyphBitmap {
    int width = 0, height = 0;   // 0 x 0 for a glyph with no ink (a space)
    int left = 0;                // pen position to the bitmap's left edge, pixels
    int top = 0;                 // line top to the bitmap's top edge, pixels downwards
    int advance = 0;             // pen movement, pixels
    std::vector<uint8_t> alpha;  // coverage, rows top first
};

class GlyphSource {
  public:
    virtual ~GlyphSource() = default;

    // False when there is nothing to draw text with; every query then answers 0 or none.
    virtual bool ok() const = 0;
    // The raster sizes (pixels per em) glyphs come at, smallest first; text is scaled
    // from one of them to fit.
    virtual const std::vector<int>& sizes() const = 0;
    // The smallest raster size whose lines are at least `linePixels` apart (the largest
    // size for bigger text); 0 when not ok.
    int rasterSizeFor(float linePixels);
    // Pixels from one baseline to the next at that size; 0 when not ok.
    virtual int lineSkip(int size) = 0;
    // Pen movement past `c`, and the kerning adjustment between two neighbours.
    virtual int advance(char32_t c, int size) = 0;
    virtual int kerning(char32_t left, char32_t right, int size) = 0;
    // The glyph's bitmap; none when not ok or when the glyph cannot be drawn.
    virtual std::optional<GlyphBitmap> rasterize(char32_t c, int size) = 0;
};

}  // namespace render
