#pragma once
// A spinning prop: turns about its own axes at a steady rate on game time, so a paused
// game holds it still. The class and field names are the ones scene designers know the
// component by, odd as they read.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

class Rotate_the_object final : public eng::ComponentBase<Rotate_the_object> {
  public:
    // Degrees per second about the object's own x, y and z axes.
    float Rotation_X = 0;
    float Rotation_Y = 20;
    float Rotation_Z = 0;

    void onFrame() override;
};
