// One frame of the runner wading through a long pool, its ripples following, while awake
// bots ahead turn to face it and bombs spin and slide beside the lane. Reports heap
// allocations per frame next to the time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "counted_allocations.hpp"
#include "engine/engine.hpp"
#include "frame_meter.hpp"
#include "game/application.hpp"
#include "platform/local_services.hpp"
#include "player/player_controller.hpp"
#include "track_items/bot_controller.hpp"
#include "track_items/multiplier_trigger_controller.hpp"
#include "track_items/pool_controller.hpp"

namespace {

using Item = LevelController::LevelItem;

// Both gates of the pair are alike, so the runner's growth doesn't depend on which one it passes.
Item gates(MultiplierTriggerController::MultiplierType type) {
    Item item;
    item.itemType = Item::ItemType::Multiplier;
    item.spaceAfer = 6;
    item.multiplierConfig = Item::MultiplierConfig::Double;
    Item::MultiplierProperties grow;
    grow.multiplierType = type;
    grow.value = 60;
    item.multipliers = {grow, grow};
    return item;
}

// The first level reshaped: the runner grows, crosses a bot spawner whose bots stand far
// ahead, and wades into a long pool with bombs in the side lanes.
struct WadingRunner {
    // The order of these members matters: the engine is built on the store and the services on the
    // engine, and destruction runs in reverse, the app going first.
    eng::KeyValueStore store;
    eng::Engine engine{store, {}};
    platform::LocalServices services{engine, {}};
    std::unique_ptr<Application> app;
    // Not owned: start() points it at a node component of the loaded level.
    PoolController* pool = nullptr;

    // Looks only at the level's direct children, and needs a current level, so call it after
    // LoadLevel.
    int awakeBots() {
        int awake = 0;
        for (eng::Node* child : app->gameManager().currentLevel->node().children())
            if (auto* bot = child->get<BotController>()) awake += bot->isActive ? 1 : 0;
        return awake;
    }

    // Returns an empty string once the runner is wading with all six bots awake, otherwise the
    // reason it could not get there.
    std::string start() {
        content::Problems problems;
        GameContent content = GameContent::load(BONERUN_CONTENT_DIR, problems);
        app = Application::create(engine, services, content, nlohmann::json::object(), problems);
        if (!app) return "the game did not start";
        GameManager& gm = app->gameManager();
        // Stops after 900 frames, 15 seconds of game time, if the game never gets to waiting.
        for (int i = 0; i < 900 && gm.state != GameManager::GameState::WaitingForStart; ++i)
            engine.frame(1.0 / 60);
        // The catalogue's own level is edited in place, before LoadLevel is called; the pool is
        // then looked up in the current level.
        LevelController* plan = gm.catalogue.levelTracks[0].levels[0]->get<LevelController>();
        plan->levelPlanner.levelLength = 200;
        auto& items = plan->levelPlanner.items;
        items = {gates(MultiplierTriggerController::MultiplierType::Height),
                 gates(MultiplierTriggerController::MultiplierType::Width)};
        Item spawner;
        spawner.itemType = Item::ItemType::BotSpawner;
        spawner.spaceAfer = 4;
        // Six bots in a row across the track at x = -2, -1.2, -0.4, 0.4, 1.2 and 2. The checks for
        // 6 awake bots rely on this count.
        for (int i = 0; i < 6; ++i)
            spawner.coordinates.push_back({-2.0f + 0.8f * i, 70});
        items.push_back(spawner);
        Item water;
        water.itemType = Item::ItemType::Pool;
        water.spaceAfer = 1;
        water.poolLength = 50;
        water.poolDepth = 1.5f;
        items.push_back(water);
        for (int i = 0; i < 4; ++i) {
            Item bombs;
            bombs.itemType = Item::ItemType::Bomb;
            bombs.spaceAfer = 12;
            bombs.bombType = Item::BombType::ZigZag1;
            items.push_back(bombs);
        }
        Item sliding;
        sliding.itemType = Item::ItemType::Bomb;
        sliding.spaceAfer = 40;
        sliding.bombType = Item::BombType::Left;
        sliding.enableBombMovement = true;
        sliding.bombMoveDirection = Item::MovementDirection::LeftToRight;
        // Index 4 is the place just after the two gates, the spawner and the pool, so the sliding
        // bomb comes ahead of the four zigzag ones.
        items.insert(items.begin() + 4, sliding);
        gm.LoadLevel();
        for (eng::Node* child : gm.currentLevel->node().children())
            if (auto* p = child->get<PoolController>()) pool = p;
        gm.OnPlayerTappedStart();
        // Nothing here releases the pointer, so it stays pressed through the measured frames too.
        engine.world().pointer().press({540, 960});
        PlayerController& runner = *gm.cast.player;
        // Gives the runner up to 1200 frames, 20 seconds of game time, to enter the water; with no
        // pool found, the loop runs out and the next line reports it.
        for (int i = 0; i < 20 * 60 && !(pool && pool->playerInPool); ++i)
            engine.frame(1.0 / 60);
        if (!pool || !pool->playerInPool) return "the runner never reached the pool";
        for (int i = 0; i < 90; ++i)
            engine.frame(1.0 / 60);  // sunk, slowed, the records grown
        if (!runner.inWater) return "the runner left the water too soon";
        if (awakeBots() != 6) return "the bots did not all wake";
        return {};
    }
};

// Booting and the run to the pool happen before the meter exists, so only frames of wading are
// measured.
void BM_HazardFrameWadingPastBotsAndBombs(benchmark::State& state) {
    WadingRunner run;
    if (std::string error = run.start(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench::FrameMeter meter(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        meter.measure([&] { run.engine.frame(1.0 / 60); });
    }
    // The scene is checked again afterwards, since a runner out of the pool or a bot no longer
    // awake would mean that some frames measured a lighter scene.
    if (!run.pool->playerInPool || run.awakeBots() != 6) {
        state.SkipWithError("the runner left the pool or met a bot within the measured frames");
        return;
    }
    meter.report(state);
}
// The count is fixed because the pool is finite: 240 frames are 4 seconds of game time, whereas a
// count chosen by the library could outlast the wade.
BENCHMARK(BM_HazardFrameWadingPastBotsAndBombs)->Unit(benchmark::kMicrosecond)->Iterations(240);

}  // namespace
