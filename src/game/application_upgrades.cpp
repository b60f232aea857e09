// The start screen's upgrade row: three cards (speed, taller, wider), each with its icon,
// its level and under it either the gem price or the video badge. The cards are named
// "upgradeButtons.<index>" (and ".levelText", ".costText", ".rvOverlay", ".gemOverlay")
// for the tools.
#include <string>

#include "game/application.hpp"
#include "game/ui_builder.hpp"
#include "game/ui_palette.hpp"
#include "shop/upgrade_button_controller.hpp"

namespace ub = ui_builder;
using eng::Vec2;

namespace {

using namespace palette;

constexpr Vec2 kCardSize{270, 220};
constexpr float kCardSpacing = 300;
constexpr Vec2 kBadgeSize{230, 60};
// The icons by the type's value.
const char* const kIcons[] = {"icon-upgrade-speed", "icon-upgrade-taller", "icon-upgrade-wider"};

}  // namespace

void Application::buildUpgradeButtons(GameManager& gm, eng::Node& container) {
    eng::World& world = engine_.world();
    gm.upgradeButtons.clear();
    for (int i = 0; i < UpgradeButtonController::kTypeCount; ++i) {
        const std::string field = "upgradeButtons." + std::to_string(i);
        eng::Node& card = ub::element(world, "upgradeButton" + std::to_string(i), container,
                                      {0.5f, 0.5f}, {(i - 1) * kCardSpacing, 0}, kCardSize);
        ub::image(card, "rounded-rect", kCard.withAlpha(0.9f));
        UpgradeButtonController& button = card.add<UpgradeButtonController>();
        button.upgradeType = static_cast<UpgradeButtonController::UpgradeType>(i);
        button.mainContainer = ub::ref(card);
        for (int k = 0; k < UpgradeButtonController::kTypeCount; ++k)
            button.iconImages[k] =
                ub::ref(ub::image(ub::element(world, "icon", card, {0.5f, 1}, {0, -55}, {80, 80}),
                                  kIcons[k], kWhite));
        eng::Label& level =
            ub::label(world, "levelText", card, {0.5f, 0.5f}, {0, -8}, {250, 56}, "", 40);
        button.levelText = ub::ref(level);

        // The price: a gem and the cost on a dark strip along the bottom.
        eng::Node& gems = ub::element(world, "gemOverlay", card, {0.5f, 0}, {0, 44}, kBadgeSize);
        ub::image(gems, "rounded-rect", kDark);
        button.gemOverlay = ub::ref(gems);
        button.gemImage =
            ub::ref(ub::image(ub::element(world, "gemImage", gems, {0, 0.5f}, {40, 0}, {44, 44}),
                              "icon-gem", kWhite));
        eng::Label& cost =
            ub::label(world, "costText", gems, {0.5f, 0.5f}, {22, 0}, {160, 56}, "", 40);
        button.costText = ub::ref(cost);

        // The video badge in its place: a green strip with the camera, as on the panels.
        eng::Node& video = ub::element(world, "rvOverlay", card, {0.5f, 0}, {0, 44}, kBadgeSize);
        ub::image(video, "rounded-rect", kOffer);
        button.rvOverlay = ub::ref(video);
        button.videoImage = ub::ref(
            ub::image(ub::element(world, "videoImage", video, {0.5f, 0.5f}, {0, 0}, {52, 52}),
                      "icon-video", kWhite));
        video.setActive(false);

        gm.upgradeButtons.push_back(ub::ref(button));
        eng::Ref<UpgradeButtonController> buttonRef = ub::ref(button);
        ub::button(card, [buttonRef] {
            if (UpgradeButtonController* b = buttonRef.get()) b->OnPlayerPressedButton();
        });
        name(field, card);
        name(field + ".rvOverlay", video);
        name(field + ".gemOverlay", gems);
        text(field + ".levelText", level);
        text(field + ".costText", cost);
    }
}
