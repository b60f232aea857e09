#pragma once
// The progress bar of the start panel: one marker per position of a level set. The number of
// markers is also the length of every level set.
#include "engine/core/component.hpp"

class UiLevelProgressionController final : public eng::ComponentBase<UiLevelProgressionController> {
  public:
    int markerCount = 5;
};
