#pragma once
// Draws one frame of the world into the current GL context: the sky and the scene,
// 3D labels, then the UI on top. Reports what it cost.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "render/sprite_atlas.hpp"
#include "render/sprite_shapes.hpp"
#include "render/text_glyphs.hpp"

struct FrameStats {
    int drawCalls = 0;
    int items = 0;
};

class FrameDrawer {
  public:
    // `text`: a font file (empty: fontconfig's pick of one with CJK glyphs) or a baked
    // glyph atlas to draw text with.
    explicit FrameDrawer(const render::TextSettings& text);
    // With the sprites painted beforehand (paintSpriteSheet(), on any thread).
    FrameDrawer(const render::TextSettings& text, const render::SpriteSheet& sprites);
    ~FrameDrawer();
    void draw(eng::World& world, int widthPx, int heightPx);
    const FrameStats& stats() const { return stats_; }
    // False when there is nothing to draw text with (no font, no glyph atlas).
    bool drawsText() const;
    // Paints pictures made from the game's content into the sprites, in place of any
    // shown before.
    void showLatePictures(const std::vector<render::SpriteShape>& shapes);
    // The same, painted beforehand (render::paintSprites(), on any thread).
    void showLatePictures(const render::PaintedSprites& painted);
    // The framebuffer as RGBA rows, top row first.
    std::vector<uint8_t> readPixels(int widthPx, int heightPx) const;

  private:
    struct Passes;
    std::unique_ptr<Passes> passes_;
    FrameStats stats_;
};
