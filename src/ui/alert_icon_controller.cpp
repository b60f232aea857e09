/*
 * Each hop is a delayed punch tween whose completion starts the next one while the badge is
 * active. Disabling kills the tween and restores the rest position.
 */
#include "ui/alert_icon_controller.hpp"

#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"

void AlertIconController::onEnabled() {
    // Read only before the first hop; later enables reuse it.
    if (!restKnown_) rest_ = node().localPosition();
    restKnown_ = true;
    punch();
}

void AlertIconController::onDisabled() {
    if (eng::Tweens* tweens = world().system<eng::Tweens>()) tweens->killTarget(node());
    node().setLocalPosition(rest_);
}

void AlertIconController::punch() {
    eng::Tweens* tweens = world().system<eng::Tweens>();
    if (!tweens) return;
    eng::Ref<AlertIconController> self(*this);
    tweens->punchPosition(node(), {0, punchDistance, 0}, punchDuration, 10, 1)
        .delay(delay)
        .onComplete([self] {
            if (AlertIconController* a = self.get())
                if (a->node().activeInHierarchy()) a->punch();
        });
}
