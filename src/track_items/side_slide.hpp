#pragma once
// The side-to-side slide that gem stacks, power-ups and boosters share: a first leg from
// where the object stands to one end, then back and forth between the two ends for ever.
#include <type_traits>

#include "engine/core/node.hpp"
#include "engine/tween/ease.hpp"

struct SideSlide {
    // Numbered as the layouts' LevelController::LevelItem::MovementDirection, so the two
    // convert by value (see fromLayout).
    enum class MovementDirection { LeftToRight = 0, RightToLeft = 1, Alternating = 2, NotSet = 3 };

    template <class LayoutDirection>
    requires std::is_enum_v<LayoutDirection>
    static constexpr MovementDirection fromLayout(LayoutDirection direction) {
        return static_cast<MovementDirection>(static_cast<int>(direction));
    }

    // Slides `node` along world x between startX and endX, `legSeconds` per full leg.
    // LeftToRight goes to endX first; every other direction goes to startX first. The
    // first leg is as long as the distance left to cover and waits `delay` scaled seconds.
    // Replaces any tween running on the node.
    static void start(eng::Node& node, float startX, float endX, MovementDirection direction,
                      float legSeconds, eng::Ease ease, float delay = 0);
};

// The endless turn of a pickup about its vertical axis, a quarter turn every
// `secondsPerQuarterTurn`. Starting it again replaces the running turn.
void startPickupSpin(eng::Node& spinner, float secondsPerQuarterTurn);
