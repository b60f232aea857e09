#pragma once
// Glyphs from an atlas baked at build time (bonerun-glyphs): the text backend of builds
// without a font library, the browser's among them. It answers as the font it was baked
// from would, so labels lay out and look the same. A character the atlas lacks draws as
// the font's box, with one warning naming it.
#include <set>
#include <string>
#include <unordered_map>

#include "render/text_glyph_atlas.hpp"
#include "render/text_glyph_source.hpp"

namespace render {

class BakedGlyphs : public GlyphSource {
  public:
    // Reads the atlas file; a missing or damaged file logs one error and text is off.
    explicit BakedGlyphs(const std::string& path);
    explicit BakedGlyphs(GlyphAtlas atlas);

    bool ok() const override { return !atlas_.sizes.empty(); }
    const std::vector<int>& sizes() const override { return sizes_; }
    int lineSkip(int size) override;
    int advance(char32_t c, int size) override;
    int kerning(char32_t left, char32_t right, int size) override;
    std::optional<GlyphBitmap> rasterize(char32_t c, int size) override;

    // Whether the atlas has `c` at every raster size.
    bool has(char32_t c) const;
    const GlyphAtlas& atlas() const { return atlas_; }

  private:
    void index();
    int sizeIndex(int size) const;
    // The glyph of `c` at the size, the font's box in its place, or null.
    const GlyphAtlas::Glyph* glyph(char32_t c, int size);

    GlyphAtlas atlas_;
    std::vector<int> sizes_;
    std::unordered_map<uint64_t, size_t> glyphs_;  // (size index, code) -> glyphs index
    std::unordered_map<uint64_t, int> kerning_;    // (size index, left, right) -> adjustment
    std::set<char32_t> reportedMissing_;
};

}  // namespace render
