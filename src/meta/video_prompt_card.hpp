#pragma once
// The video card over a building's pad or a kiosk: it pops up from nothing and shrinks away
// again on real time, so a paused game never leaves a card half open.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

namespace eng {
class TextLabel;
class World;
}  // namespace eng

namespace video_prompt_card {

void show(const eng::Ref<eng::Node>& node, bool visible);
void setText(const eng::Ref<eng::TextLabel>& label, const std::string& text);

// Shows the card with `text` and scales it up from zero over `seconds`, after `delay`.
void open(eng::World& world, const eng::Ref<eng::Node>& container,
          const eng::Ref<eng::Node>& scaler, const eng::Ref<eng::TextLabel>& label,
          const std::string& text, float seconds, float delay = 0);
// Scales the card down over `seconds` and hides it when it is gone; without a scaler it
// hides at once. The hiding is dropped with `owner`.
void close(eng::World& world, const eng::Ref<eng::Node>& container,
           const eng::Ref<eng::Node>& scaler, float seconds, eng::ObjectRef owner);

}  // namespace video_prompt_card
