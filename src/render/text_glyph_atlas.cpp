/*
 * Turns a glyph atlas into a flat run of bytes and back, and writes or reads those bytes as a
 * file. The layout is a header, the image size, counted lists of sizes, glyphs and kerning pairs,
 * the font name and last the alpha image. Encoder and decoder must keep the same field order,
 * since nothing in the bytes marks where a field begins. The encoder writes what it is given,
 * while the decoder checks counts, ranges and boxes and refuses the input at the first problem.
 * Its Reader remembers the first shortfall, so several fields can be read before one test for
 * truncation.
 */
#include "render/text_glyph_atlas.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace render {

namespace {

constexpr char kMagic[] = "BRGLYPH1";
// Leaves out the terminating zero, so eight bytes are written and compared.
constexpr size_t kMagicSize = sizeof kMagic - 1;
// Far beyond what the game bakes; they keep a damaged file from asking for gigabytes.
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint32_t kMaxSizes = 64;
constexpr uint32_t kMaxSizePixels = 1024;
constexpr uint32_t kMaxNameLength = 4096;

// Lowest byte first whatever the machine: 0x01020304 goes out as 04 03 02 01, which u32() puts
// together again.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}
// A negative value wraps modulo 2^32: -3 is stored as 0xFFFFFFFD, and i32() turns it back into -3.
void putI32(std::vector<uint8_t>& out, int v) {
    putU32(out, static_cast<uint32_t>(v));
}

std::string codePointName(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// Reads the numbers in order; the first shortfall is remembered and every later read
// gives 0, so a truncated file is reported once, at the field where it ends.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool take(size_t count, const std::string& what) {
        // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + count could for
        // a huge count. A failed take leaves at_ where it was.
        if (failed_.empty() && bytes_.size() - at_ < count) failed_ = what;
        if (!failed_.empty()) return false;
        at_ += count;
        return true;
    }
    uint32_t u32(const std::string& what) {
        if (!take(4, what)) return 0;
        const uint8_t* p = &bytes_[at_ - 4];
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    int i32(const std::string& what) { return static_cast<int>(u32(what)); }
    std::span<const uint8_t> span(size_t count, const std::string& what) {
        if (!take(count, what)) return {};
        return bytes_.subspan(at_ - count, count);
    }
    size_t left() const { return bytes_.size() - at_; }
    const std::string& failedAt() const { return failed_; }

  private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    std::string failed_;
};

std::optional<GlyphAtlas> fail(std::string& error, const std::string& name,
                               const std::string& why) {
    error = name + ": " + why;
    return std::nullopt;
}

}  // namespace

std::vector<uint8_t> encodeGlyphAtlas(const GlyphAtlas& atlas) {
    std::vector<uint8_t> out(kMagic, kMagic + kMagicSize);
    putI32(out, atlas.width);
    putI32(out, atlas.height);
    putU32(out, static_cast<uint32_t>(atlas.sizes.size()));
    for (const GlyphAtlas::Size& s : atlas.sizes) {
        putI32(out, s.pixelsPerEm);
        putI32(out, s.lineSkip);
    }
    putU32(out, static_cast<uint32_t>(atlas.glyphs.size()));
    for (const GlyphAtlas::Glyph& g : atlas.glyphs) {
        putU32(out, g.code);
        for (int v : {g.sizeIndex, g.advance, g.left, g.top, g.x, g.y, g.width, g.height})
            putI32(out, v);
    }
    putU32(out, static_cast<uint32_t>(atlas.kerning.size()));
    for (const GlyphAtlas::Kerning& k : atlas.kerning) {
        putU32(out, k.left);
        putU32(out, k.right);
        putI32(out, k.sizeIndex);
        putI32(out, k.adjust);
    }
    putU32(out, static_cast<uint32_t>(atlas.font.size()));
    out.insert(out.end(), atlas.font.begin(), atlas.font.end());
    // The image goes out without a count: its length must be width * height, or the decoder
    // refuses the result as too short or as having bytes left over.
    out.insert(out.end(), atlas.alpha.begin(), atlas.alpha.end());
    return out;
}

