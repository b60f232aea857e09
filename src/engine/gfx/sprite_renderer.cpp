/*
 * Emits one draw item at the node's pose, or none while the sprite name is empty.
 */
#include "engine/gfx/sprite_renderer.hpp"

#include "engine/core/node.hpp"

namespace eng {

void SpriteRenderer::appendDrawItems(std::vector<DrawItem>& out) const {
    if (sprite.empty()) return;
    int q = material ? material->renderQueue() : queue::kTransparent;
    out.push_back(
        {DrawKind::Sprite, Ref<Component>(this), node().localToWorld(), nullptr, material, q});
}

}  // namespace eng
