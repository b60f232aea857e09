#pragma once
// A sprite in the 3D scene: a named image from the atlas, tinted by a colour, drawn as a
// unit quad facing -z, blended.
#include <string>

#include "engine/gfx/drawable.hpp"

namespace eng {

class SpriteRenderer final : public ComponentBase<SpriteRenderer, Drawable> {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite, Color color = {})
        : sprite(std::move(sprite)), color(color) {}

    std::string sprite;
    Color color{};
    // Optional; without one the window uses its sprite look in the transparent queue.
    std::shared_ptr<Material> material;

    void appendDrawItems(std::vector<DrawItem>& out) const override;
};

}  // namespace eng
