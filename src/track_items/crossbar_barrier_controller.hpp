#pragma once
// A bar across the whole track or one half of it, at one of four heights, possibly bobbing
// up and down. The runner meets it through its hit zone (BarricadeTriggerController).
// A layout's `Full` maps to `One`, the rest by name.
#include "track_items/barricade_trigger_controller.hpp"

class CrossbarBarrierController final
    : public eng::ComponentBase<CrossbarBarrierController, BarBarrier> {
  public:
    enum class BarrierVerticalSize { One = 0, ThreeQuarters = 1, Half = 2, OneQuarter = 3 };

    CrossbarBarrierController() { riseDuration = 2; }

    // `reverse` starts a bobbing bar at the bottom instead of the top.
    void InitBarrier(LevelController* level, BarrierVerticalSize size, float height, bool oscillate,
                     bool reverse) {
        setUpBar(level, static_cast<int>(size), height, oscillate, reverse);
    }
};
