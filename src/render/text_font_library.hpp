#pragma once
// The game's font, opened with SDL2_ttf at a few raster sizes, and glyph bitmaps made
// from it on demand. Without a usable font it says so once and every query answers
// "nothing to draw", so the rest of the game runs on.
#include <map>
#include <set>
#include <string>

#include "render/text_font_finder.hpp"
#include "render/text_glyph_source.hpp"

typedef struct _TTF_Font TTF_Font;

namespace render {

struct FontSettings {
    std::string path;  // a font file; empty: ask fontconfig
    int faceIndex = 0;
    bool searchInstalled = true;  // ask fontconfig when there is no usable file
};

class FontLibrary : public GlyphSource {
  public:
    explicit FontLibrary(const FontSettings& settings = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ok() const override { return !file_.path.empty(); }
    const FontFile& file() const { return file_; }

    // Glyphs are rasterised at one of these sizes (pixels per em) and scaled to fit.
    static const std::vector<int>& rasterSizes();
    const std::vector<int>& sizes() const override { return rasterSizes(); }
    int lineSkip(int size) override;
    int advance(char32_t c, int size) override;
    int kerning(char32_t left, char32_t right, int size) override;
    std::optional<GlyphBitmap> rasterize(char32_t c, int size) override;
    // Whether the font has a glyph of its own for `c` (else it draws its box for it).
    bool provides(char32_t c);

  private:
    TTF_Font* fontAt(int size);
    bool open(const FontFile& file, std::string& why);

    FontFile file_;
    std::map<int, TTF_Font*> fonts_;
    std::set<char32_t> reportedMissing_;
    bool ttfStarted_ = false;
};

}  // namespace render
