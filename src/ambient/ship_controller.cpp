#include "ambient/ship_controller.hpp"

#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"

void ShipController::onFirstEnable() {
    const eng::Vec3 e = node().localEulerAngles();
    node().setLocalEulerAngles({-rockAngle, e.y, e.z});
    DoRockCycle();
}

void ShipController::DoRockCycle() {
    eng::Tweens* tweens = world().system<eng::Tweens>();
    if (!tweens) return;
    const bool swingsBack = forward;
    forward = !forward;
    tweens->killTarget(node());
    const eng::Vec3 e = node().localEulerAngles();
    tweens->rotateLocal(node(), {swingsBack ? -rockAngle : rockAngle, e.y, e.z}, rockDuration)
        .ease(eng::Ease::InOutQuad);
    // Real time, and dropped with the ship. The capture is one pointer, so arming the
    // next swing allocates nothing.
    tweens->after(rockDuration, [this] { DoRockCycle(); }).owner(*this);
}

void ShipController::onFrame() {
    const float dt = world().clock().deltaTime();
    if (dt == 0) return;
    node().translate(eng::math::kForward * (movementSpeed * dt));
}
