/*
 * Creates the scene nodes that UI screens are made of and attaches the matching components. Each
 * builder makes or takes one node, sets its component up and returns a reference, so the caller
 * can go on adjusting it or pass it as the parent of the next. Labels go through the element
 * builder, while images and buttons are added to a node that already exists.
 */
#include "game/ui_builder.hpp"

namespace ui_builder {

eng::Node& canvas(eng::World& world, const std::string& name, int sortOrder) {
    eng::Node& n = world.createNode(name);
    n.add<eng::Canvas>().sortOrder = sortOrder;
    return n;
}

eng::Node& fullScreen(eng::World& world, const std::string& name, eng::Node& parent) {
    eng::Node& n = world.createNode(name, &parent);
    eng::UiRect& rect = n.add<eng::UiRect>();
    rect.setAnchors({0, 0}, {1, 1});
    // The anchors already span the parent, so a zero size leaves the node exactly that large.
    rect.setSize({0, 0});
    return n;
}

eng::Node& element(eng::World& world, const std::string& name, eng::Node& parent, eng::Vec2 anchor,
                   eng::Vec2 position, eng::Vec2 size) {
    eng::Node& n = world.createNode(name, &parent);
    n.add<eng::UiRect>(anchor, size).setAnchoredPosition(position);
    return n;
}

eng::Image& image(eng::Node& node, const std::string& sprite, eng::Color color) {
    return node.add<eng::Image>(sprite, color);
}

eng::Label& label(eng::World& world, const std::string& name, eng::Node& parent, eng::Vec2 anchor,
                  eng::Vec2 position, eng::Vec2 size, const std::string& text, float fontSize) {
    eng::Node& n = element(world, name, parent, anchor, position, size);
    eng::Label& l = n.add<eng::Label>(text);
    l.fontSize = fontSize;
    return l;
}

eng::Button& button(eng::Node& node, std::function<void()> onClick, bool actOnDown) {
    eng::Button& b = node.add<eng::Button>();
    b.actOnDown = actOnDown;
    b.onClick(std::move(onClick));
    return b;
}

}  // namespace ui_builder
