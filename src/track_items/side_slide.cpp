/*
 * Builds the endless pickup motions from tweens. A slide is two tweens in sequence: a shortened
 * first leg to one end, whose completion starts the full-length yoyo. Both functions clear the
 * target's tweens before adding their own and do nothing without a tween system.
 */
#include "track_items/side_slide.hpp"

#include <algorithm>

#include "engine/tween/tweens.hpp"
#include "level/level_controller.hpp"

void startPickupSpin(eng::Node& spinner, float secondsPerQuarterTurn) {
    auto* tweens = spinner.world().system<eng::Tweens>();
    if (!tweens) return;
    tweens->killTarget(spinner);
    // Incremental looping adds each quarter turn to the last instead of snapping back. At 0.5 s
    // per quarter, a full turn takes 2 s.
    tweens->rotate(spinner, {0, 90, 0}, secondsPerQuarterTurn)
        .ease(eng::Ease::Linear)
        .loop(-1, eng::LoopMode::Incremental);
}

namespace {

using Layout = LevelController::LevelItem::MovementDirection;
using Slide = SideSlide::MovementDirection;
// fromLayout converts by number, so these checks stop the build if the two enumerations drift
// apart.
static_assert(SideSlide::fromLayout(Layout::LeftToRight) == Slide::LeftToRight);
static_assert(SideSlide::fromLayout(Layout::RightToLeft) == Slide::RightToLeft);
static_assert(SideSlide::fromLayout(Layout::Alternating) == Slide::Alternating);
static_assert(SideSlide::fromLayout(Layout::NotSet) == Slide::NotSet);

}  // namespace

void SideSlide::start(eng::Node& node, float startX, float endX, MovementDirection direction,
                      float legSeconds, eng::Ease ease, float delay) {
    eng::Tweens* tweens = node.world().system<eng::Tweens>();
    if (!tweens) return;
    tweens->killTarget(node);
    const float leg = std::max(legSeconds, 0.0f);
    const bool towardsEnd = direction == MovementDirection::LeftToRight;
    // With ends -1 and 3 and the node at 0, `travelled` is 0.25. A 2 s leg then gives 1.5 s
    // towards endX or 0.5 s towards startX, keeping the average speed equal.
    const float travelled = eng::math::inverseLerp(startX, endX, node.position().x);
    const float firstLeg = (towardsEnd ? 1 - travelled : travelled) * leg;
    // The swing starts from the end the first leg reached and heads for the other one.
    const float swingTo = towardsEnd ? startX : endX;
    eng::Ref<eng::Node> slid(node);
    tweens->moveX(node, towardsEnd ? endX : startX, firstLeg)
        .ease(ease)
        .delay(std::max(delay, 0.0f))
        .onComplete([slid, swingTo, leg, ease] {
            eng::Node* n = slid.get();
            if (!n) return;
            eng::Tweens* t = n->world().system<eng::Tweens>();
            if (!t) return;
            t->killTarget(*n);
            t->moveX(*n, swingTo, leg).ease(ease).loop(-1, eng::LoopMode::Yoyo);
        });
}
