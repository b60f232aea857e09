#include "sim/random_bot.hpp"

#include <algorithm>

namespace sim {

void RandomBot::beforeFrame(eng::World& world) {
    eng::Pointer& pointer = world.pointer();
    const eng::Vec2 screen = world.screenSize();
    if (framesLifted_ > 0) {
        if (--framesLifted_ == 0) pointer.press(target_);
        return;
    }
    if (!pointer.held()) {
        target_ = screen * 0.5f;
        pointer.press(target_);
        return;
    }
    if (--framesToNewTarget_ <= 0) {
        // Up and down matters in the town, where the finger walks the runner about.
        target_ = {random_.range(0.0f, screen.x), random_.range(screen.y * 0.3f, screen.y * 0.7f)};
        framesToNewTarget_ = random_.range(5, 240);
        // A short lift of the finger, about once in twenty picks.
        if (random_.range(0, 20) == 0) {
            framesLifted_ = random_.range(1, 20);
            pointer.release(pointer.position());
            return;
        }
    }
    // A hand moves a finger only so far in one frame.
    const eng::Vec2 at = pointer.position();
    pointer.move({at.x + std::clamp(target_.x - at.x, -25.0f, 25.0f),
                  at.y + std::clamp(target_.y - at.y, -25.0f, 25.0f)});
}

}  // namespace sim
