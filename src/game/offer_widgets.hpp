#pragma once
// Pieces the offer panels share: how a builder names what it makes for the tools, and the
// quiet decline under a rewarded-video offer.
#include <functional>
#include <string>

#include "engine/core/world.hpp"
#include "engine/ui/label.hpp"

class RvDeclineButtonController;

// How the panel builders register what they make: the tools find nodes and labels by the
// names of the fields that hold them.
struct UiNaming {
    std::function<void(const std::string&, eng::Node&)> node;
    std::function<void(const std::string&, eng::Label&)> text;
};

// The decline under an offer: a clear tap area named `field`, with its caption (named
// `field` + "Text") that the controller sets; it starts in its no-video form.
RvDeclineButtonController& declineButton(eng::World& world, const std::string& field,
                                         eng::Node& parent, eng::Vec2 anchor,
                                         const UiNaming& naming);
