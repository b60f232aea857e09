// One frame of the game in a level: the live player running on a generated 300-unit track
// with 40 team-mates following it, each with its skeleton, ground ray and body collider;
// the same by the sea, its ships rocking and sailing. Reports heap allocations per frame
// next to the time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ambient/ship_controller.hpp"
#include "counted_allocations.hpp"
#include "engine/core/json_read.hpp"
#include "engine/engine.hpp"
#include "engine/gfx/rendering.hpp"
#include "frame_meter.hpp"
#include "game/application.hpp"
#include "level/environment_mesh_controller.hpp"
#include "platform/local_services.hpp"
#include "player/player_controller.hpp"
#include "shop/shop_button_container_controller.hpp"
#include "shop/shop_controller.hpp"
#include "shop/unlock_button_controller.hpp"

namespace {

namespace fs = std::filesystem;

// The shipped content with the first level stretched to 300 units.
fs::path contentWithLongFirstLevel() {
    fs::path dir = fs::temp_directory_path() / "bonerun-bench-content";
    fs::remove_all(dir);
    fs::copy(BONERUN_CONTENT_DIR, dir, fs::copy_options::recursive);
    fs::path level = dir / "levels" / "main_01.json";
    std::string error;
    std::optional<std::string> text = eng::readTextFile(level, error);
    std::optional<nlohmann::json> json;
    if (text) json = eng::parseJsonText(*text, error);
    if (!json) throw std::runtime_error(level.filename().string() + ": " + error);
    (*json)["levelPlanner"]["levelLength"] = 300;
    std::ofstream(level) << json->dump(2);
    return dir;
}

// The game booted on that content, in play, with 40 team-mates behind the live player.
struct RunningLevel {
    eng::KeyValueStore store;
    eng::Engine engine{store, {}};
    platform::LocalServices services{engine, {}};
    std::unique_ptr<Application> app;
    PlayerController* leader = nullptr;

    bool start() {
        static const fs::path contentDir = contentWithLongFirstLevel();
        content::Problems problems;
        GameContent content = GameContent::load(contentDir, problems);
        app = Application::create(engine, services, content, nlohmann::json::object(), problems);
        if (!app) return false;
        GameManager& gm = app->gameManager();
        for (int i = 0; i < 900 && gm.state != GameManager::GameState::WaitingForStart; ++i)
            engine.frame(1.0 / 60);
        gm.OnPlayerTappedStart();
        leader = gm.cast.player.get();
        for (int i = 0; i < 40; ++i) {
            eng::Node& node = engine.world().instantiate(*gm.cast.playerPrefab);
            PlayerController& mate = *node.get<PlayerController>();
            mate.InitPlayer(&gm, PlayerController::PlayerMode::Collectible);
            eng::Node& slot = *leader->followingPositions[i % leader->followingPositions.size()];
            node.setPosition(slot.position() - eng::Vec3(0, 0, 0.5f * (i / 12)));
            mate.playerToFollow = *leader;
            mate.positionToFollow = slot;
            mate.collectibleState = PlayerController::CollectibleState::Following;
            mate.SetPlayerState(PlayerController::PlayerState::Run);
        }
        for (int i = 0; i < 60; ++i)
            engine.frame(1.0 / 60);  // up to speed, every pool and cache warm
        return true;
    }
};

// The game's frame as the headless driver runs it: no draw list.
void BM_LevelFrameWithFortyFollowers(benchmark::State& state) {
    RunningLevel level;
    if (!level.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    // 2000 frames at the run speed stay on the 300 units of track.
    bench::FrameMeter meter(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        meter.measure([&] { level.engine.frame(1.0 / 60); });
    }
    meter.report(state);
    state.counters["nodes"] = static_cast<double>(level.engine.world().liveNodeCount());
}
BENCHMARK(BM_LevelFrameWithFortyFollowers)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// That frame with the ocean's scenery in place of the level's own: its ships rock, each
// half swing re-armed by a delayed call, and sail their channel.
void BM_LevelFrameOnTheOcean(benchmark::State& state) {
    RunningLevel level;
    if (!level.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    GameManager& gm = level.app->gameManager();
    eng::World& world = level.engine.world();
    for (eng::Node* child : gm.currentLevel->node().children())
        if (child->get<EnvironmentMeshController>()) world.destroy(*child);
    gm.ApplyEnvironment(GameManager::Environment::Water1);
    for (int i = 0; i < 3 * 60; ++i)
        level.engine.frame(1.0 / 60);  // a swing or two armed on every ship
    std::vector<ShipController*> ships;
    gm.currentLevel->node().getAllInChildren(ships);
    if (ships.empty()) {
        state.SkipWithError("the ocean has no ships");
        return;
    }
    bench::FrameMeter meter(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        meter.measure([&] { level.engine.frame(1.0 / 60); });
    }
    meter.report(state);
    state.counters["ships"] = static_cast<double>(ships.size());
}
BENCHMARK(BM_LevelFrameOnTheOcean)->Unit(benchmark::kMicrosecond)->Iterations(1500);

// What the window adds to that frame: collecting and sorting the draw list. Only that is
// timed; the frame before it runs off the clock.
void BM_DrawListOfThatFrame(benchmark::State& state) {
    RunningLevel level;
    if (!level.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    eng::Rendering& rendering = *level.engine.world().system<eng::Rendering>();
    bench::FrameMeter meter(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        level.engine.frame(1.0 / 60);
        meter.measure([&] { benchmark::DoNotOptimize(rendering.drawList().size()); });
        state.SetIterationTime(meter.lastSeconds());
    }
    meter.report(state);
    state.counters["items"] = static_cast<double>(rendering.drawList().size());
}
BENCHMARK(BM_DrawListOfThatFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2000);

// The start screen with the shop open and its unlock roulette rolling, one pick every
// 0.25 s: the frames the player waits through for the skin.
void BM_ShopFrameWithTheRouletteRolling(benchmark::State& state) {
    eng::KeyValueStore store;
    eng::Engine engine{store, {}};
    platform::LocalServices services{engine, {}};
    store.setInt("GemCount", 1000000);
    content::Problems problems;
    GameContent content = GameContent::load(BONERUN_CONTENT_DIR, problems);
    std::unique_ptr<Application> app =
        Application::create(engine, services, content, nlohmann::json::object(), problems);
    if (!app) {
        state.SkipWithError("the game did not start");
        return;
    }
    GameManager& gm = app->gameManager();
    for (int i = 0; i < 900 && gm.state != GameManager::GameState::WaitingForStart; ++i)
        engine.frame(1.0 / 60);
    gm.OnUserPressedShopButton();
    ShopController& shop = *gm.ui.shop.get();
    UnlockButtonController& unlock = *shop.bodyButtons->unlockButton.get();
    // Two roulettes first: the records of sounds and pulses the tools keep are grown.
    for (int i = 0; i < 2 * 330; ++i) {
        if (!unlock.unlockInProgress) unlock.OnUserPressedButton();
        engine.frame(1.0 / 60);
    }
    bench::FrameMeter meter(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        // Each roulette takes 315 frames; a new one starts as soon as one has bought.
        if (!unlock.unlockInProgress) unlock.OnUserPressedButton();
        meter.measure([&] { engine.frame(1.0 / 60); });
    }
    meter.report(state);
}
BENCHMARK(BM_ShopFrameWithTheRouletteRolling)->Unit(benchmark::kMicrosecond)->Iterations(1200);
}  // namespace
