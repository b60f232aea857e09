/*
 * Draws small scenes offscreen and checks the picture and the renderer's counters. Each test fills
 * the fixture's world with nodes, calls render(), then compares pixels, often at the spot where
 * the camera projects a world point. What render() read back stays in pixels until the next call,
 * so a change to the scene shows only after rendering again. The sky takes one draw call of its
 * own, which the expected counts include. Tests that loop over cases destroy their nodes after
 * each pass but keep the camera.
 */
#include "engine/gfx/particle_effect.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "scene_fixture.hpp"

using namespace eng;

namespace {
// These differ by a full channel, far beyond nearColor's default tolerance of 0.02, so one cannot
// pass for another.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};
}  // namespace

TEST_F(SceneFixture, SkyRunsFromItsTopColourAtTheTopToItsBottomColourAtTheBottom) {
    // Red changes most, by 0.8 over 64 rows, or 0.0125 a row, which is well within the 0.03
    // allowed. Halfway down, the expected mix is (0.5, 0.25, 0.45).
    const Color top{0.9f, 0.2f, 0.1f, 1}, bottom{0.1f, 0.3f, 0.8f, 1};
    rendering.setSkybox(makeSkyMaterial("sky", top, bottom));
    camera({0, 0, -5});
    render();
    // The gradient spans the screen, so the outermost rows sit within a row's step.
    EXPECT_TRUE(nearColor(pixel(32, 0), top, 0.03f));
    EXPECT_TRUE(nearColor(pixel(32, kSize - 1), bottom, 0.03f));
    EXPECT_TRUE(nearColor(pixel(10, 32), math::lerp(bottom, top, 0.5f), 0.03f));
    EXPECT_EQ(scene->stats().drawCalls, 1);
}

TEST_F(SceneFixture, WithoutACameraOnlyTheDefaultSkyIsDrawn) {
    // Large enough to fill the view if it were drawn, yet without a camera it must not even count
    // as an item.
    mesh(MeshKind::Box, flatMaterial(kRed), {0, 0, 0}, Vec3(50));
    render();
    render::SkyColors sky;
    EXPECT_TRUE(nearColor(pixel(32, 0), sky.top, 0.03f));
    EXPECT_TRUE(nearColor(pixel(32, kSize - 1), sky.bottom, 0.03f));
    EXPECT_EQ(scene->stats().drawCalls, 1);
    EXPECT_EQ(scene->stats().items, 0);
    EXPECT_FALSE(scene->lastView().hasCamera);
}

// The expected places come from the camera's own worldToScreenPoint, so this holds the renderer's
// matrices to the same projection that game code sees. Four different colours make swapped boxes
// fail too.
TEST_F(SceneFixture, ThingsAppearWhereTheCameraPutsThem) {
    // Off-centre boxes, one per quadrant, seen by a camera turned and raised: a mirrored
    // axis or a wrong depth range would put them elsewhere or lose them.
    Camera& cam = camera({1, 6, -10}, {20, 5, 0});
    const Color colors[] = {kRed, kGreen, kBlue, {1, 1, 0, 1}};
    const Vec3 places[] = {{-3, 6, 5}, {4, 6, 5}, {-3, 1, 5}, {4, 1, 5}};
    for (int i = 0; i < 4; ++i)
        mesh(MeshKind::Box, flatMaterial(colors[i]), places[i]);
    render();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(nearColor(pixelAt(cam, places[i]), colors[i])) << "box " << i;
}

