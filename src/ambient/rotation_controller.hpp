#pragma once
// A turntable: turns its object about its own up axis at a steady rate on game time
// (billboards, carousels, flags round their pole).
#include "engine/core/component.hpp"

class RotationController final : public eng::ComponentBase<RotationController> {
  public:
    float rotationSpeed = 50;  // degrees per second

    void onFrame() override;
};
