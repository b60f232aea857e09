/*
 * Emits one transparent-queue item at the node's pose, or none while the text is empty.
 */
#include "engine/gfx/text_label.hpp"

#include "engine/core/node.hpp"

namespace eng {

void TextLabel::appendDrawItems(std::vector<DrawItem>& out) const {
    if (text.empty()) return;
    out.push_back({DrawKind::Text, Ref<Component>(this), node().localToWorld(), nullptr, nullptr,
                   queue::kTransparent});
}

}  // namespace eng
