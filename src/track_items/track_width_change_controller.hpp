#pragma once
// A trigger across the track after which the runnable track has another half width.
#include "engine/core/component.hpp"

class TrackWidthChangeController final : public eng::ComponentBase<TrackWidthChangeController> {
  public:
    float newTrackWidth = 2.5f;
};
