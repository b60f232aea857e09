/*
 * Queues raw pointer events and turns them into flags that hold for one frame, with beginFrame()
 * draining the queue until a second real press or release.
 */
#include "engine/core/input.hpp"

namespace eng {

void Pointer::press(Vec2 screen) {
    events_.push_back({Kind::Press, screen});
}
void Pointer::move(Vec2 screen) {
    events_.push_back({Kind::Move, screen});
}
void Pointer::release(Vec2 screen) {
    events_.push_back({Kind::Release, screen});
}

void Pointer::beginFrame() {
    down_ = up_ = false;
    previous_ = position_;
    while (!events_.empty()) {
        Event e = events_.front();
        bool transition = (e.kind == Kind::Press && !held_) || (e.kind == Kind::Release && held_);
        // Press, release and press queued together take three frames: the break leaves the blocked
        // event queued, and later moves wait behind it in order.
        if (transition && (down_ || up_)) break;  // one edge per frame; the rest waits
        events_.pop_front();
        position_ = e.position;
        if (!transition) continue;
        if (e.kind == Kind::Press) {
            held_ = down_ = true;
            previous_ = position_;  // a new touch has not moved yet
        } else {
            held_ = false;
            up_ = true;
        }
    }
}

}  // namespace eng
