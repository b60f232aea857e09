#pragma once
// Text in the 3D scene, laid out in the node's xy plane facing -z. `size` is the height
// of one line in local units.
#include <string>

#include "engine/gfx/drawable.hpp"
#include "engine/gfx/text.hpp"

namespace eng {

class TextLabel final : public ComponentBase<TextLabel, Drawable> {
  public:
    TextLabel() = default;
    explicit TextLabel(std::string text) : text(std::move(text)) {}

    std::string text;  // UTF-8; "\n" breaks lines
    Color color{};
    float size = 1.0f;
    TextAlign alignment = TextAlign::Center;

    std::vector<std::string_view> lines() const { return splitLines(text); }
    void appendDrawItems(std::vector<DrawItem>& out) const override;
};

}  // namespace eng
