/*
 * Builds the quiet decline under an offer as a clear tap area with a centred caption, hands the
 * caption to its RvDeclineButtonController and registers both under names made from the field.
 */
#include "game/offer_widgets.hpp"

#include "game/ui_builder.hpp"
#include "game/ui_palette.hpp"
#include "ui/rv_decline_button_controller.hpp"

namespace ub = ui_builder;

RvDeclineButtonController& declineButton(eng::World& world, const std::string& field,
                                         eng::Node& parent, eng::Vec2 anchor,
                                         const UiNaming& naming) {
    eng::Node& button = ub::element(world, field, parent, anchor, {0, 0}, {440, 120});
    ub::image(button, "", palette::kClear);
    eng::Label& caption =
        ub::label(world, field + "Text", button, {0.5f, 0.5f}, {0, 0}, {440, 120}, "", 60);
    auto& decline = button.add<RvDeclineButtonController>();
    decline.text = eng::Ref<eng::Label>(caption);
    // The wording is read from the controller, which must therefore be added first.
    caption.text = decline.rvNotAvailableText;
    naming.node(field, button);
    naming.text(field + "Text", caption);
    return decline;
}
