#pragma once
// Draws the UI over the 3D view in screen pixels (origin bottom-left): each element of
// Ui::drawList() in order, images with their colour, sprite and fill, labels through
// the text renderer. Elements follow their node's pose, so rotation and scale show as
// the hit testing sees them.
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui.hpp"
#include "render/sprite_atlas.hpp"
#include "render/sprite_batch.hpp"
#include "render/text_renderer.hpp"

namespace render {

class UiRenderer {
  public:
    UiRenderer(const SpriteAtlas& sprites, TextRenderer& text);  // needs a GL context

    // `screenSize`: the world's screen in pixels, mapped onto the current viewport.
    // Leaves depth testing off and blending on.
    void draw(const std::vector<eng::UiDrawItem>& items, eng::Vec2 screenSize);

    int drawCalls() const { return batch_.drawCalls(); }
    void resetDrawCalls() { batch_.resetDrawCalls(); }

  private:
    // Part of an image: where it goes in the element's frame and what of the sprite it shows.
    struct Piece {
        eng::Rect at, uv;
    };
    static std::vector<Piece> pieces(const Sprite& sprite, const eng::Rect& local);
    void drawImage(const eng::Image& image, const eng::Color& color);
    void drawLabel(const eng::Label& label, const eng::Color& color);

    const SpriteAtlas& sprites_;
    TextRenderer& text_;
    SpriteBatch batch_;
};

}  // namespace render
