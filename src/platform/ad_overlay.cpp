/*
 * Builds the ad screen as a small node tree: a canvas root, a backdrop button, a caption and a
 * close button with its "X". The two handlers are moved into the buttons, so whatever they capture
 * must stay valid as long as the overlay can be pressed. The root is returned as the handle to the
 * whole screen.
 */
#include "platform/ad_overlay.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_names.hpp"
#include "engine/ui/ui_rect.hpp"

namespace platform {

namespace {

// Equal anchors pin the element to one point with the given size; anchors {0, 0} to {1, 1} with
// size {0, 0} stretch it over its parent.
eng::Node& element(eng::World& world, const char* name, eng::Node& parent, eng::Vec2 anchorMin,
                   eng::Vec2 anchorMax, eng::Vec2 size, eng::Vec2 position = {0, 0}) {
    eng::Node& n = world.createNode(name, &parent);
    eng::UiRect& rect = n.add<eng::UiRect>();
    rect.setAnchors(anchorMin, anchorMax);
    rect.setSize(size);
    rect.setAnchoredPosition(position);
    return n;
}

}  // namespace

eng::Node& buildAdOverlay(eng::World& world, const std::string& caption,
                          AdOverlayHandlers handlers) {
    eng::Node& root = world.createNode("AdOverlay");
    root.add<eng::Canvas>().sortOrder = kAdOverlaySortOrder;

    // Stretched over the whole canvas, so no touch reaches the game's buttons.
    eng::Node& backdrop = element(world, "Backdrop", root, {0, 0}, {1, 1}, {0, 0});
    backdrop.add<eng::Image>("", eng::Color{0.05f, 0.05f, 0.08f, 0.96f});
    backdrop.add<eng::Button>().onClick(std::move(handlers.onAdTapped));

    eng::Node& title = element(world, "Caption", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {960, 400});
    eng::Label& label = title.add<eng::Label>(caption);
    label.fontSize = 72;
    label.color = {1, 1, 1, 1};

    // Anchored at the {1, 1} corner and moved 110 units inwards on both axes.
    eng::Node& close =
        element(world, "CloseButton", root, {1, 1}, {1, 1}, {140, 140}, {-110, -110});
    close.add<eng::Image>("", eng::Color{0.9f, 0.9f, 0.9f, 1});
    close.add<eng::Button>().onClick(std::move(handlers.onClose));
    eng::Node& cross = element(world, "Label", close, {0, 0}, {1, 1}, {0, 0});
    eng::Label& x = cross.add<eng::Label>("X");
    x.fontSize = 72;
    x.color = {0.1f, 0.1f, 0.1f, 1};

    // The naming system is optional; without it the overlay works but has no tool names.
    if (eng::UiNames* names = world.system<eng::UiNames>()) {
        names->name("adOverlay", root);
        names->name("adOverlay.closeButton", close);
    }
    return root;
}

}  // namespace platform
