#pragma once
// The soak's "random" player: a finger that wanders. It holds down, drifts towards a
// spot it picks at random every so often, and now and then lets go for a
// moment. The same seed moves it the same way, so a game it plays can be played again.
#include <cstdint>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"

namespace sim {

class RandomBot {
  public:
    explicit RandomBot(uint64_t seed) : random_(seed) {}

    // Moves the pointer for the coming frame.
    void beforeFrame(eng::World& world);

  private:
    eng::Random random_;
    eng::Vec2 target_{};
    int framesToNewTarget_ = 0;
    int framesLifted_ = 0;
};

}  // namespace sim
