#pragma once
// Draws the 3D labels (eng::TextLabel) of a world after the scene: depth-tested against
// it without writing depth, farthest first so their edges blend over each other.
#include "engine/core/world.hpp"
#include "render/sprite_batch.hpp"
#include "render/text_renderer.hpp"

namespace render {

class TextLabelRenderer {
  public:
    explicit TextLabelRenderer(TextRenderer& text);  // needs a GL context

    // Every live, active, enabled label with text. `viewportPx` is the size of the
    // target in pixels, to pick glyph raster sizes.
    void draw(eng::World& world, const eng::Mat4& viewProjection, eng::Vec2 viewportPx);

    int drawCalls() const { return batch_.drawCalls(); }
    void resetDrawCalls() { batch_.resetDrawCalls(); }

  private:
    TextRenderer& text_;
    SpriteBatch batch_;
};

}  // namespace render
