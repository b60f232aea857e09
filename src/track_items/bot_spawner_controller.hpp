#pragma once
// A line across the track that wakes a group of bots standing ahead of it when the runner
// crosses it: one after another, `delay` seconds apart.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class BotController;
class LevelController;

class BotSpawnerController final : public eng::ComponentBase<BotSpawnerController> {
  public:
    float delay = 0.25f;  // real seconds between one bot waking and the next
    float maxDistanceFromCenter = 2.5f;
    eng::Ref<LevelController> level;
    std::vector<eng::Ref<BotController>> bots;
    bool isActivated = false;

    void InitSpawner(LevelController* owner);
    // A bot `coords.x` to the side (at most maxDistanceFromCenter) and `coords.y` layout
    // units ahead of the spawner.
    void AddBot(const eng::Vec2& coords, float zPosConversion);
    // Wakes the bots, once; the first at once.
    void ActivateBots();
};
