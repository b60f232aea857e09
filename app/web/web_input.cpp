/*
 * Turns browser mouse and touch events into a single press, move and release sequence on the
 * game's pointer. Whichever of mouse or finger presses first holds the pointer until it is
 * released, and presses from the other are ignored meanwhile. Each position passes through
 * toScreen(), which scales by the size last given to setCanvasPixels(), so that size has to follow
 * the drawing buffer's. Hiding the page ends a held press before the pause hook runs.
 */
#include "app/web/web_input.hpp"

#include <cmath>

namespace app {

void fitCanvas(const char* canvas) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    // A width of 375.5 CSS pixels at ratio 1.5 gives 563.25, rounded to 563. A canvas laid out
    // with no size still gets one pixel.
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int nowWidth = 0, nowHeight = 0;
    emscripten_get_canvas_element_size(canvas, &nowWidth, &nowHeight);
    // Setting a canvas's size clears it even when the size is the same, so it is set only on a
    // change.
    if (nowWidth != width || nowHeight != height)
        emscripten_set_canvas_element_size(canvas, width, height);
}

// The callbacks keep this object's address and pointer_ keeps the pointer's, so both must stay in
// place while events can arrive.
void WebInput::listen(const char* canvas, eng::Pointer& pointer, PauseHook onHidden) {
    canvas_ = canvas;
    pointer_ = &pointer;
    onHidden_ = std::move(onHidden);
    emscripten_set_mousedown_callback(canvas, this, true, &WebInput::onMouse);
    emscripten_set_mouseup_callback(canvas, this, true, &WebInput::onMouse);
    emscripten_set_mousemove_callback(canvas, this, true, &WebInput::onMouse);
    // A drag that leaves the canvas ends there, as a finger lifted at the edge.
    emscripten_set_mouseleave_callback(canvas, this, true, &WebInput::onMouse);
    emscripten_set_touchstart_callback(canvas, this, true, &WebInput::onTouch);
    emscripten_set_touchmove_callback(canvas, this, true, &WebInput::onTouch);
    emscripten_set_touchend_callback(canvas, this, true, &WebInput::onTouch);
    emscripten_set_touchcancel_callback(canvas, this, true, &WebInput::onTouch);
    emscripten_set_visibilitychange_callback(this, true, &WebInput::onVisibility);
}

void WebInput::setCanvasPixels(int width, int height) {
    pixelsWide_ = std::max(1, width);
    pixelsHigh_ = std::max(1, height);
}

// The CSS size is read again for each event, so a layout change counts at once; the floor of 1
// prevents division by zero. On a 400x800 canvas with 800x1600 drawable pixels, (100, 200) becomes
// (200, 1200), as y is flipped.
eng::Vec2 WebInput::toScreen(double x, double y) const {
    double cssWidth = 1, cssHeight = 1;
    emscripten_get_element_css_size(canvas_, &cssWidth, &cssHeight);
    cssWidth = std::max(cssWidth, 1.0);
    cssHeight = std::max(cssHeight, 1.0);
    return {static_cast<float>(x * pixelsWide_ / cssWidth),
            static_cast<float>(pixelsHigh_ - y * pixelsHigh_ / cssHeight)};
}

// With the flags cleared, a lift that does arrive later is ignored, so one press never gets two
// releases.
void WebInput::letGo() {
    if (!mouseDown_ && !fingerDown_) return;
    mouseDown_ = fingerDown_ = false;
    pointer_->release(last_);
}

EM_BOOL WebInput::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    const eng::Vec2 at = input.toScreen(e->targetX, e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0 || input.mouseDown_ || input.fingerDown_) return false;
            input.mouseDown_ = true;
            input.last_ = at;
            input.pointer_->press(at);
            return true;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (!input.mouseDown_) return false;
            input.last_ = at;
            input.pointer_->move(at);
            return true;
        case EMSCRIPTEN_EVENT_MOUSEUP:
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            // Lifting another button during a left drag doesn't end it. Leaving the canvas does,
            // whatever the event's button field says.
            if (!input.mouseDown_ || (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button != 0))
                return false;
            input.mouseDown_ = false;
            input.last_ = at;
            input.pointer_->release(at);
            return true;
        default:
            return false;
    }
}

EM_BOOL WebInput::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = e->touches[i];
        // The list also holds fingers that did not cause this event.
        if (!touch.isChanged) continue;
        const eng::Vec2 at = input.toScreen(touch.targetX, touch.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (input.fingerDown_ || input.mouseDown_) continue;  // only the first finger steers
            input.fingerDown_ = true;
            // The identifier stays with a finger until it lifts, while its index in the list can
            // shift. When this finger lifts, another still on the screen does not take over;
            // steering needs a new touch.
            input.finger_ = touch.identifier;
            input.last_ = at;
            input.pointer_->press(at);
        } else if (input.fingerDown_ && touch.identifier == input.finger_) {
            input.last_ = at;
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                input.pointer_->move(at);
            } else {
                input.fingerDown_ = false;
                input.pointer_->release(at);
            }
        }
    }
    // Handled here: the browser neither scrolls nor makes mouse events from the touch.
    return true;
}

EM_BOOL WebInput::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    // The release goes first, so the pointer is already up when the hook is told. The hook is
    // called on showing as well as on hiding.
    if (e->hidden) input.letGo();
    if (input.onHidden_) input.onHidden_(e->hidden != 0);
    return false;
}

}  // namespace app