TEST_F(SceneFixture, ToonBoxShowsBaseColourTowardsTheLightAndShadowColourAway) {
    const Color base{0.9f, 0.6f, 0.2f, 1}, shadow{0.3f, 0.1f, 0.4f, 1};
    auto toon = std::make_shared<Material>("skin", ShaderKind::Toon);
    toon->setColor(prop::kBaseColor, base);
    toon->setColor(prop::kShadowColor, shadow);
    scene->light().direction = {1, 0, 0};  // travels to +x: the -x side is lit
    // Turned by 45 degrees, the two visible faces meet the light at cosines of about 0.71 and
    // -0.71, clearly on either side of this threshold.
    scene->light().threshold = 0.3f;
    Camera& cam = camera({0, 0, -5});
    MeshRenderer& box = mesh(MeshKind::Box, toon, {0, 0, 0}, Vec3(2));
    box.node().setEulerAngles({0, 45, 0});  // the camera sees a -x face and a +x face
    render();
    // Both sample points lie inside the box, left and right of the edge that points at the camera,
    // so each pixel shows the face in front of its point.
    EXPECT_TRUE(nearColor(pixelAt(cam, {-0.5f, 0, -0.5f}), base));
    EXPECT_TRUE(nearColor(pixelAt(cam, {0.5f, 0, -0.5f}), shadow));

    // Without a shadow colour the shaded side is the base darkened.
    auto plain = std::make_shared<Material>("plain", ShaderKind::Toon);
    plain->setColor(prop::kBaseColor, base);
    box.setMaterial(plain);
    render();
    // Compared with the renderer's own darkened(), so this proves that the fallback is used, not
    // how dark it is.
    EXPECT_TRUE(nearColor(pixelAt(cam, {0.5f, 0, -0.5f}), render::darkened(base)));
}

TEST_F(SceneFixture, MirroredAndFlattenedModelsStillShowTheirLitOutside) {
    auto toon = std::make_shared<Material>("skin", ShaderKind::Toon);
    toon->setColor(prop::kBaseColor, kRed);
    toon->setColor(prop::kShadowColor, kBlue);
    scene->light().direction = {1, 0, 1};
    scene->light().threshold = 0.5f;
    Camera& cam = camera({0, 0, -5});
    // A negative scale on one axis reverses the triangles' winding. The points sampled below have
    // normals (-0.6, 0, -0.8) and (0.6, 0, -0.8); against the unit light direction they give about
    // 0.99 and 0.14, on either side of the 0.5 threshold.
    mesh(MeshKind::Sphere, toon, {-1.5f, 0, 0}, {-1, 1, 1});
    // A zero scale leaves the model matrix without an inverse, so normals cannot simply come from
    // its inverse transpose. The face towards the camera should get about 0.71, which is lit.
    mesh(MeshKind::Box, toon, {1.5f, 0, 0}, {1, 1, 0});
    render();
    // The near side of the mirrored sphere: lit on the left, shaded on the right. Wrong
    // culling would show the far inside, wrong normals would swap the two.
    EXPECT_TRUE(nearColor(pixelAt(cam, {-1.8f, 0, -0.4f}), kRed));
    EXPECT_TRUE(nearColor(pixelAt(cam, {-1.2f, 0, -0.4f}), kBlue));
    // A box flattened to no depth still lights the face it turns to the camera.
    EXPECT_TRUE(nearColor(pixelAt(cam, {1.5f, 0.3f, 0}), kRed));
}

TEST_F(SceneFixture, TransparentQuadBlendsOverWhatIsBehindIt) {
    // A blending material drawn over an opaque one, whichever queue it sits in.
    for (int queue : {1998, queue::kGeometry, queue::kTransparent}) {
        SCOPED_TRACE(queue);
        Node& back = world.createNode("back");
        back.setPosition({0, 0, 2});
        back.setLocalScale(6);
        back.add<MeshRenderer>(Mesh::primitive(MeshKind::Quad), flatMaterial(kRed));
        auto glass = std::make_shared<Material>("glass", ShaderKind::Transparent);
        glass->setColor(prop::kColor, kBlue.withAlpha(0.5f));
        glass->setRenderQueue(queue);
        Node& front = world.createNode("front");
        front.setLocalScale(1);
        front.add<MeshRenderer>(Mesh::primitive(MeshKind::Quad), glass);
        // The camera outlives the pass, so only the first one makes it.
        if (!rendering.mainCamera()) camera({0, 0, -3});
        render();
        // Half blue over red gives (0.5, 0, 0.5). The glass covers only the middle, so the pixel
        // near the left edge shows the bare wall.
        EXPECT_TRUE(nearColor(pixel(32, 32), {0.5f, 0, 0.5f, 1}));
        EXPECT_TRUE(nearColor(pixel(2, 32), kRed));
        // A pane left behind would blend a second time in the next pass.
        world.destroy(back);
        world.destroy(front);
    }
}

