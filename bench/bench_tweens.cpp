// One frame of the tween facility with the game's reserve of 500 tweens running.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"

using namespace eng;

namespace {

constexpr int kTweens = 500;

struct Scene {
    World world;
    Tweens& tweens = Tweens::install(world);
    std::vector<Node*> nodes;
    explicit Scene(int count) {
        for (int i = 0; i < count; ++i)
            nodes.push_back(&world.createNode("n"));
    }
    // Moves both clocks on by one 60 Hz frame, then steps only the tweens.
    void frame() {
        world.clock().advance(1.0 / 60);
        tweens.update();
    }
};

// Endless yo-yo moves: the most common running tween (gates, slides, bars).
void BM_Frame500Moves(benchmark::State& state) {
    Scene scene(kTweens);
    for (Node* n : scene.nodes)
        scene.tweens.moveLocalY(*n, 1, 0.5f).ease(Ease::InOutQuad).loop(-1, LoopMode::Yoyo);
    scene.frame();
    for (auto _ : state)
        scene.frame();
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Frame500Moves);

// A mix of kinds: world moves, Euler spins, turns, scales, floats and punches.
void BM_Frame500Mixed(benchmark::State& state) {
    Scene scene(kTweens);
    float sink = 0;
    for (int i = 0; i < kTweens; ++i) {
        Node& n = *scene.nodes[i];
        switch (i % 6) {
            case 0:
                scene.tweens.move(n, {1, 2, 3}, 1).loop(-1, LoopMode::Yoyo);
                break;
            case 1:
                scene.tweens.rotate(n, {0, 90, 0}, 1)
                    .ease(Ease::Linear)
                    .loop(-1, LoopMode::Incremental);
                break;
            case 2:
                scene.tweens.rotateBy(n, {0, 0, 360}, 20).loop(-1, LoopMode::Incremental);
                break;
            case 3:
                scene.tweens.scale(n, 1.1f, 0.5f).loop(-1, LoopMode::Yoyo);
                break;
            case 4:
                scene.tweens.value(0, 1, 1, [&sink](float v) { sink += v; }).loop(-1);
                break;
            case 5:
                scene.tweens.punchScale(n, Vec3(0.25f), 1, 10, 1).loop(-1);
                break;
        }
    }
    scene.frame();
    for (auto _ : state)
        scene.frame();
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Frame500Mixed);

}  // namespace