std::optional<GlyphAtlas> decodeGlyphAtlas(std::span<const uint8_t> bytes, const std::string& name,
                                           std::string& error) {
    Reader in(bytes);
    std::span<const uint8_t> magic = in.span(kMagicSize, "its header");
    // The shortfall is tested first because a failed span() is empty, and std::equal over an empty
    // range is true.
    if (!in.failedAt().empty() || !std::equal(magic.begin(), magic.end(), kMagic))
        return fail(error, name, "not a glyph atlas (it does not start with \"BRGLYPH1\")");
    GlyphAtlas atlas;
    const uint32_t width = in.u32("the image width"), height = in.u32("the image height");
    const uint32_t sizeCount = in.u32("the size count");
    if (!in.failedAt().empty()) return fail(error, name, "it ends inside " + in.failedAt());
    // Checked while still unsigned, so a negative size shows up as a huge number and is refused
    // before the cast to int.
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return fail(error, name,
                    "image size " + std::to_string(width) + " x " + std::to_string(height) +
                        " is not between 1 and " + std::to_string(kMaxImageSide));
    if (sizeCount == 0 || sizeCount > kMaxSizes)
        return fail(error, name,
                    "size count " + std::to_string(sizeCount) + " is not between 1 and " +
                        std::to_string(kMaxSizes));
    atlas.width = static_cast<int>(width);
    atlas.height = static_cast<int>(height);
    for (uint32_t i = 0; i < sizeCount; ++i) {
        const std::string item = "size " + std::to_string(i);
        const uint32_t pixels = in.u32(item + " pixelsPerEm");
        const uint32_t lineSkip = in.u32(item + " lineSkip");
        if (!in.failedAt().empty()) return fail(error, name, "it ends inside " + in.failedAt());
        // Starting from 0 makes the first size at least 1, and the rest must rise: 12, 16 passes
        // while 16, 16 does not, so a pixel size has one index. The upper bound is tested before
        // the cast, which keeps the cast in range.
        const int previous = atlas.sizes.empty() ? 0 : atlas.sizes.back().pixelsPerEm;
        if (pixels > kMaxSizePixels || static_cast<int>(pixels) <= previous)
            return fail(error, name,
                        item + ": pixelsPerEm " + std::to_string(pixels) +
                            " is not above the size before it and at most " +
                            std::to_string(kMaxSizePixels));
        if (lineSkip == 0 || lineSkip > 4 * kMaxSizePixels)
            return fail(error, name,
                        item + ": lineSkip " + std::to_string(lineSkip) + " is out of range");
        atlas.sizes.push_back({static_cast<int>(pixels), static_cast<int>(lineSkip)});
    }
    // Each glyph takes 36 bytes: a count the rest of the file cannot hold is a damaged
    // count, caught before reserving room for it.
    const uint32_t glyphCount = in.u32("the glyph count");
    if (!in.failedAt().empty()) return fail(error, name, "it ends inside " + in.failedAt());
    // The 36 bytes are nine numbers of four bytes. With 100 bytes left, 100 / 36 = 2, so a count
    // of 3 is refused.
    if (glyphCount > in.left() / 36)
        return fail(error, name,
                    "glyph count " + std::to_string(glyphCount) + " is more than the file holds");
    atlas.glyphs.reserve(glyphCount);
    // Pairs of size index and code point, since a character may appear once for each size.
    std::set<std::pair<int, char32_t>> seen;
    for (uint32_t i = 0; i < glyphCount; ++i) {
        const std::string item = "glyph " + std::to_string(i);
        GlyphAtlas::Glyph g;
        g.code = in.u32(item + " code point");
        // Read unsigned, like the box below, so that one upper bound also turns away negative
        // values.
        const uint32_t sizeIndex = in.u32(item + " size index");
        g.advance = in.i32(item + " advance");
        g.left = in.i32(item + " left");
        g.top = in.i32(item + " top");
        const uint32_t x = in.u32(item + " x"), y = in.u32(item + " y");
        const uint32_t w = in.u32(item + " width"), h = in.u32(item + " height");
        if (!in.failedAt().empty()) return fail(error, name, "it ends inside " + in.failedAt());
        if (g.code > 0x10FFFF)
            return fail(error, name,
                        item + ": code point " + std::to_string(g.code) + " is past U+10FFFF");
        if (sizeIndex >= sizeCount)
            return fail(error, name,
                        item + " (" + codePointName(g.code) + "): size index " +
                            std::to_string(sizeIndex) + " is not below the size count");
        // x and y are tested first so that the differences cannot wrap; a sum x + w could. In a
        // 256-wide image x 250 leaves 6, so a width of 8 is refused. An empty box on the far edge
        // passes.
        if (x > width || y > height || w > width - x || h > height - y)
            return fail(error, name,
                        item + " (" + codePointName(g.code) + "): its box " + std::to_string(w) +
                            " x " + std::to_string(h) + " at " + std::to_string(x) + ", " +
                            std::to_string(y) + " runs past the image");
        const auto limit = static_cast<int>(4 * kMaxSizePixels);
        if (std::abs(g.advance) > limit || std::abs(g.left) > limit || std::abs(g.top) > limit)
            return fail(
                error, name,
                item + " (" + codePointName(g.code) + "): advance, left or top is out of range");
        g.sizeIndex = static_cast<int>(sizeIndex);
        if (!seen.insert({g.sizeIndex, g.code}).second)
            return fail(error, name,
                        item + ": " + codePointName(g.code) + " at size index " +
                            std::to_string(sizeIndex) + " is there twice");
        g.x = static_cast<int>(x);
        g.y = static_cast<int>(y);
        g.width = static_cast<int>(w);
        g.height = static_cast<int>(h);
        atlas.glyphs.push_back(g);
    }
    const uint32_t kerningCount = in.u32("the kerning count");
    if (!in.failedAt().empty()) return fail(error, name, "it ends inside " + in.failedAt());
    // A pair is four numbers of four bytes. Unlike glyphs, repeated pairs are accepted.
    if (kerningCount > in.left() / 16)
        return fail(
            error, name,
            "kerning count " + std::to_string(kerningCount) + " is more than the file holds");
    atlas.kerning.reserve(kerningCount);
    for (uint32_t i = 0; i < kerningCount; ++i) {
        const std::string item = "kerning pair " + std::to_string(i);
        GlyphAtlas::Kerning k;
        k.left = in.u32(item + " left");
        k.right = in.u32(item + " right");
        const uint32_t sizeIndex = in.u32(item + " size index");
        k.adjust = in.i32(item + " adjustment");
        if (!in.failedAt().empty()) return fail(error, name, "it ends inside " + in.failedAt());
        if (k.left > 0x10FFFF || k.right > 0x10FFFF || sizeIndex >= sizeCount ||
            std::abs(k.adjust) > static_cast<int>(4 * kMaxSizePixels))
            return fail(error, name,
                        item + ": a code point, the size index or the adjustment is out of range");
        k.sizeIndex = static_cast<int>(sizeIndex);
        atlas.kerning.push_back(k);
    }
    const uint32_t nameLength = in.u32("the font name length");
    if (!in.failedAt().empty()) return fail(error, name, "it ends inside " + in.failedAt());
    if (nameLength > kMaxNameLength)
        return fail(error, name,
                    "font name length " + std::to_string(nameLength) + " is out of range");
    // A shortfall here needs no test of its own: the image read then fails too, and failedAt()
    // still gives the font name as the place.
    std::span<const uint8_t> font = in.span(nameLength, "the font name");
    atlas.font.assign(font.begin(), font.end());
    // Widened before multiplying; the side limit keeps the product at 16384 * 16384 = 2^28 at
    // most.
    const size_t pixels = static_cast<size_t>(width) * height;
    std::span<const uint8_t> alpha = in.span(pixels, "the image");
    if (!in.failedAt().empty()) return fail(error, name, "it ends inside " + in.failedAt());
    // The image must end the input exactly; leftover bytes mean that a length or the image size
    // does not match the data.
    if (in.left() != 0)
        return fail(error, name, std::to_string(in.left()) + " bytes follow the image");
    // Copied, since the span only points into the caller's bytes, which need not outlive this
    // call.
    atlas.alpha.assign(alpha.begin(), alpha.end());
    return atlas;
}

// Opening drops the file's old contents, so a failed write can leave a partial file behind.
bool writeGlyphAtlas(const std::string& path, const GlyphAtlas& atlas, std::string& error) {
    const std::vector<uint8_t> bytes = encodeGlyphAtlas(atlas);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a write that fails only then is noticed too.
    // A failed open also ends up in the test below, because the stream stays in its failed state.
    out.close();
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

std::optional<GlyphAtlas> readGlyphAtlas(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    // The path serves as the name, so decoding errors begin with it just as the errors above do.
    return decodeGlyphAtlas(bytes, path, error);
}

}  // namespace render
