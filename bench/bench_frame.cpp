// One frame of a world holding 2000 nodes: 40 figures of 50 nodes each, every figure
// running forward and re-posing its segments the way the skeleton does each frame.
#include <benchmark/benchmark.h>

#include "engine/engine.hpp"

namespace {

class Runner : public eng::ComponentBase<Runner> {
  public:
    std::vector<eng::Ref<eng::Node>> segments;
    void onFrame() override {
        eng::Node& self = node();
        float dt = world().clock().deltaTime();
        self.translate({0, 0, 5 * dt});
        self.rotate(eng::Vec3{0, 0.5f, 0});
        float t = static_cast<float>(world().clock().sceneTime());
        for (size_t i = 0; i < segments.size(); ++i) {
            // A reference that yields null is skipped, and the remaining segments keep their index
            // and so their pose.
            eng::Node* s = segments[i].get();
            if (!s) continue;
            // Segments are posed in creation order after the root has moved, so a parent is posed
            // before its children.
            s->setLocalPosition({std::sin(t + i) * 0.1f, 0.1f * i, 0});
            s->lookAt(self.position() + eng::Vec3{0, 2, 1});
            s->setLocalScale({0.2f, 0.2f, 0.5f + 0.01f * i});
        }
    }
};

void BM_FrameOf2000Nodes(benchmark::State& state) {
    eng::KeyValueStore store;
    eng::Engine engine(store, {});
    eng::World& world = engine.world();
    for (int f = 0; f < 40; ++f) {
        eng::Node& root = world.createNode("figure");
        // Eight figures to a row, five rows: figure 9 stands at x = 1, z = 2.
        root.setPosition({(f % 8) * 1.0f, 0, (f / 8) * 2.0f});
        Runner& r = root.add<Runner>();
        eng::Node* parent = &root;
        for (int s = 0; s < 49; ++s) {
            // Every seventh segment starts again at the root, giving seven chains of seven. These
            // 49 and the root make 50 nodes, and 40 figures make 2000.
            eng::Node& seg = world.createNode("segment", s % 7 == 0 ? &root : parent);
            r.segments.emplace_back(seg);
            parent = &seg;
        }
    }
    // One frame runs before the timed loop, so first-frame work is not measured.
    engine.frame(1.0 / 60);
    for (auto _ : state)
        engine.frame(1.0 / 60);
    state.counters["nodes"] = static_cast<double>(world.liveNodeCount());
}
BENCHMARK(BM_FrameOf2000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
