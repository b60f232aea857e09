#pragma once
// The primary pointer (first finger or left mouse button), in screen pixels with the
// origin at the bottom-left. Every component sees the same flags for a whole frame.
#include <deque>

#include "engine/core/math.hpp"

namespace eng {

class Pointer {
  public:
    // Raw events from the front end or the driver; applied at the next frame start, at
    // most one press or release per frame so that no edge is ever lost.
    void press(Vec2 screen);
    void move(Vec2 screen);
    void release(Vec2 screen);

    void beginFrame();

    bool down() const { return down_; }  // touched this frame
    bool held() const { return held_; }  // touching (including the down frame)
    bool up() const { return up_; }      // lifted this frame
    Vec2 position() const { return position_; }
    // How far the pointer moved since the previous frame.
    Vec2 delta() const { return position_ - previous_; }

  private:
    enum class Kind { Press, Move, Release };
    struct Event {
        Kind kind;
        Vec2 position;
    };
    std::deque<Event> events_;
    bool down_ = false, held_ = false, up_ = false;
    Vec2 position_{0, 0}, previous_{0, 0};
};

}  // namespace eng
