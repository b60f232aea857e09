#pragma once
// The shop's badge: while it shows, it hops up every few seconds to draw the eye.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

class AlertIconController final : public eng::ComponentBase<AlertIconController> {
  public:
    float punchDistance = 14;  // UI units upward
    float punchDuration = 0.25f;
    float delay = 3;

    void onEnabled() override;
    void onDisabled() override;

  private:
    void punch();
    // Where the badge sits between hops, so one hidden mid-hop comes back in place.
    eng::Vec3 rest_{};
    bool restKnown_ = false;
};
