// The skin meter on the complete panel: the next free skin's picture filling up from the
// bottom over turning rays, its percentage, the speed-up video beside it, and the claim
// and pass-over buttons that take the winnings offer's place at 100 %.
#include <string>

#include "engine/ui/image.hpp"
#include "game/application.hpp"
#include "game/offer_widgets.hpp"
#include "game/ui_builder.hpp"
#include "game/ui_palette.hpp"
#include "shop/skin_progression_controller.hpp"
#include "ui/rv_decline_button_controller.hpp"

namespace ub = ui_builder;
using eng::Color;

using namespace palette;
using ub::ref;

namespace {

const Color kRays{1.0f, 0.85f, 0.35f, 0.35f};
// Opaque, so that the part still to be won reads as a dark shape over the rays.
const Color kUnfilled{0.22f, 0.24f, 0.3f, 1};
// Shared by the meter's node and both copies of the picture; they must stay the same size for the
// filled part to line up with the dark one.
constexpr float kPicture = 340;

}  // namespace

// Builds two groups on the panel, the meter and the claim controls, both driven by the one
// controller on the meter's node. Its timings, percentages and skin order are set later by
// applyShopContent through gm.ui.skinProgression, so that ref must be stored here first.
void Application::buildSkinMeter(GameManager& gm, eng::Node& panel) {
    eng::World& world = engine_.world();
    eng::Node& meter =
        ub::element(world, "skinProgression", panel, {0.5f, 0.66f}, {0, 0}, {kPicture, kPicture});
    name("skinProgression", meter);
    SkinProgressionController& progression = meter.add<SkinProgressionController>();
    gm.ui.skinProgression = eng::Ref<SkinProgressionController>(progression);

    // Created first so that the rays lie behind the picture. At 1.6 times its size they are 544
    // wide and show 102 units beyond each side.
    eng::Node& rays = ub::element(world, "sunburst", meter, {0.5f, 0.5f}, {0, 0},
                                  {kPicture * 1.6f, kPicture * 1.6f});
    ub::image(rays, "sunburst", kRays);
    progression.sunburst = ref(rays);
    eng::Image& unfilled = ub::image(ub::element(world, "skinBackgroundImage", meter, {0.5f, 0.5f},
                                                 {0, 0}, {kPicture, kPicture}),
                                     "", kUnfilled);
    progression.skinBackgroundImage = eng::Ref<eng::Image>(unfilled);
    eng::Image& filled = ub::image(
        ub::element(world, "skinFillImage", meter, {0.5f, 0.5f}, {0, 0}, {kPicture, kPicture}), "",
        kWhite);
    // Draws just the lower share of this copy and lets the dark one show above it: at 40 % the
    // lower 136 of 340 units are in colour. Both images therefore need the same picture.
    filled.fill = eng::ImageFill::BottomToTop;
    progression.skinFillImage = eng::Ref<eng::Image>(filled);
    // The title is the picture itself: the label stays empty.
    eng::Label& title =
        ub::label(world, "itemTitleText", meter, {0.5f, 1}, {0, 40}, {kPicture, 70}, "", 60);
    progression.itemTitleText = eng::Ref<eng::Label>(title);
    text("itemTitleText", title);
    eng::Label& percent = ub::label(world, "progressPercentText", meter, {0.5f, 0}, {0, -40},
                                    {kPicture, 80}, "0%", 70);
    progression.progressPercentText = eng::Ref<eng::Label>(percent);
    text("progressPercentText", percent);

    // A video speeds the meter up, once a screen.
    eng::Node& speedUp =
        ub::element(world, "speedProgressButton", meter, {1, 0.5f}, {130, 0}, {200, 140});
    ub::image(speedUp, "rounded-rect", kSkip);
    ub::image(
        ub::element(world, "speedProgressButtonVideo", speedUp, {0.5f, 0.5f}, {0, 22}, {70, 70}),
        "icon-video", kWhite);
    // The caption is made from the controller's constant, so the two cannot drift apart.
    ub::label(world, "speedProgressButtonText", speedUp, {0.5f, 0.5f}, {0, -38}, {200, 60},
              "+" + std::to_string(SkinProgressionController::kSpeedUpPercent) + "%", 48);
    speedUp.setActive(false);
    progression.speedProgressButton = ref(speedUp);
    name("speedProgressButton", speedUp);

    // At 100 %: claim by video, or pass the skin over. Where the winnings offer would be.
    eng::Node& claim = ub::element(world, "claimButtonControlsContainer", panel, {0.5f, 0.3f},
                                   {0, 0}, {1080, 600});
    claim.setActive(false);
    progression.claimButtonControlsContainer = ref(claim);
    name("claimButtonControlsContainer", claim);
    // Anchors are shares of the 600 tall container: this button is centred at 270 and the decline
    // button at 90, so they lie 180 apart.
    eng::Node& claimButton =
        ub::element(world, "claimSkinButton", claim, {0.5f, 0.45f}, {0, 0}, {640, 200});
    ub::image(claimButton, "rounded-rect", kOffer);
    ub::image(
        ub::element(world, "claimSkinButtonVideo", claimButton, {0.5f, 0.5f}, {-90, 0}, {120, 120}),
        "icon-video", kWhite);
    ub::image(
        ub::element(world, "claimSkinButtonGift", claimButton, {0.5f, 0.5f}, {90, 0}, {120, 120}),
        "icon-gift", kWhite);
    name("claimSkinButton", claimButton);
    RvDeclineButtonController& decline =
        declineButton(world, "noThanksButton", claim, {0.5f, 0.15f}, uiNaming());
    progression.noThanksButton = ub::ref(decline);
    eng::Node& noThanks = decline.node();

    eng::Ref<SkinProgressionController> owner(progression);
    // Turns a handler into a button callback. The returned closure holds its own copies of the ref
    // and the member pointer, because the locals here are gone when a press comes, and it does
    // nothing if the controller no longer exists.
    auto call = [owner](void (SkinProgressionController::*handler)()) {
        return [owner, handler] {
            if (SkinProgressionController* p = owner.get()) (p->*handler)();
        };
    };
    ub::button(speedUp, call(&SkinProgressionController::OnPlayerTappedSpeedProgressButton));
    ub::button(claimButton, call(&SkinProgressionController::OnPlayerTappedClaimSkinButton));
    ub::button(noThanks, call(&SkinProgressionController::OnPlayerTappedNoThanksButton));
}
