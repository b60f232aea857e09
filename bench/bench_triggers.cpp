// One physics step over a track of 600 static trigger colliders with one runner: a
// trigger capsule on a kinematic body that moves along the track every step.
#include <benchmark/benchmark.h>

#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"

using namespace eng;

namespace {

void buildTrack(World& world) {
    // Gates, gems and volumes spread over 300 units of track, some side by side.
    for (int i = 0; i < 600; ++i) {
        Node& n = world.createNode("item");
        float z = static_cast<float>(i) * 0.5f;
        float x = static_cast<float>(i % 3 - 1) * 1.5f;
        n.setPosition({x, 0.5f, z});
        switch (i % 3) {
            case 0:
                n.add<BoxCollider>(Vec3(1.5f, 1, 0.2f)).setTrigger(true);
                break;
            case 1:
                n.add<SphereCollider>(0.3f).setTrigger(true);
                break;
            default:
                n.add<CapsuleCollider>(0.2f, 1.0f, Axis::X).setTrigger(true);
                break;
        }
    }
}

void stepWithOneRunner(benchmark::State& state) {
    World world;
    Physics& physics = Physics::install(world);
    buildTrack(world);
    Node& runner = world.createNode("runner");
    runner.add<RigidBody>().setKinematic(true);
    Node& body = world.createNode("mainCollider", &runner);
    body.add<CapsuleCollider>(0.35f, 1.8f).setTrigger(true);

    float z = 0;
    // The pairs of every step, not only of the last one: the runner overlaps some items
    // and none between them.
    double pairs = 0;
    for (auto _ : state) {
        z = z > 300 ? 0 : z + 0.07f;  // about 4 units a second at 60 steps a second
        runner.setPosition({0.4f, 0, z});
        physics.step(1.0f / 60);
        pairs += static_cast<double>(physics.triggerPairCount());
    }
    state.counters["pairs/step"] = pairs / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(stepWithOneRunner)->Unit(benchmark::kNanosecond);