// No atlas is handed to the renderer here, so the sprite is a plain quad filled with its tint. It
// is one unit wide, which puts x = 1 outside it.
TEST_F(SceneFixture, SpriteIsATintedBlendedQuad) {
    Camera& cam = camera({0, 0, -3});
    mesh(MeshKind::Quad, flatMaterial(kRed), {0, 0, 2}, Vec3(6));
    Node& n = world.createNode("panel");
    n.add<SpriteRenderer>("gatePanel", kGreen.withAlpha(0.5f));
    render();
    EXPECT_TRUE(nearColor(pixelAt(cam, {0, 0, 0}), {0.5f, 0.5f, 0, 1}));
    EXPECT_TRUE(nearColor(pixelAt(cam, {1, 0, 0}), kRed));
}

TEST_F(SceneFixture, HiddenOrDisabledRenderersDrawNothing) {
    Camera& cam = camera({0, 0, -5});
    // Two separate ways of hiding are covered: an inactive node and a disabled component on an
    // active node.
    MeshRenderer& hidden = mesh(MeshKind::Box, flatMaterial(kRed), {0, 0, 0}, Vec3(3));
    hidden.node().setActive(false);
    MeshRenderer& off = mesh(MeshKind::Sphere, flatMaterial(kGreen), {0, 0, 1}, Vec3(3));
    off.setEnabled(false);
    render();
    render::SkyColors sky;
    EXPECT_TRUE(nearColor(pixelAt(cam, {0, 0, 0}), math::lerp(sky.bottom, sky.top, 0.5f), 0.03f));
    EXPECT_EQ(scene->stats().items, 0);
    EXPECT_EQ(scene->stats().drawCalls, 1);
}

TEST_F(SceneFixture, DepthMaskHidesWhatIsBehindItUnlessItsDepthWritesAreOff) {
    struct Case {
        bool zWriteOff;
        bool boxShows;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.zWriteOff);
        World& w = world;
        auto mask = std::make_shared<Material>("mask", ShaderKind::DepthMask);
        // The order matters: the mask leaves depth but no colour, so it can only hold back what is
        // drawn after it. A box drawn earlier would already be in the picture.
        mask->setRenderQueue(1990);  // before the box
        if (c.zWriteOff) mask->setInt(prop::kZWrite, 0);
        Node& maskNode = w.createNode("mask");
        maskNode.setLocalScale(4);
        maskNode.add<MeshRenderer>(Mesh::primitive(MeshKind::Quad), mask);
        MeshRenderer& box = mesh(MeshKind::Box, flatMaterial(kRed), {0, 0, 3});
        if (!rendering.mainCamera()) camera({0, 0, -3});
        render();
        Color seen = pixel(32, 32);
        EXPECT_EQ(nearColor(seen, kRed), c.boxShows);
        w.destroy(maskNode);
        w.destroy(box.node());
    }
}

