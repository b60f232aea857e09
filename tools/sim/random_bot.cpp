#include "sim/random_bot.hpp"

#include <algorithm>

namespace sim {

void RandomBot::beforeFrame(eng::World& world) {
    eng::Pointer& pointer = world.pointer();
    const eng::Vec2 screen = world.screenSize();
    if (framesLifted_ > 0) {
        if (--framesLifted_ == 0) pointer.press({targetX_, screen.y * 0.5f});
        return;
    }
    if (!pointer.held()) {
        targetX_ = screen.x * 0.5f;
        pointer.press({targetX_, screen.y * 0.5f});
        return;
    }
    if (--framesToNewTarget_ <= 0) {
        targetX_ = random_.range(0.0f, screen.x);
        framesToNewTarget_ = random_.range(5, 60);
        // A short lift of the finger, about once in twenty picks.
        if (random_.range(0, 20) == 0) {
            framesLifted_ = random_.range(1, 20);
            pointer.release(pointer.position());
            return;
        }
    }
    // A hand moves a finger only so far in one frame.
    const float x = pointer.position().x;
    const float step = std::clamp(targetX_ - x, -25.0f, 25.0f);
    pointer.move({x + step, pointer.position().y});
}

}  // namespace sim
