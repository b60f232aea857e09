#pragma once
// The driver's "greedy" player: it holds a finger down and, every frame, turns the runner
// towards the most rewarding thing ahead (the better gate of a pair, helpful power-ups,
// gems) and away from what would hurt it, moving the finger as a person would.
#include <vector>

#include "engine/core/world.hpp"

class GameManager;

namespace sim {

class GreedyBot {
  public:
    // Moves the pointer for the coming frame.
    void beforeFrame(eng::World& world, GameManager& gm);

    // The sideways position the bot is heading for (for tests and the snapshot).
    float targetX() const { return targetX_; }

    // Something ahead to run through (score above 0) or round (below).
    struct Candidate {
        float x = 0, z = 0, score = 0;
    };

  private:
    float targetX_ = 0;
    std::vector<Candidate> candidates_;  // this frame's, kept for the next
};

}  // namespace sim