TEST_F(SceneFixture, ParticlesDrawAfterTheSceneFacingTheCamera) {
    Camera& cam = camera({0, 0, -5}, {0, 30, 0});
    Node& fxNode = world.createNode("burst");
    // Four units straight ahead of the turned camera, so the burst lands on the centre pixel.
    fxNode.setPosition(cam.node().position() + cam.node().forward() * 4.0f);
    ParticleEffect& fx = fxNode.add<ParticleEffect>();
    // Set before render(), because the first step already emits the burst. Zero speed and a long
    // lifetime keep the particles in place and alive for the picture.
    fx.burstCount = 5;
    fx.speed = 0;
    fx.size = 1.5f;
    fx.lifetime = 10;
    fx.color = kGreen;
    render();  // the burst comes out in this frame's step
    EXPECT_EQ(fx.particles().size(), 5u);
    EXPECT_TRUE(nearColor(pixel(32, 32), kGreen));
    EXPECT_EQ(scene->stats().instances, 5);
    // The sky plus a single instanced call for all five particles.
    EXPECT_EQ(scene->stats().drawCalls, 2);
}

TEST_F(SceneFixture, FortyFiguresOfSegmentsDrawInAFewInstancedCalls) {
    camera({0, 15, -30}, {20, 0, 0});
    // Three shared materials; a third of the renderers take their own copy and flash.
    std::shared_ptr<Material> skins[3];
    for (int i = 0; i < 3; ++i) {
        skins[i] = std::make_shared<Material>("skin", ShaderKind::Toon);
        skins[i]->setColor(prop::kBaseColor, {0.2f * float(i + 1), 0.5f, 0.5f, 1});
        skins[i]->setRenderQueue(1998);
    }
    const MeshKind kinds[] = {MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Box};
    for (int figure = 0; figure < 40; ++figure) {
        Node& root = world.createNode("figure");
        // Eight figures to a row: figure 39 is in column 7 of row 4, at x = 6 and z = 12.
        root.setPosition({float(figure % 8) * 2 - 8, 0, float(figure / 8) * 3});
        for (int s = 0; s < 30; ++s) {
            Node& seg = world.createNode("segment", &root);
            seg.setLocalPosition({0, float(s) * 0.2f, 0});
            seg.setLocalScale(0.15f);
            auto& r = seg.add<MeshRenderer>(Mesh::primitive(kinds[s % 3]), skins[s % 3]);
            // This gives 400 renderers a material of their own. They can stay within the call
            // limit below only if equal meshes are batched across material copies; a call for each
            // copy would already exceed it.
            if (s % 3 == 0) r.material()->setColor(prop::kBaseColor, kRed);
        }
    }
    render();
    EXPECT_LT(scene->stats().drawCalls, 150);
    EXPECT_LE(scene->stats().drawCalls, 1 + 9);
    EXPECT_EQ(scene->stats().items, 1200);
    EXPECT_EQ(scene->stats().instances, 1200);
    uint64_t uploads = scene->meshes().uploads();
    render();
    EXPECT_EQ(scene->meshes().uploads(), uploads);  // primitives stay uploaded
}

TEST_F(SceneFixture, ProceduralMeshIsUploadedAgainWhenItsGeometryChanges) {
    Camera& cam = camera({0, 0, -5});
    auto ring = Mesh::procedural("ring");
    // Replaces the geometry of the same mesh object, which is what the renderer has to notice. The
    // lambda must return void because ASSERT_TRUE contains a plain return, and that return leaves
    // the lambda, not the test.
    auto triangleAt = [&](float x) {
        std::vector<Vertex> v(3);
        v[0].position = {x - 1, -1, 0};
        v[1].position = {x + 1, -1, 0};
        v[2].position = {x, 1, 0};
        for (Vertex& each : v)
            each.normal = {0, 0, -1};
        ASSERT_TRUE(ring->setGeometry(v, {0, 1, 2}));
    };
    triangleAt(-1.5f);
    world.createNode("ring").add<MeshRenderer>(ring, flatMaterial(kRed));
    render();
    // The triangles span x from -2.5 to -0.5 and from 0.5 to 2.5, so neither can cover the other's
    // sample point.
    EXPECT_TRUE(nearColor(pixelAt(cam, {-1.5f, -0.3f, 0}), kRed));
    EXPECT_FALSE(nearColor(pixelAt(cam, {1.5f, -0.3f, 0}), kRed));
    uint64_t uploads = scene->meshes().uploads();
    render();
    EXPECT_EQ(scene->meshes().uploads(), uploads);

    triangleAt(1.5f);
    render();
    // Exactly one more upload: the new geometry is sent once, and unchanged geometry, as in the
    // frame before, not at all.
    EXPECT_EQ(scene->meshes().uploads(), uploads + 1);
    EXPECT_FALSE(nearColor(pixelAt(cam, {-1.5f, -0.3f, 0}), kRed));
    EXPECT_TRUE(nearColor(pixelAt(cam, {1.5f, -0.3f, 0}), kRed));
}

