#pragma once
// The page's input through emscripten's html5 callbacks: the mouse's left button, or the
// first finger on a touch screen, is the game's one pointer (the other fingers are
// ignored, as on a phone). Positions become canvas pixels with the origin at the bottom
// left, as the game's screen has it. A hidden page pauses the game, and a finger or button
// held as it goes is let go where it was last (its lift may never come), so the next
// touch steers again.
#include <emscripten/html5.h>

#include <functional>

#include "engine/core/input.hpp"

namespace app {

// Sizes the canvas's drawing buffer to its size on the page in device pixels.
void fitCanvas(const char* canvas);

class WebInput {
  public:
    using PauseHook = std::function<void(bool hidden)>;

    void listen(const char* canvas, eng::Pointer& pointer, PauseHook onHidden);
    void setCanvasPixels(int width, int height);

  private:
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    // A point in the canvas's CSS pixels, in drawable pixels from the bottom left.
    eng::Vec2 toScreen(double x, double y) const;
    void letGo();

    const char* canvas_ = nullptr;
    eng::Pointer* pointer_ = nullptr;
    PauseHook onHidden_;
    int pixelsWide_ = 1, pixelsHigh_ = 1;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    long finger_ = 0;
    eng::Vec2 last_{0, 0};
};

}  // namespace app
