// Main levels of the shipped catalogue through the game host, the greedy bot steering:
// each level played whole headless (how many times faster than real time), a typical
// running frame of each, the heaviest level frame (the longest level with 40 collected
// team-mates, through its end sequence) and loading the longest level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "counted_allocations.hpp"
#include "frame_meter.hpp"
#include "played_level.hpp"
#include "player/player_controller.hpp"

namespace {

using State = GameManager::GameState;
using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = sim::Session::kFrameSeconds;
constexpr int kMaxFrames = 240 * 60;  // a level the bot cannot finish in four minutes is stuck

void everyMainLevel(benchmark::internal::Benchmark* b) {
    for (int n = 1; n <= bench::mainLevelCount(); ++n)
        b->Arg(n);
}

// Start tap to complete panel with no snapshot in between, the bot's steering included:
// game seconds per wall second. The share of the frames in play that allocate is counted
// over the whole level, the game's frames only, not the bot's steering.
void BM_WholeLevelHeadless(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    bench::AllocationMeter inPlay;
    for (auto _ : state) {
        bench::PlayedLevel level(static_cast<int>(state.range(0)));
        if (!level.error.empty()) {
            state.SkipWithError(level.error.c_str());
            return;
        }
        int frames = 0;
        const auto start = Clock::now();
        while (level.state() != State::Complete && frames < kMaxFrames) {
            level.steer();
            if (level.state() == State::InPlay)
                inPlay.count([&] { level.step(); });
            else
                level.step();
            ++frames;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(wall);
        if (level.state() != State::Complete) {
            state.SkipWithError("the bot did not finish the level");
            return;
        }
        gameSeconds += frames * kFrameSeconds;
        wallSeconds += wall;
    }
    state.counters["gameSeconds"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["xRealTime"] = gameSeconds / wallSeconds;
    inPlay.report(state);
}
BENCHMARK(BM_WholeLevelHeadless)
    ->Apply(everyMainLevel)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

// Eight seconds of running from two seconds after the start tap: gates, pickups and
// hazards as the level lays them out, frames past the end of the run left out.
void BM_RunningFrame(benchmark::State& state) {
    bench::PlayedLevel level(static_cast<int>(state.range(0)));
    for (int i = 0; i < 2 * 60 && level.error.empty(); ++i)
        level.frame();
    if (level.error.empty() && level.state() != State::InPlay)
        level.error = "the run was over within two seconds";
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    bench::FrameMeter meter(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        level.steer();
        if (level.state() == State::InPlay)
            meter.measure([&] { level.step(); });
        else
            level.step();
        state.SetIterationTime(meter.lastSeconds());
    }
    meter.report(state);
    state.counters["frames"] = static_cast<double>(meter.frames());
}
BENCHMARK(BM_RunningFrame)
    ->Apply(everyMainLevel)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(8 * 60);

// The longest level with 40 team-mates collected a second into the run, played by the bot
// through its end sequence to the complete panel: every frame of it measured.
void BM_HeaviestLevelFrame(benchmark::State& state) {
    constexpr int kFollowers = 40;
    for (auto _ : state) {
        bench::PlayedLevel level(bench::longestMainLevel());
        for (int i = 0; i < 60 && level.error.empty(); ++i)
            level.frame();
        GameManager& gm = level.gameManager();
        PlayerController* leader = gm.cast.player.get();
        if (level.error.empty() && (!leader || leader->followingPositions.empty()))
            level.error = "no runner with follower slots";
        if (!level.error.empty()) {
            state.SkipWithError(level.error.c_str());
            return;
        }
        eng::World& world = level.session().engine().world();
        for (int i = 0; i < kFollowers; ++i) {
            eng::Node& node = world.instantiate(*gm.cast.playerPrefab);
            PlayerController& mate = *node.get<PlayerController>();
            mate.InitPlayer(&gm, PlayerController::PlayerMode::Collectible);
            // More team-mates than slots: the later ones share a slot a little behind.
            eng::Node& slot = *leader->followingPositions[i % leader->followingPositions.size()];
            node.setPosition(slot.position() - eng::Vec3(0, 0, 0.5f * float(i / 12)));
            leader->followingNPCs.emplace_back(mate);
            mate.CollectNPC(*leader, &slot);
        }
        for (int i = 0; i < 30; ++i)
            level.frame();  // the collect effects and jumps played out
        bench::FrameMeter meter(kMaxFrames);
        int frames = 0;
        while (level.state() != State::Complete && frames++ < kMaxFrames) {
            level.steer();
            meter.measure([&] { level.step(); });
        }
        if (level.state() != State::Complete) {
            state.SkipWithError("the bot did not finish the level");
            return;
        }
        meter.report(state);
        state.SetIterationTime(state.counters["mean_us"] * 1e-6);
        state.counters["frames"] = static_cast<double>(meter.frames());
        state.counters["level"] = bench::longestMainLevel();
    }
}
BENCHMARK(BM_HeaviestLevelFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);

// Loading the longest level again and again from its start panel: the track, its items
// and scenery built, the previous ones torn down.
void BM_LoadLevelLongest(benchmark::State& state) {
    bench::PlayedLevel level(bench::longestMainLevel(), false);
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    GameManager& gm = level.gameManager();
    bench::FrameMeter meter(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        meter.measure([&] { gm.LoadLevel(); });
        state.SetIterationTime(meter.lastSeconds());
        level.step();
    }
    meter.report(state);
}
BENCHMARK(BM_LoadLevelLongest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
