/*
 * Turns text blocks into textured quads: addText lays out the lines with the glyph source's
 * metrics, slot finds or rasterizes a glyph, and upload packs its bitmap into one single-channel
 * texture. The slot map and the packer both describe what that texture holds, so they are cleared
 * together when it fills up. Quads still queued in the batch carry uvs into the old contents,
 * which is why the batch is handed down to slot to be flushed before any texel is reused.
 */
#include "render/text_renderer.hpp"

#include <algorithm>
#include <vector>

namespace render {

namespace {

// Characters that take no room and draw nothing (controls other than the line break).
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The size fills the upper 32 bits and the code point the lower ones, so one character at two
// sizes gets two entries: 0x41 at size 32 gives 0x2000000041.
uint64_t slotKey(char32_t c, int size) {
    return (static_cast<uint64_t>(size) << 32) | c;
}

}  // namespace

TextRenderer::TextRenderer(GlyphSource& fonts, int atlasSize)
    : fonts_(fonts), atlasSize_(atlasSize), packer_(atlasSize, atlasSize, 0) {
    if (!fonts_.ok()) return;  // no font: no atlas either
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    std::vector<uint8_t> clear(static_cast<size_t>(atlasSize) * atlasSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize, atlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TextRenderer::~TextRenderer() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool TextRenderer::upload(const GlyphBitmap& bitmap, Slot& out) {
    // A clear texel around the glyph goes in with it, so filtering at its edges never
    // picks up a neighbour or what an earlier glyph left there before the atlas started over.
    const int w = bitmap.width + 2, h = bitmap.height + 2;
    // Placing comes before any GL call, so a refused glyph leaves the texture and `out` as they
    // were.
    std::optional<PackedRect> place = packer_.place(w, h);
    if (!place) return false;
    std::vector<uint8_t> framed(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < bitmap.height; ++y)
        std::copy_n(&bitmap.alpha[static_cast<size_t>(y) * bitmap.width], bitmap.width,
                    &framed[static_cast<size_t>(y + 1) * w + 1]);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows of `framed` are w bytes without padding; under GL's default alignment of 4, a 13-byte
    // row would be read as 16 and the glyph would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, place->x, place->y, w, h, GL_RED, GL_UNSIGNED_BYTE,
                    framed.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Rows went in top first, so the bitmap's top is at the lower v.
    const auto size = static_cast<float>(atlasSize_);
    // The + 1 steps over the clear border: a bitmap 10 wide placed at x 20 in a 1024 atlas spans u
    // 21/1024 to 31/1024.
    out.uvMin =
        eng::Vec2(static_cast<float>(place->x + 1), static_cast<float>(place->y + 1)) / size;
    out.uvMax = eng::Vec2(static_cast<float>(place->x + 1 + bitmap.width),
                          static_cast<float>(place->y + 1 + bitmap.height)) /
                size;
    return true;
}

// The reference points into slots_, which a later call may clear, so finish with it before asking
// for the next glyph.
const TextRenderer::Slot& TextRenderer::slot(char32_t c, int size, SpriteBatch& batch) {
    uint64_t key = slotKey(c, size);
    auto it = slots_.find(key);
    if (it != slots_.end()) return it->second;
    Slot s;
    std::optional<GlyphBitmap> bitmap = fonts_.rasterize(c, size);
    if (bitmap && bitmap->width > 0 && bitmap->height > 0) {
        s.width = bitmap->width;
        s.height = bitmap->height;
        s.left = bitmap->left;
        s.top = bitmap->top;
        s.ink = upload(*bitmap, s);
        if (!s.ink) {
            // Full: draw what uses the old glyphs, then start the atlas over.
            batch.flush();
            slots_.clear();
            packer_.clear();
            ++resets_;
            s.ink = upload(*bitmap, s);  // false only for a glyph bigger than the atlas
        }
    }
    // Glyphs without ink are stored too, so a space or a failed glyph is not rasterized again
    // until the atlas starts over.
    return slots_.emplace(key, s).first->second;
}

void TextRenderer::addText(SpriteBatch& batch, const TextBlock& block, const eng::Mat4& toTarget,
                           float pixelsPerUnit) {
    // Written as a negated comparison so that a NaN line height is turned away as well.
    if (!ok() || block.text.empty() || !(block.lineHeight > 0)) return;
    const int size = fonts_.rasterSizeFor(block.lineHeight * pixelsPerUnit);
    // Converts raster pixels to frame units: a line height of 0.5 over a line skip of 40 gives
    // 0.0125 units per pixel.
    const float scale = block.lineHeight / static_cast<float>(fonts_.lineSkip(size));
    batch.setTexture(texture_, TextureKind::AlphaOnly);

    std::vector<std::string_view> lines = eng::splitLines(block.text);
    // With the box centred on y 0, three lines of height 2 start at 3, and their tops fall at 3, 1
    // and -1.
    const float blockTop =
        block.box.center().y + block.lineHeight * static_cast<float>(lines.size()) * 0.5f;
    auto corner = [&toTarget](float x, float y, eng::Vec2 uv, const eng::Color& color) {
        return BatchVertex{eng::Vec3(toTarget * eng::Vec4(x, y, 0, 1)), uv, color};
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        std::u32string chars = eng::decodeUtf8(lines[i]);
        // Removed before layout, so a control character neither moves the pen nor separates a
        // kerning pair.
        std::erase_if(chars, isControl);
        std::vector<int> pens;
        int pen = 0;
        char32_t previous = 0;
        // Pens are collected in a first pass because centre and right alignment need the whole
        // width before a quad can be placed.
        for (char32_t c : chars) {
            if (previous) pen += fonts_.kerning(previous, c, size);
            pens.push_back(pen);
            pen += fonts_.advance(c, size);
            previous = c;
        }
        const float width = static_cast<float>(pen) * scale;
        float startX = block.box.min.x;
        if (block.alignment == eng::TextAlign::Center) startX = block.box.center().x - width * 0.5f;
        if (block.alignment == eng::TextAlign::Right) startX = block.box.max.x - width;
        const float lineTop = blockTop - block.lineHeight * static_cast<float>(i);
        for (size_t k = 0; k < chars.size(); ++k) {
            const Slot& s = slot(chars[k], size, batch);
            if (!s.ink) continue;
            float x0 = startX + static_cast<float>(pens[k] + s.left) * scale;
            float x1 = x0 + static_cast<float>(s.width) * scale;
            // `top` counts downwards from the line's top while the frame's y goes up, hence the
            // subtraction.
            float y1 = lineTop - static_cast<float>(s.top) * scale;
            float y0 = y1 - static_cast<float>(s.height) * scale;
            // Corners run bottom-left, bottom-right, top-right, top-left; the bottom ones take
            // uvMax.y because the bitmap's last row has the higher v.
            batch.addQuad(corner(x0, y0, {s.uvMin.x, s.uvMax.y}, block.color),
                          corner(x1, y0, {s.uvMax.x, s.uvMax.y}, block.color),
                          corner(x1, y1, {s.uvMax.x, s.uvMin.y}, block.color),
                          corner(x0, y1, {s.uvMin.x, s.uvMin.y}, block.color));
        }
    }
}

}  // namespace render
