/*
 * Answers text measuring and drawing queries from a glyph atlas held in memory. Once atlas_ is
 * filled, index() builds the hash maps that lookups go through. A query turns its pixel size into
 * a size index, packs that with the character into a key, and reads the entry found. A size the
 * atlas was not baked at gives 0 or nothing, without a warning.
 */
#include "render/text_baked_glyphs.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/log.hpp"

namespace render {

namespace {

// The size index sits above the character's 32 bits, so 'A' (0x41) at size index 2 becomes
// 0x200000041.
uint64_t glyphKey(int sizeIndex, char32_t c) {
    return static_cast<uint64_t>(sizeIndex) << 32 | c;
}

// Code points take 21 bits each.
uint64_t pairKey(int sizeIndex, char32_t left, char32_t right) {
    // 2^21 is above 0x10FFFF, so no valid code point spills into the next field.
    return static_cast<uint64_t>(sizeIndex) << 42 | static_cast<uint64_t>(left) << 21 | right;
}

}  // namespace

BakedGlyphs::BakedGlyphs(const std::string& path) {
    std::string error;
    std::optional<GlyphAtlas> read = readGlyphAtlas(path, error);
    if (!read) {
        eng::logError("text is off: " + error);
        return;
    }
    atlas_ = std::move(*read);
    index();
}

BakedGlyphs::BakedGlyphs(GlyphAtlas atlas) : atlas_(std::move(atlas)) {
    index();
}

// Positions in sizes_ must match atlas_.sizes, since they are the size indices in the keys.
// emplace keeps the first entry of a repeated key, so the earlier of two equal kerning pairs
// counts.
void BakedGlyphs::index() {
    for (const GlyphAtlas::Size& s : atlas_.sizes)
        sizes_.push_back(s.pixelsPerEm);
    for (size_t i = 0; i < atlas_.glyphs.size(); ++i)
        glyphs_.emplace(glyphKey(atlas_.glyphs[i].sizeIndex, atlas_.glyphs[i].code), i);
    for (const GlyphAtlas::Kerning& k : atlas_.kerning)
        kerning_.emplace(pairKey(k.sizeIndex, k.left, k.right), k.adjust);
}

int BakedGlyphs::sizeIndex(int size) const {
    auto it = std::find(sizes_.begin(), sizes_.end(), size);
    return it == sizes_.end() ? -1 : static_cast<int>(it - sizes_.begin());
}

bool BakedGlyphs::has(char32_t c) const {
    for (size_t i = 0; i < sizes_.size(); ++i)
        if (!glyphs_.contains(glyphKey(static_cast<int>(i), c))) return false;
    // With no sizes the loop checks nothing; ok() then makes the answer false.
    return ok();
}

const GlyphAtlas::Glyph* BakedGlyphs::glyph(char32_t c, int size) {
    const int s = sizeIndex(size);
    if (s < 0) return nullptr;
    auto it = glyphs_.find(glyphKey(s, c));
    if (it != glyphs_.end()) return &atlas_.glyphs[it->second];
    // Keyed by character alone, so one lacking at three sizes still warns once.
    if (reportedMissing_.insert(c).second) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        eng::logWarning("the baked glyphs (" + atlas_.font + ") have no " + code +
                        "; bake them again with the text that shows it");
    }
    it = glyphs_.find(glyphKey(s, kMissingGlyphCode));
    return it == glyphs_.end() ? nullptr : &atlas_.glyphs[it->second];
}

int BakedGlyphs::lineSkip(int size) {
    const int s = sizeIndex(size);
    return s < 0 ? 0 : atlas_.sizes[static_cast<size_t>(s)].lineSkip;
}

int BakedGlyphs::advance(char32_t c, int size) {
    const GlyphAtlas::Glyph* g = glyph(c, size);
    return g ? g->advance : 0;
}

int BakedGlyphs::kerning(char32_t left, char32_t right, int size) {
    const int s = sizeIndex(size);
    if (s < 0) return 0;
    auto it = kerning_.find(pairKey(s, left, right));
    return it == kerning_.end() ? 0 : it->second;
}

std::optional<GlyphBitmap> BakedGlyphs::rasterize(char32_t c, int size) {
    const GlyphAtlas::Glyph* g = glyph(c, size);
    if (!g) return std::nullopt;
    GlyphBitmap out;
    out.width = g->width;
    out.height = g->height;
    out.left = g->left;
    out.top = g->top;
    out.advance = g->advance;
    out.alpha.resize(static_cast<size_t>(g->width) * static_cast<size_t>(g->height));
    // A glyph of zero width may sit at the image's far edge, where indexing could pass the end, so
    // it copies nothing. Row 2 of a glyph at x 10, y 3 in a 256-wide image starts at 5 * 256 + 10
    // = 1290.
    for (int y = 0; g->width > 0 && y < g->height; ++y)
        std::copy_n(
            &atlas_.alpha[static_cast<size_t>(g->y + y) * static_cast<size_t>(atlas_.width) +
                          static_cast<size_t>(g->x)],
            g->width, &out.alpha[static_cast<size_t>(y) * static_cast<size_t>(g->width)]);
    return out;
}

}  // namespace render
