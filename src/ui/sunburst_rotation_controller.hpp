#pragma once
// Rays that turn slowly behind a prize, on the game's clock (they rest while an ad holds
// the game still).
#include "engine/core/component.hpp"

class SunburstRotationController final : public eng::ComponentBase<SunburstRotationController> {
  public:
    static constexpr float kDegreesPerSecond = 50;
    void onFrame() override;

  private:
    float angle_ = 0;
};
