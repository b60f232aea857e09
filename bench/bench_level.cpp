// A whole main level played headless by the greedy bot, from the start tap to the
// complete panel: how many times faster than real time the game runs without a window.
#include <benchmark/benchmark.h>

#include <sstream>

#include "sim/driver.hpp"
#include "sim/session.hpp"

namespace {

void BM_WholeLevelHeadless(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sim::Driver driver(":memory:", BONERUN_CONTENT_DIR);
        std::ostringstream replies;
        std::istringstream boot(
            R"({"op":"boot"}
{"op":"until","cond":"gameState==WaitingForStart","maxSeconds":12}
{"op":"press","target":"panelStart"}
{"op":"bot","policy":"greedy"}
)");
        driver.run(boot, replies);
        state.ResumeTiming();
        std::istringstream play(R"({"op":"until","cond":"gameState==Complete","maxSeconds":120}
)");
        driver.run(play, replies);
        state.PauseTiming();
        std::istringstream query(R"({"op":"query","fields":["sceneTime"]}
)");
        std::ostringstream reply;
        driver.run(query, reply);
        state.ResumeTiming();
        // The reply of the "until" carries the game seconds it took.
        const std::string text = replies.str();
        const auto at = text.rfind("\"seconds\":");
        if (at != std::string::npos) gameSeconds += std::stod(text.substr(at + 10));
    }
    state.counters["gameSeconds"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["xRealTime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
