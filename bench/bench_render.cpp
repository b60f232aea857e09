// The game's own frames drawn as the window draws them (scene, labels and UI) on the first
// and the longest main level, the draw calls they take. And one scene frame with 40 bone figures on
// screen: 30 segments each, every segment two spheres and a cylinder (3600 meshes) over a track,
// drawn under SDL's offscreen driver (Mesa's software renderer when there is no GPU). Reports draw
// calls per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/frame_drawer.hpp"
#include "counted_allocations.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/rendering.hpp"
#include "frame_meter.hpp"
#include "played_level.hpp"
#include "render/gl_context.hpp"
#include "render/scene_renderer.hpp"

namespace {

constexpr int kWidth = 360, kHeight = 640;

render::GlContext* context() {
    static std::unique_ptr<render::GlContext> gl = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return std::make_unique<render::GlContext>("bench", kWidth, kHeight, false);
    }();
    return gl->ok() ? gl.get() : nullptr;
}

std::shared_ptr<eng::Material> toon(eng::Color base, int queue) {
    auto m = std::make_shared<eng::Material>("skin", eng::ShaderKind::Toon);
    m->setColor(eng::prop::kBaseColor, base);
    m->setColor(eng::prop::kShadowColor, {base.r * 0.5f, base.g * 0.5f, base.b * 0.7f, 1});
    m->setRenderQueue(queue);
    return m;
}

// A crowd as the game lays it out: figures in rows ahead of the camera, their segments
// stacked and leaning, each figure with its own copy of a shared skin.
void buildCrowd(eng::World& world) {
    eng::Rendering& rendering = eng::Rendering::install(world);
    rendering.setSkybox(
        eng::makeSkyMaterial("sky", {0.42f, 0.68f, 0.95f, 1}, {0.85f, 0.93f, 1, 1}));
    world.setScreenSize({kWidth, kHeight});
    eng::Camera& cam = world.createNode("camera").add<eng::Camera>();
    cam.main = true;
    cam.node().setPosition({0, 8, -12});
    cam.node().setEulerAngles({25, 0, 0});
    world.createNode("track").add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Box),
                                                     toon({0.95f, 0.85f, 0.6f, 1}, 2000));
    world.find("track")->setLocalScale({10, 1, 80});
    world.find("track")->setPosition({0, -0.5f, 30});
    const auto sphere = eng::Mesh::primitive(eng::MeshKind::Sphere);
    const auto cylinder = eng::Mesh::primitive(eng::MeshKind::Cylinder);
    std::shared_ptr<eng::Material> skins[] = {toon({1, 0.9f, 0.8f, 1}, 1998),
                                              toon({0.9f, 0.3f, 0.3f, 1}, 1998),
                                              toon({0.3f, 0.5f, 0.9f, 1}, 1998)};
    for (int f = 0; f < 40; ++f) {
        eng::Node& root = world.createNode("figure");
        root.setPosition({float(f % 8) * 1.2f - 4.2f, 0, float(f / 8) * 4.0f});
        for (int s = 0; s < 30; ++s) {
            eng::Node& seg = world.createNode("segment", &root);
            seg.setLocalPosition({0.05f * float(s % 5), 0.15f * float(s), 0});
            seg.setLocalEulerAngles({float(s * 7 % 40), float(s * 13 % 90), 0});
            const std::shared_ptr<eng::Material>& skin = skins[f % 3];
            for (float end : {0.0f, 0.2f}) {
                eng::Node& ball = world.createNode("sphere", &seg);
                ball.setLocalPosition({0, 0, end});
                ball.setLocalScale(0.12f);
                ball.add<eng::MeshRenderer>(sphere, skin);
            }
            eng::Node& bone = world.createNode("cylinder", &seg);
            bone.setLocalPosition({0, 0, 0.1f});
            bone.setLocalEulerAngles({90, 0, 0});
            bone.setLocalScale({0.08f, 0.1f, 0.08f});
            auto& r = bone.add<eng::MeshRenderer>(cylinder, skin);
            if (s == 0) r.material()->setColor(eng::prop::kBaseColor, {1, 1, 1, 1});  // a flash
        }
    }
    world.frame(1.0 / 60);  // builds the draw list
}

void BM_SceneFrameFortyFigures(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    eng::World world;
    buildCrowd(world);
    render::SceneRenderer scene;
    if (!scene.ok()) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    scene.draw(world, kWidth, kHeight);  // uploads the shapes
    glFinish();
    for (auto _ : state) {
        scene.draw(world, kWidth, kHeight);
        glFinish();  // the picture is done, not just queued
    }
    state.counters["drawCalls"] = scene.stats().drawCalls;
    state.counters["instances"] = scene.stats().instances;
}
BENCHMARK(BM_SceneFrameFortyFigures)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side alone: turning the draw list into instanced calls.
void BM_PlanFortyFigures(benchmark::State& state) {
    eng::World world;
    buildCrowd(world);
    eng::Camera* cam = world.system<eng::Rendering>()->mainCamera();
    render::FrameCamera camera{cam->viewMatrix(), cam->projectionMatrix(), cam->node().position(),
                               cam->node().rotation()};
    render::FramePlanner planner;
    render::FramePlan plan;
    for (auto _ : state) {
        planner.plan(world.system<eng::Rendering>()->drawList(), camera, {}, plan);
        benchmark::DoNotOptimize(plan.instances.data());
    }
    state.counters["batches"] = double(plan.batches.size());
}
BENCHMARK(BM_PlanFortyFigures)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Two seconds into the run, then a frame of the game and its picture at a time; only the
// drawing is timed. Reports the most draw calls a frame took.
void BM_GameFrameDrawn(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    bench::PlayedLevel level(static_cast<int>(state.range(0)));
    for (int i = 0; i < 2 * 60 && level.error.empty(); ++i)
        level.frame();
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    eng::World& world = level.session().engine().world();
    FrameDrawer drawer(render::TextSettings{});
    drawer.draw(world, kWidth, kHeight);  // uploads the shapes
    glFinish();
    bench::FrameMeter meter(static_cast<size_t>(state.max_iterations));
    int drawCalls = 0;
    for (auto _ : state) {
        level.frame();
        meter.measure([&] {
            drawer.draw(world, kWidth, kHeight);
            glFinish();
        });
        state.SetIterationTime(meter.lastSeconds());
        drawCalls = std::max(drawCalls, drawer.stats().drawCalls);
    }
    meter.report(state);
    state.counters["drawCalls"] = drawCalls;
    state.counters["items"] = drawer.stats().items;
}
BENCHMARK(BM_GameFrameDrawn)
    ->Arg(1)
    ->Arg(bench::longestMainLevel())
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(240);

}  // namespace
