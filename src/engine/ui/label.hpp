#pragma once
// UI text. Labels let touches through by default, so a caption never steals a tap from
// the button under it.
#include <string>

#include "engine/gfx/text.hpp"
#include "engine/ui/graphic.hpp"

namespace eng {

class Label final : public ComponentBase<Label, UiGraphic> {
  public:
    Label() { receivesTouches = false; }
    explicit Label(std::string text) : Label() { this->text = std::move(text); }

    std::string text;     // UTF-8; "\n" breaks lines
    float fontSize = 36;  // canvas units per line
    TextAlign alignment = TextAlign::Center;

    std::vector<std::string_view> lines() const { return splitLines(text); }
};

}  // namespace eng