TEST_F(SceneFixture, BadSizesAndMissingPiecesDoNotCrash) {
    camera({0, 0, -5});
    // An unbuilt mesh, a missing mesh and a missing material each reach the draw list code. Only
    // the last still has a shape to show.
    world.createNode("empty").add<MeshRenderer>(Mesh::procedural("unbuilt"), nullptr);
    world.createNode("noMesh").add<MeshRenderer>(nullptr, flatMaterial(kRed));
    mesh(MeshKind::Box, nullptr, {0, 0, 0});  // the default look
    world.frame(1.0 / 60);
    scene->draw(world, 0, 0);
    EXPECT_EQ(scene->stats().drawCalls, 0);
    scene->draw(world, -5, 10);
    EXPECT_TRUE(render::readPixels(0, 10).empty());
    render();
    EXPECT_TRUE(nearColor(pixel(32, 32), render::kDefaultSurface, 0.25f));

    World bare;  // no rendering facility at all
    // The renderer must cope with finding no Rendering in the world and still draw the sky, its
    // one call.
    scene->draw(bare, kSize, kSize);
    EXPECT_EQ(scene->stats().drawCalls, 1);
}

TEST_F(SceneFixture, MatcapSphereShinesLikeMetalNotAFlatColour) {
    const Color gold{0.9f, 0.7f, 0.25f, 1};
    auto metal = std::make_shared<Material>("gold", ShaderKind::Matcap);
    metal->setColor(prop::kColor, gold);
    Camera& cam = camera({0, 0, -3});
    const float radius = 1.1f;
    mesh(MeshKind::Sphere, metal, {0, 0, 0}, Vec3(2 * radius));
    render();
    // Over the ball from its bottom to its top: a highlight brighter than its colour,
    // darker metal below it and at the rim, gold all the way.
    auto brightness = [](Color c) { return c.r + c.g + c.b; };
    auto onBall = [&](float degrees) {
        // Walks the side facing the camera from bottom to top, with 0 degrees nearest to it.
        // Beyond about 68 degrees (cosine 1.1 / 3) the point itself is over the ball's horizon,
        // but it still projects inside the outline, so the pixel shows metal and not sky.
        float a = glm::radians(degrees);
        return pixelAt(cam, {0, radius * std::sin(a), -radius * std::cos(a)});
    };
    // Brightness runs from 0 to 3, so starting at the opposite ends lets the first sample replace
    // both.
    float brightest = 0, darkest = 3;
    for (float degrees = -80; degrees <= 80; degrees += 4) {
        Color c = onBall(degrees);
        brightest = std::max(brightest, brightness(c));
        darkest = std::min(darkest, brightness(c));
        EXPECT_GT(c.r, c.b) << degrees << " degrees up";
    }
    // The gold sums to 1.85, so the highlight must exceed 2.10 and the darkest spot must fall
    // below 1.11. A flat colour would fail both.
    EXPECT_GT(brightest, brightness(gold) + 0.25f);
    EXPECT_LT(darkest, brightness(gold) * 0.6f);
    // Brighter facing up than facing down, as in a room lit from above.
    EXPECT_GT(brightness(onBall(50)), brightness(onBall(-50)));
}
