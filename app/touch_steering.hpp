#pragma once
// The primary pointer from SDL's input events: the first finger down steers until it
// lifts, and on a desktop the left mouse button does the same. Positions go from window
// points and touch fractions to drawable pixels with the origin at the bottom-left.
//
//   TouchSteering steering;
//   steering.setScreen(windowW, windowH, drawableW, drawableH);
//   while (SDL_PollEvent(&e)) steering.handle(e, pointer);
//   ... the app goes to the background:
//   steering.letGo(pointer);
#include <SDL.h>

#include "engine/core/input.hpp"

namespace app {

class TouchSteering {
  public:
    void setScreen(int windowW, int windowH, int drawableW, int drawableH);
    // Feeds a finger or mouse event to the pointer; other events are left alone.
    void handle(const SDL_Event& e, eng::Pointer& pointer);
    // A finger or button held while the app goes to the background may never report its
    // lift (the phone takes the touch for its own shade or call screen): it is let go
    // here, where it was last, so the next finger down steers again.
    void letGo(eng::Pointer& pointer);

    bool holding() const { return fingerDown_ || mouseDown_; }

  private:
    eng::Vec2 fromWindow(int x, int y) const;
    eng::Vec2 fromTouch(float x, float y) const;

    float windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false, mouseDown_ = false;
    eng::Vec2 last_{0, 0};
};

}  // namespace app
