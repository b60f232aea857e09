#pragma once
// The game's font, opened with SDL2_ttf at a few raster sizes, and glyph bitmaps made
// from it on demand. Without a usable font it says so once and every query answers
// "nothing to draw", so the rest of the game runs on.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "render/text_font_finder.hpp"

typedef struct _TTF_Font TTF_Font;

namespace render {

struct FontSettings {
    std::string path;  // a font file; empty: ask fontconfig
    int faceIndex = 0;
    bool searchInstalled = true;  // ask fontconfig when there is no usable file
};

struct GlyphBitmap {
    int width = 0, height = 0;   // 0 x 0 for a glyph with no ink (a space)
    int left = 0;                // pen position to the bitmap's left edge, pixels
    int top = 0;                 // line top to the bitmap's top edge, pixels downwards
    int advance = 0;             // pen movement, pixels
    std::vector<uint8_t> alpha;  // coverage, rows top first
};

class FontLibrary {
  public:
    explicit FontLibrary(const FontSettings& settings = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ok() const { return !file_.path.empty(); }
    const FontFile& file() const { return file_; }

    // Glyphs are rasterised at one of these sizes (pixels per em) and scaled to fit.
    static const std::vector<int>& rasterSizes();
    // The smallest raster size whose lines are at least `linePixels` apart (the largest
    // size for bigger text); 0 without a font.
    int rasterSizeFor(float linePixels);
    // Pixels from one baseline to the next at that size; 0 without a font.
    int lineSkip(int size);
    // Pen movement past `c`, and the kerning adjustment between two neighbours.
    int advance(char32_t c, int size);
    int kerning(char32_t left, char32_t right, int size);
    // The glyph's bitmap; none without a font or when the glyph cannot be drawn.
    std::optional<GlyphBitmap> rasterize(char32_t c, int size);

  private:
    TTF_Font* fontAt(int size);
    bool open(const FontFile& file, std::string& why);

    FontFile file_;
    std::map<int, TTF_Font*> fonts_;
    std::set<char32_t> reportedMissing_;
    bool ttfStarted_ = false;
};

}  // namespace render
