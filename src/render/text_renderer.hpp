#pragma once
// Text drawn from glyphs cached in a GL atlas. A glyph is taken from the glyph source (the
// font, or the atlas baked at build time) the first time it is drawn at a raster size; a
// full atlas starts over (what was queued is drawn first). Without glyphs, text draws
// nothing.
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/gfx/text.hpp"
#include "engine/ui/rect.hpp"
#include "render/sprite_batch.hpp"
#include "render/sprite_packer.hpp"
#include "render/text_glyph_source.hpp"

namespace render {

// A block of text in its own frame (x right, y up, any units).
struct TextBlock {
    std::string_view text;  // UTF-8; "\n" breaks lines
    float lineHeight = 1;   // frame units from one line to the next
    eng::TextAlign alignment = eng::TextAlign::Center;
    // Lines align to its left edge, centre or right edge; the block is centred in its
    // height. An empty box puts the text about the origin.
    eng::Rect box;
    eng::Color color{};
};

class TextRenderer {
  public:
    explicit TextRenderer(GlyphSource& fonts, int atlasSize = 1024);  // needs a GL context
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ok() const { return fonts_.ok(); }

    // Queues the glyphs of `block` into `batch`. `toTarget` maps the text frame into the
    // batch's space; `pixelsPerUnit` (how big a frame unit shows on screen) picks the
    // raster size.
    void addText(SpriteBatch& batch, const TextBlock& block, const eng::Mat4& toTarget,
                 float pixelsPerUnit);

    GLuint atlasTexture() const { return texture_; }
    // How often the atlas filled up and started over.
    int atlasResets() const { return resets_; }

  private:
    struct Slot {
        bool ink = false;
        eng::Vec2 uvMin{0}, uvMax{0};  // uv of the bitmap's top-left and bottom-right
        int width = 0, height = 0, left = 0, top = 0;
    };
    const Slot& slot(char32_t c, int size, SpriteBatch& batch);
    bool upload(const GlyphBitmap& bitmap, Slot& out);

    GlyphSource& fonts_;
    int atlasSize_;
    GLuint texture_ = 0;
    ShelfPacker packer_;
    std::unordered_map<uint64_t, Slot> slots_;
    int resets_ = 0;
};

}  // namespace render
