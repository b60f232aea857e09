#pragma once
// The full-screen ad the simulated network puts over the game while an ad plays: a
// top-level canvas above every other, a backdrop that takes every touch, a caption
// saying what it is, and a close button. The tools know it as "adOverlay" and its
// button as "adOverlay.closeButton".
#include <functional>
#include <string>

#include "engine/core/world.hpp"

namespace platform {

constexpr int kAdOverlaySortOrder = 30000;

struct AdOverlayHandlers {
    std::function<void()> onClose;     // the close button
    std::function<void()> onAdTapped;  // anywhere else on the ad
};

// `caption` is shown in the middle ("AD" and what is playing).
eng::Node& buildAdOverlay(eng::World& world, const std::string& caption,
                          AdOverlayHandlers handlers);

}  // namespace platform
