#pragma once
// What a UI element shows: the base of images and labels. Its colour's alpha is
// multiplied by the canvas groups above it. An element that receives touches takes the
// pointer even when fully transparent (invisible tap areas are images of alpha 0).
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class UiGraphic : public Component {
  public:
    Color color{};
    bool receivesTouches = true;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
};

}  // namespace eng
