// One frame of the town: a dressed block with its buildings, props and backdrop, its
// walkers all out on their loop and its ring spinning, the runner standing in it after the
// jump in, and the draw list the window would collect.
// Reports heap allocations per frame next to the time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "counted_allocations.hpp"
#include "engine/gfx/rendering.hpp"
#include "frame_meter.hpp"
#include "sim/driver.hpp"
#include "sim/session.hpp"

namespace {

namespace fs = std::filesystem;

// The shipped content, blocks and all, with the town driver scripts' levels, whose first
// level ends with a boss kick into the town.
fs::path contentWithATownLevelFirst() {
    fs::path dir = fs::temp_directory_path() / "bonerun-bench-town-content";
    fs::remove_all(dir);
    fs::copy(BONERUN_CONTENT_DIR, dir, fs::copy_options::recursive);
    const fs::path overlay = fs::path(BONERUN_SOURCE_DIR) / "tests/sim/overlays/town";
    fs::copy(overlay / "catalogue.json", dir / "catalogue.json",
             fs::copy_options::overwrite_existing);
    fs::copy(overlay / "levels", dir / "levels",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return dir;
}

// Plays the first level to the boss kick and jumps into the first block, then waits until
// the block's walkers (the last is out 6.5 s after the landing) have been once round their
// loop, so the trigger lists their passing fills have grown to size; false when the town
// was not reached.
bool reachTheTown(sim::Driver& driver) {
    std::istringstream script(
        R"({"op":"boot"}
{"op":"until","cond":"gameState==WaitingForStart","maxSeconds":30}
{"op":"bot","policy":"greedy"}
{"op":"until","cond":"gameState==Complete","maxSeconds":120}
{"op":"bot","policy":"none"}
{"op":"step","seconds":3}
{"op":"press","target":"declineWinningsMultipliedButton"}
{"op":"until","cond":"player.playerState==Idle","maxSeconds":5}
{"op":"step","seconds":24}
{"op":"query","fields":["mode"]}
)");
    std::ostringstream replies;
    driver.run(script, replies);
    return replies.str().find(R"("mode":"Meta")") != std::string::npos;
}

void BM_TownFrame(benchmark::State& state) {
    sim::Driver driver(":memory:", contentWithATownLevelFirst().string());
    if (!reachTheTown(driver)) {
        state.SkipWithError("the town was not reached");
        return;
    }
    GameHost& host = driver.session().host();
    eng::Rendering& rendering = *host.engine().world().system<eng::Rendering>();
    // The headless driver never collects a draw list: the first one sizes its buffers.
    host.step();
    benchmark::DoNotOptimize(rendering.drawList().size());
    bench::FrameMeter meter(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        meter.measure([&] {
            host.step();
            benchmark::DoNotOptimize(rendering.drawList().size());
        });
    }
    meter.report(state);
    state.counters["items"] = static_cast<double>(rendering.drawList().size());
    state.counters["nodes"] = static_cast<double>(host.engine().world().liveNodeCount());
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
