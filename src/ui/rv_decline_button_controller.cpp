/*
 * Sets the decline caption for the two offer states: shown at once, or faded in from clear after a
 * delay.
 */
#include "ui/rv_decline_button_controller.hpp"

#include "engine/tween/tweens.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_tweens.hpp"

void RvDeclineButtonController::ShowButton(bool rvAvailable) {
    rvIsAvailable = rvAvailable;
    eng::Label* label = text.get();
    if (!label) return;
    eng::Tweens* tweens = world().system<eng::Tweens>();
    // A fade left from an earlier call would otherwise go on changing the alpha set below.
    if (tweens) tweens->killTarget(*label);
    if (!rvAvailable) {
        label->text = rvNotAvailableText;
        label->color = textColor;
        return;
    }
    label->text = rvAvailableText;
    label->color = textColor.withAlpha(0);
    if (tweens)
        eng::alphaTween(*tweens, *label, kAvailableTextAlpha, fadeInDuration)
            .delay(showTextDelay)
            .ease(eng::Ease::InOutQuad);
}
