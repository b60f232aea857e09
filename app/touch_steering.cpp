/*
 * Reduces SDL mouse and finger events to one pointer with a single press, move and release
 * sequence. Whichever of mouse or finger goes down first holds the pointer, and the other is
 * ignored until it lets go. setScreen() must be given the current sizes for positions to convert
 * correctly.
 */
#include "app/touch_steering.hpp"

#include <algorithm>

namespace app {

void TouchSteering::setScreen(int windowW, int windowH, int drawableW, int drawableH) {
    // fromWindow() divides by the window size, so zero becomes 1.
    windowW_ = float(std::max(windowW, 1));
    windowH_ = float(std::max(windowH, 1));
    drawableW_ = float(std::max(drawableW, 1));
    drawableH_ = float(std::max(drawableH, 1));
}

eng::Vec2 TouchSteering::fromWindow(int x, int y) const {
    // Scales, then flips y: with a 400x300 window and an 800x600 drawable, (100, 75) becomes (200,
    // 450).
    return {x * drawableW_ / windowW_, drawableH_ - y * drawableH_ / windowH_};
}

eng::Vec2 TouchSteering::fromTouch(float x, float y) const {
    return {x * drawableW_, drawableH_ - y * drawableH_};
}

void TouchSteering::handle(const SDL_Event& e, eng::Pointer& pointer) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; the finger events handle them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (fingerDown_) break;
            mouseDown_ = true;
            last_ = fromWindow(e.button.x, e.button.y);
            pointer.press(last_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // A release counts only after an accepted press, so a click made while a finger steers
            // ends nothing.
            if (!mouseDown_) break;
            mouseDown_ = false;
            last_ = fromWindow(e.button.x, e.button.y);
            pointer.release(last_);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            last_ = fromWindow(e.motion.x, e.motion.y);
            pointer.move(last_);
            break;
        case SDL_FINGERDOWN:
            if (fingerDown_ || mouseDown_) break;  // only the first finger steers
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            last_ = fromTouch(e.tfinger.x, e.tfinger.y);
            pointer.press(last_);
            break;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
            last_ = fromTouch(e.tfinger.x, e.tfinger.y);
            pointer.move(last_);
            break;
        case SDL_FINGERUP:
            // Another finger's lift must not end the steering finger's press.
            if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
            fingerDown_ = false;
            last_ = fromTouch(e.tfinger.x, e.tfinger.y);
            pointer.release(last_);
            break;
        default:
            break;
    }
}

void TouchSteering::letGo(eng::Pointer& pointer) {
    if (!holding()) return;
    // With the flags cleared, a late lift event is ignored and the pointer is not released twice.
    fingerDown_ = mouseDown_ = false;
    pointer.release(last_);
}

}  // namespace app
