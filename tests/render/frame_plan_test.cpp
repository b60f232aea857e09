/*
 * Checks how a draw list becomes batches and per-instance data, with no GL context. Nodes are
 * placed in a World, world.frame() brings its draw list up to date, and FramePlanner::plan() turns
 * that list, a camera and the options into a FramePlan. Batches refer to ranges of one shared
 * instance array, so the tests read both order and grouping from it. The frame must run after
 * scene changes and before planning, or the plan shows the old scene. Tests that loop over scenes
 * build a new World per case.
 */
#include "render/frame_plan.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/particle_effect.hpp"
#include "engine/gfx/rendering.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text_label.hpp"

using namespace eng;
using render::Batch;
using render::FramePlan;

namespace {

glm::vec4 v4(Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

class FramePlanTest : public ::testing::Test {
  protected:
    // Declared before `rendering`, whose initialiser uses it: members are constructed in
    // declaration order, so swapping the two would pass an unconstructed World to install().
    World world;
    Rendering& rendering = Rendering::install(world);
    Camera* cam = nullptr;
    render::FramePlanner planner;
    render::PlanOptions options;
    FramePlan plan;

    void SetUp() override {
        cam = &world.createNode("camera").add<Camera>();
        cam->main = true;
        cam->node().setPosition({0, 0, -10});
    }

    MeshRenderer& mesh(MeshKind kind, std::shared_ptr<Material> m, Vec3 at = Vec3(0)) {
        Node& n = world.createNode(meshKindName(kind));
        n.setPosition(at);
        return n.add<MeshRenderer>(Mesh::primitive(kind), std::move(m));
    }
    // Stores the colour under both property names, so one helper serves shaders that read the base
    // colour and those that read the main colour. No shadow colour is set, so a toon shade comes
    // from render::darkened().
    static std::shared_ptr<Material> material(ShaderKind shader, Color c, int queue) {
        auto m = std::make_shared<Material>("m", shader);
        m->setColor(prop::kColor, c);
        m->setColor(prop::kBaseColor, c);
        m->setRenderQueue(queue);
        return m;
    }
    // Runs a frame first so that changes made by the test reach the draw list. That frame also
    // advances time by 1/60 s, so particles age a little with each call.
    void makePlan() {
        world.frame(1.0 / 60);
        render::FrameCamera fc{cam->viewMatrix(), cam->projectionMatrix(), cam->node().position(),
                               cam->node().rotation()};
        planner.plan(rendering.drawList(), fc, options, plan);
    }
    const render::Instance& instance(const Batch& b, uint32_t i = 0) const {
        return plan.instances[b.first + i];
    }
};

TEST_F(FramePlanTest, OpaqueItemsOfAQueueShareOneBatchPerMeshAndStateKeepingTheirColours) {
    auto skin = material(ShaderKind::Toon, {0.5f, 0.5f, 0.5f, 1}, 1998);
    std::vector<MeshRenderer*> spheres;
    // Spheres and boxes are created alternately, so a planner that merged only neighbours in the
    // list would give 20 batches for these items instead of two.
    for (int i = 0; i < 10; ++i) {
        spheres.push_back(&mesh(MeshKind::Sphere, skin, {float(i), 0, 0}));
        mesh(MeshKind::Box, skin, {float(i), 1, 0});
    }
    // Flashes on own copies recolour one instance each, without splitting the batch.
    spheres[3]->material()->setColor(prop::kBaseColor, {1, 0, 0, 1});
    spheres[7]->material()->setColor(prop::kBaseColor, {0, 1, 0, 1});
    // Depth writes off is another state, so another call.
    mesh(MeshKind::Box, skin, {0, 2, 0}).material()->setInt(prop::kZWrite, 0);
    makePlan();

    ASSERT_EQ(plan.batches.size(), 3u);
    EXPECT_EQ(plan.items, 21);
    const Batch& sphereBatch = plan.batches[0];
    EXPECT_EQ(sphereBatch.mesh->kind(), MeshKind::Sphere);
    EXPECT_EQ(sphereBatch.count, 10u);
    EXPECT_EQ(plan.batches[1].count, 10u);
    EXPECT_EQ(plan.batches[2].count, 1u);
    EXPECT_FALSE(plan.batches[2].state.depthWrite);
    // Instances keep hierarchy order inside their batch.
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(instance(sphereBatch, i).model[3].x, float(i));
    EXPECT_EQ(instance(sphereBatch, 3).lit, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(instance(sphereBatch, 7).lit, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(instance(sphereBatch, 0).lit, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(instance(sphereBatch, 0).shade, v4(render::darkened({0.5f, 0.5f, 0.5f, 1})));
}

TEST_F(FramePlanTest, OpaqueFirstThenSeeThroughBackToFrontByQueueThenParticles) {
    // Colours name the items; red channel = expected position in the drawing order.
    auto tagged = [](int order) { return Color{float(order) / 10, 0, 0, 0.5f}; };
    mesh(MeshKind::Box, material(ShaderKind::Transparent, tagged(4), 3000), {0, 0, 5});  // near
    mesh(MeshKind::Box, material(ShaderKind::Transparent, tagged(3), 3000), {0, 0, 20});
    mesh(MeshKind::Box, material(ShaderKind::Toon, tagged(1), 2000));
    // Queue 1998 is below the opaque box's 2000, yet this box is expected after it: the
    // see-through pass comes second, and the queue orders items only within a pass.
    mesh(MeshKind::Box, material(ShaderKind::Transparent, tagged(2), 1998));
    mesh(MeshKind::Box, material(ShaderKind::Toon, tagged(0), 1998), {0, 5, 0});
    // An opaque look in a transparent queue waits for the see-through pass too.
    mesh(MeshKind::Sphere, material(ShaderKind::Unlit, tagged(5), 3100));
    Node& fxNode = world.createNode("burst");
    fxNode.setPosition({0, 0, -5});  // nearer than everything: still last
    ParticleEffect& fx = fxNode.add<ParticleEffect>();
    fx.burstCount = 3;
    fx.color = tagged(6);
    world.createNode("label").add<TextLabel>("x3");  // drawn by the label pass
    makePlan();

    // Six meshes give one instance each and the burst gives three, so 9 instances; the effect
    // counts as one item, so 7 items. The label adds to neither.
    ASSERT_EQ(plan.instances.size(), 6u + 3u);
    EXPECT_EQ(plan.items, 7);
    for (size_t i = 0; i < plan.instances.size(); ++i)
        EXPECT_FLOAT_EQ(plan.instances[i].lit.r, float(std::min<size_t>(i, 6)) / 10) << i;
    EXPECT_EQ(plan.batches.back().count, 3u);
    EXPECT_EQ(plan.batches.back().state.blend, render::Blend::Alpha);
    EXPECT_FALSE(plan.batches.back().state.depthWrite);
}

TEST_F(FramePlanTest, SeeThroughNeighboursWithOneStateShareACall) {
    // The quads stand at z = 10, 9, 8 and 7, each with its own Material object; equal state is
    // what lets them share a call. With the sphere at 8.5 the back-to-front order is 10, 9,
    // sphere, 8, 7, hence batches of 2, 1 and 2.
    for (int i = 0; i < 4; ++i)
        mesh(MeshKind::Quad, material(ShaderKind::Transparent, {0, 0, 1, 0.5f}, 3000),
             {0, 0, float(10 - i)});
    // Between the quads in depth, so the order must split them.
    mesh(MeshKind::Sphere, material(ShaderKind::Transparent, {0, 1, 0, 0.5f}, 3000), {0, 0, 8.5f});
    makePlan();
    ASSERT_EQ(plan.batches.size(), 3u);
    EXPECT_EQ(plan.batches[0].count, 2u);
    EXPECT_EQ(plan.batches[1].mesh->kind(), MeshKind::Sphere);
    EXPECT_EQ(plan.batches[2].count, 2u);
}

TEST_F(FramePlanTest, RoundShapesSmallOnScreenTakeTheCoarseDetail) {
    // At 640 pixels high and 60 degrees, a unit at distance d spans 554 / d pixels.
    struct Case {
        MeshKind kind;
        float width, distance;
        render::Detail detail;
    };
    // The sized rows hold the switch to Coarse between about 11 and 37 pixels: 0.2 * 554 / 10 = 11
    // is coarse, 0.2 * 554 / 3 = 37 is fine. The capsule is 0.1 * 554 / 30, about 2 pixels wide.
    const Case cases[] = {
        {MeshKind::Sphere, 1, 10, render::Detail::Fine},       // 55 px
        {MeshKind::Sphere, 0.2f, 10, render::Detail::Coarse},  // 11 px
        {MeshKind::Cylinder, 0.2f, 3, render::Detail::Fine},   // 37 px
        {MeshKind::Capsule, 0.1f, 30, render::Detail::Coarse},
        {MeshKind::Box, 0.01f, 30, render::Detail::Fine},    // boxes have one detail
        {MeshKind::Sphere, 0.2f, -5, render::Detail::Fine},  // behind the camera
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << meshKindName(c.kind) << " " << c.width << " at " << c.distance);
        World w;
        Rendering& r = Rendering::install(w);
        w.setScreenSize({360, 640});
        Camera& eye = w.createNode("camera").add<Camera>();
        Node& n = w.createNode("m");
        n.setPosition({0, 0, c.distance});
        // Height stays at 1, so the 0.2 wide sphere at distance 10 is still about 55 pixels tall
        // yet expected Coarse: the width decides, not the largest side.
        n.setLocalScale({c.width, 1, c.width});
        n.add<MeshRenderer>(Mesh::primitive(c.kind), nullptr);
        w.frame(1.0 / 60);
        render::FrameCamera fc{eye.viewMatrix(), eye.projectionMatrix(), Vec3(0), math::identity(),
                               640};
        planner.plan(r.drawList(), fc, options, plan);
        ASSERT_EQ(plan.batches.size(), 1u);
        EXPECT_EQ(plan.batches[0].detail, c.detail);
        // Without a picture size everything is fine.
        fc.viewportHeight = 0;
        planner.plan(r.drawList(), fc, options, plan);
        EXPECT_EQ(plan.batches[0].detail, render::Detail::Fine);
    }
}

TEST_F(FramePlanTest, ModelsCarryMirroringAndUsableNormalMatrices) {
    struct Case {
        Vec3 scale;
        bool mirrored;
        Vec3 normalIn, normalOut;
    };
    // A normal needs the inverse transpose of the model's scale, not the scale itself: for {4, 1,
    // 1}, {1, 1, 0} becomes {1/4, 1, 0}, tilted away from the stretched axis. The flattened row
    // has no inverse because its determinant is 0, so a usable normal has to be found another way
    // there.
    const Case cases[] = {
        {{1, 1, 1}, false, {1, 0, 0}, {1, 0, 0}},
        {{-1, 1, 1}, true, {1, 0, 0}, {-1, 0, 0}},  // still pointing outwards
        {{4, 1, 1}, false, {1, 1, 0}, glm::normalize(Vec3(0.25f, 1, 0))},
        {{1, 0, 1}, false, {0, 1, 0}, {0, 1, 0}},  // flattened: its top still lights
        {Vec3(1e-4f), false, {0, 0, 1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale.x << " " << c.scale.y << " " << c.scale.z);
        World w;
        Rendering& r = Rendering::install(w);
        Node& n = w.createNode("m");
        n.setLocalScale(c.scale);
        n.add<MeshRenderer>(Mesh::primitive(MeshKind::Sphere), nullptr);
        w.frame(1.0 / 60);
        planner.plan(r.drawList(), {}, options, plan);
        ASSERT_EQ(plan.batches.size(), 1u);
        EXPECT_EQ(plan.batches[0].state.mirrored, c.mirrored);
        Vec3 out = plan.instances[0].normalMatrix * c.normalIn;
        // Length is checked before normalizing, since a zero vector has no direction. The bound
        // also rules out a matrix that shrinks with the model: at scale 1e-4 the result would be
        // 1e-4 long, below 1e-3.
        ASSERT_GT(glm::length(out), 1e-3f);
        Vec3 unit = glm::normalize(out);
        EXPECT_NEAR(glm::distance(unit, c.normalOut), 0, 1e-4f);
    }
}

TEST_F(FramePlanTest, SpritesLieInTheirNodeOrTurnToTheCamera) {
    cam->node().setEulerAngles({0, 90, 0});
    Node& n = world.createNode("gate");
    n.setPosition({3, 1, 0});
    n.setLocalScale({2, 1, 1});
    auto tint = std::make_shared<Material>("tint", ShaderKind::Transparent);
    tint->setColor(prop::kColor, {1, 0.5f, 1, 1});
    // The instance colour is the sprite's colour times the material's: (0.5, 1, 1, 0.5) * (1, 0.5,
    // 1, 1) = (0.5, 0.5, 1, 0.5).
    n.add<SpriteRenderer>("panel", Color{0.5f, 1, 1, 0.5f}).material = tint;
    world.createNode("blank").add<SpriteRenderer>();  // no image: not drawn

    makePlan();
    ASSERT_EQ(plan.instances.size(), 1u);
    EXPECT_EQ(plan.instances[0].lit, glm::vec4(0.5f, 0.5f, 1, 0.5f));
    EXPECT_EQ(plan.batches[0].mesh->kind(), MeshKind::Quad);
    EXPECT_FALSE(plan.batches[0].state.cullBack);
    EXPECT_EQ(plan.instances[0].model, n.localToWorld());

    options.spriteFacing = render::SpriteFacing::Camera;
    makePlan();
    const Mat4& m = plan.instances[0].model;
    // Its -z face points back along the camera's forward, at the node's place and size.
    Vec3 facing = glm::normalize(Vec3(m * glm::vec4(0, 0, -1, 0)));
    EXPECT_NEAR(glm::distance(facing, -cam->node().forward()), 0, 1e-4f);
    EXPECT_NEAR(glm::length(Vec3(m[0])), 2, 1e-4f);
    EXPECT_NEAR(glm::distance(Vec3(m[3]), Vec3(3, 1, 0)), 0, 1e-4f);
}

TEST_F(FramePlanTest, SpritesCarryTheirImagesPlaceAndShareOneCall) {
    // Both corners are the same point, so a sprite with this rectangle samples one spot of the
    // image across its whole quad. Names missing from the table are expected to get it.
    const render::Sprite plain{Vec2(0.5f), Vec2(0.5f)};
    const render::Sprite circle{{0.1f, 0.2f}, {0.3f, 0.4f}};
    const render::Sprite arrow{{0.6f, 0.1f}, {0.7f, 0.25f}};
    render::SpriteTable table({{"", plain}, {"circle", circle}, {"gate-arrow", arrow}});
    auto sprite = [&](const char* name, float z) -> Node& {
        Node& n = world.createNode(name);
        n.setPosition({0, 0, z});
        n.add<SpriteRenderer>(name, Color{1, 1, 1, 0.5f});
        return n;
    };
    sprite("gate-arrow", 2).setLocalScale({-1, 1, 1});  // mirrored: still the same call
    sprite("no-such-sprite", 4);                        // the plain rectangle
    sprite("circle", 6);
    options.sprites = &table;
    makePlan();

    ASSERT_EQ(plan.batches.size(), 1u);
    const Batch& b = plan.batches[0];
    ASSERT_EQ(b.count, 3u);
    EXPECT_EQ(b.state.look, render::Look::Sprite);
    EXPECT_EQ(b.state.blend, render::Blend::Alpha);
    EXPECT_FALSE(b.state.depthWrite);
    EXPECT_FALSE(b.state.cullBack);
    // Created at z = 2, 4 and 6 but drawn from the far end: circle, then the unknown name, then
    // the arrow. Different images split nothing, since all three share mesh and state.
    const render::Sprite* farToNear[] = {&circle, &plain, &arrow};
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(instance(b, i).uvRect, glm::vec4(farToNear[i]->uvMin, farToNear[i]->uvMax)) << i;

    // Without an atlas they are plain tinted quads.
    options.sprites = nullptr;
    makePlan();
    ASSERT_EQ(plan.batches.size(), 1u);
    EXPECT_EQ(plan.batches[0].state.look, render::Look::Flat);
    EXPECT_EQ(plan.batches[0].count, 3u);
}

// A gate's panel with its arrows just in front of it, seen from the runner's camera:
// whichever lane the camera is in, the panel draws first so the arrows stay crisp.
TEST_F(FramePlanTest, GateArrowsDrawAfterTheirPanelFromEveryLane) {
    struct Case {
        const char* name;
        Vec3 camera;
        Vec3 cameraEuler;
        Vec3 gateEuler;
    };
    const Case cases[] = {
        {"middle", {0, 5, -8}, {20, 0, 0}, {0, 0, 0}},
        {"left lane", {-1.5f, 5, -8}, {20, 0, 0}, {0, 0, 0}},
        {"right lane", {1.5f, 5, -8}, {20, 0, 0}, {0, 0, 0}},
        {"close, on an incline", {1.5f, 3, -3}, {10, 0, 0}, {-15, 0, 0}},
        {"gate and camera turned", {-4, 5, -7}, {20, 30, 0}, {0, 30, 0}},
    };
    const Color panelTint{0.25f, 0.6f, 1, 0.55f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rendering& r = Rendering::install(w);
        Camera& eye = w.createNode("camera").add<Camera>();
        eye.node().setPosition(c.camera);
        eye.node().setEulerAngles(c.cameraEuler);
        Node& gate = w.createNode("gate");
        gate.setEulerAngles(c.gateEuler);
        Node& panel = w.createNode("panel", &gate);
        panel.setLocalPosition({0, 1.3f, 0});
        panel.setLocalScale({2.5f, 2.2f, 1});
        panel.add<SpriteRenderer>("gate-panel", panelTint);
        for (float x : {-0.95f, 0.95f}) {
            Node& arrow = w.createNode("arrow", &gate);
            // The arrows float 0.01 in front of the panel but 0.95 to either side of its centre.
            // From the right lane the left arrow is about 9.14 units from the camera and the panel
            // 8.94, so sorting by straight-line distance would draw that arrow first and the panel
            // over it. Along the view direction the arrow is nearer by 0.01 * cos 20 degrees,
            // about 0.009, which gives the right order.
            arrow.setLocalPosition({x, 1.3f, -0.01f});
            arrow.setLocalScale(0.45f);
            arrow.add<SpriteRenderer>("gate-arrow", Color{1, 1, 1, 1});
        }
        w.frame(1.0 / 60);
        render::FrameCamera fc{eye.viewMatrix(), eye.projectionMatrix(), eye.node().position(),
                               eye.node().rotation()};
        planner.plan(r.drawList(), fc, options, plan);
        ASSERT_EQ(plan.instances.size(), 3u);
        EXPECT_EQ(plan.instances[0].lit, v4(panelTint));
    }
}

TEST_F(FramePlanTest, ParticlesSitWhereTheEffectPutsThemAndFadeOutLate) {
    Node& parent = world.createNode("runner");
    parent.setPosition({2, 0, 0});
    parent.setLocalScale(2);
    Node& fxNode = world.createNode("slide", &parent);
    fxNode.setLocalPosition({0, 1, 0});
    ParticleEffect& fx = fxNode.add<ParticleEffect>();
    fx.burstCount = 4;
    fx.speed = 1;
    fx.size = 0.25f;
    fx.lifetime = 1;
    // These two frames and the one in makePlan() add up to about 0.32 s, well under the 1 s
    // lifetime, so the four particles are still there to be planned.
    world.frame(0.1);  // the burst
    world.frame(0.2);  // moving
    makePlan();
    ASSERT_EQ(plan.instances.size(), 4u);
    // Farthest first, each at the effect's own idea of the particle's world position.
    float last = 1e9f;
    for (const render::Instance& in : plan.instances) {
        Vec3 at(in.model[3]);
        bool matches = false;
        for (const Particle& p : fx.particles())
            matches |= glm::distance(fx.worldPositionOf(p), at) < 1e-4f;
        EXPECT_TRUE(matches);
        float d = glm::distance(at, cam->node().position());
        EXPECT_LE(d, last + 1e-5f);
        last = d;
        EXPECT_NEAR(glm::length(Vec3(in.model[0])), 0.5f, 1e-4f);  // size with the parent
    }

    // Alpha is full for the first half of life and then falls in a straight line: at age 0.75 of 1
    // it is 2 * (1 - 0.75) = 0.5. A lifetime of zero or less gives 0, where dividing by it would
    // make no sense.
    struct Fade {
        float age, lifetime, alpha;
    };
    for (Fade f : {Fade{0, 1, 1}, Fade{0.5f, 1, 1}, Fade{0.75f, 1, 0.5f}, Fade{1, 1, 0},
                   Fade{0, 0, 0}, Fade{0.2f, -1, 0}})
        EXPECT_FLOAT_EQ(render::FramePlanner::particleFade(f.age, f.lifetime), f.alpha);
}

TEST_F(FramePlanTest, ItemsWithNothingToDrawAreLeftOut) {
    // The null material counts as drawable because it resolves to the default toon surface, so
    // this box is the one item expected.
    mesh(MeshKind::Box, nullptr);
    auto none = std::make_shared<Material>("mask", ShaderKind::DepthMask);
    none->setInt(prop::kZWrite, 0);
    mesh(MeshKind::Box, none);
    ParticleEffect& idle = world.createNode("idle").add<ParticleEffect>();
    idle.stop();
    makePlan();
    EXPECT_EQ(plan.items, 1);
    EXPECT_EQ(plan.instances.size(), 1u);
    // A renderer gone after its list was built draws nothing.
    world.createNode("panel").add<SpriteRenderer>("panel");
    world.frame(1.0 / 60);
    // Copied, since the frame after destroy() builds a new list; the copy still has the panel's
    // entry. Planning it must notice that the renderer is gone, leaving the box as the single
    // item.
    std::vector<DrawItem> list = rendering.drawList();
    world.destroy(*world.find("panel"));
    world.frame(1.0 / 60);
    planner.plan(list, {}, options, plan);
    EXPECT_EQ(plan.items, 1);
}
