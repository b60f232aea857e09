#pragma once
// Small builders for the game's UI: canvases, panels, images, labels and buttons laid
// out against the 1080 x 1920 portrait reference canvas.
#include <functional>
#include <string>

#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_rect.hpp"

namespace ui_builder {

// A top-level canvas at the scene root.
eng::Node& canvas(eng::World& world, const std::string& name, int sortOrder);
// A node stretched over its whole parent.
eng::Node& fullScreen(eng::World& world, const std::string& name, eng::Node& parent);
// A node of `size` anchored at `anchor` of its parent (0..1 each way), offset by `position`.
eng::Node& element(eng::World& world, const std::string& name, eng::Node& parent, eng::Vec2 anchor,
                   eng::Vec2 position, eng::Vec2 size);
eng::Image& image(eng::Node& node, const std::string& sprite, eng::Color color);
eng::Label& label(eng::World& world, const std::string& name, eng::Node& parent, eng::Vec2 anchor,
                  eng::Vec2 position, eng::Vec2 size, const std::string& text, float fontSize);
eng::Button& button(eng::Node& node, std::function<void()> onClick, bool actOnDown = false);

// A handle on what a builder made, for the controller fields that keep it.
template <class T>
eng::Ref<T> ref(T& target) {
    return eng::Ref<T>(target);
}

}  // namespace ui_builder
