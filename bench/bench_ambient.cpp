// One frame of the ambient movers alone: the ocean's, planets' and stadium's scenery side
// by side, every ship rocking and sailing, every prop spinning or turning, and a follow
// camera trailing a moving node with a sink listening to its log. Reports heap
// allocations per frame next to the time.
#include <benchmark/benchmark.h>

#include <string_view>

#include <nlohmann/json.hpp>

#include "ambient/follow_player_camera.hpp"
#include "counted_allocations.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "frame_meter.hpp"
#include "game/content/json_file.hpp"
#include "level/scenery_templates.hpp"

namespace {

class Runner : public eng::ComponentBase<Runner> {
  public:
    void onFrame() override { node().translate({0.1f, 0, 0.2f}); }
};

void BM_AmbientMoversFrame(benchmark::State& state) {
    eng::World world;
    eng::Tweens::install(world);
    content::Problems problems;
    auto file = content::readJsonFile(std::string(BONERUN_CONTENT_DIR) + "/templates/scenery.json",
                                      "templates/scenery.json", problems);
    if (!file) {
        state.SkipWithError("no scenery file");
        return;
    }
    auto templates = buildSceneryTemplates(world, *file, problems);
    for (const char* name :
         {"sceneryOcean", "sceneryLagoon", "sceneryPlanets", "sceneryStadium", "sceneryCity"})
        world.instantiate(*templates.at(name));
    eng::Node& runner = world.createNode("Runner");
    runner.add<Runner>();
    world.createNode("Camera").add<everyday_mocap_01_follow_player>().Player = runner;
    size_t logged = 0;
    eng::setLogSink([&](eng::LogLevel, std::string_view line) { logged += line.size(); });
    for (int i = 0; i < 5 * 60; ++i)
        world.frame(1.0 / 60);  // every ship has armed a few swings
    bench::FrameMeter meter(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        meter.measure([&] { world.frame(1.0 / 60); });
    }
    eng::setLogSink({});
    benchmark::DoNotOptimize(logged);
    meter.report(state);
}
BENCHMARK(BM_AmbientMoversFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
