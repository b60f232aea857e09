#pragma once
// Turns a hat's moving part (a halo, a propeller) about its own up axis on the game's
// clock, so that it slows with the game.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"

class HeadSkinSpinController final : public eng::ComponentBase<HeadSkinSpinController> {
  public:
    float degreesPerSecond = 90;

    void onFrame() override {
        node().rotate(eng::math::kUp, degreesPerSecond * world().clock().deltaTime());
    }
};
