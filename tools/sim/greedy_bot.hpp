#pragma once
// The driver's "greedy" player: it holds a finger down and, every frame, turns the runner
// towards the most rewarding thing ahead (the better gate of a pair, helpful power-ups,
// gems) and away from what would hurt it, moving the finger as a person would.
#include "engine/core/world.hpp"

class GameManager;

namespace sim {

class GreedyBot {
  public:
    // Moves the pointer for the coming frame.
    void beforeFrame(eng::World& world, GameManager& gm);

    // The sideways position the bot is heading for (for tests and the snapshot).
    float targetX() const { return targetX_; }

  private:
    float targetX_ = 0;
};

}  // namespace sim
