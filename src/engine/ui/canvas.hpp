#pragma once
// The root of a UI tree, drawn over the 3D view. A canvas at the top of its tree covers
// the screen: it places its node so that the world space of everything below it is
// screen pixels (origin bottom-left, z = 0), and its own rectangle measures
// referenceResolution scaled to the screen. The Ui facility draws and dispatches the
// canvases at the scene root; canvases below another canvas are laid out like any other
// element and sort with their top-level canvas.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class Canvas final : public ComponentBase<Canvas> {
  public:
    Vec2 referenceResolution{1080, 1920};
    bool scaleWithScreen = true;  // otherwise one canvas unit is one pixel
    // Which screen side the scale follows: 0 the width, 1 the height, between the two
    // a geometric blend.
    float matchHeight = 0;
    // Canvases with higher numbers draw above and take touches first.
    int sortOrder = 0;

    // Pixels per canvas unit for the world's current screen.
    float scaleFactor() const;
    // The rectangle's size in canvas units, as of the last fit (the reference
    // resolution before the first one).
    Vec2 size() const { return fittedSize_; }
    // Re-places the node for the current screen, keeping every element's anchored
    // position when the canvas size changes. Does nothing below another canvas.
    void fitToScreen();
    // No canvas above this one.
    bool isTopLevel() const;

    void onEnabled() override { fitToScreen(); }

  private:
    Vec2 fittedSize_{1080, 1920};
    bool fitted_ = false;
};

}  // namespace eng
