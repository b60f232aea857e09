// Sprites in the 3D scene drawn with their atlas images.
#include <ostream>

#include "engine/gfx/sprite_renderer.hpp"
#include "painted_sprites.hpp"
#include "render/sprite_atlas.hpp"
#include "scene_fixture.hpp"
#include "support/case_names.hpp"

using namespace eng;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

}  // namespace

class SceneSpriteTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        atlas = std::make_unique<render::SpriteAtlas>(paintedSprites());
        scene->useSprites(atlas.get());
    }

    std::unique_ptr<render::SpriteAtlas> atlas;

    // A wall of one colour behind everything, so that uncovered pixels are known.
    void backdrop(Color color, float z = 6) {
        mesh(MeshKind::Quad, flatMaterial(color), {0, 0, z}, Vec3(40));
    }

    SpriteRenderer& sprite(const std::string& image, Color tint, Vec3 at, Vec3 scale) {
        Node& n = world.createNode(image);
        n.setPosition(at);
        n.setLocalScale(scale);
        return n.add<SpriteRenderer>(image, tint);
    }

    // Where a point of a sprite's image (x and y in -1..1) lies in the world.
    static Vec3 imagePoint(const SpriteRenderer& s, Vec2 p) {
        return Vec3(s.node().localToWorld() * glm::vec4(p * 0.5f, 0, 1));
    }
};

struct ShapeCase {
    const char* image;
    render::SpriteFacing facing;
    Vec3 cameraEuler;
    bool cornerCovered;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.image << (c.facing == render::SpriteFacing::Camera ? " facing the camera" : "");
}

// "CircleFacingTheCamera"
std::string imageAndFacing(const ::testing::TestParamInfo<ShapeCase>& info) {
    const ShapeCase& c = info.param;
    return camelName(c.image) + (c.facing == render::SpriteFacing::Camera ? "FacingTheCamera" : "");
}

class SceneSpriteShapeTest : public SceneSpriteTest,
                             public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(SceneSpriteShapeTest, ShowsTheTintInsideAndTheBackgroundAtItsCorners) {
    const ShapeCase& c = GetParam();
    scene->options().spriteFacing = c.facing;
    Camera& cam = camera({0, 0, -3}, c.cameraEuler);
    backdrop(kRed);
    SpriteRenderer& s = sprite(c.image, kGreen, {0, 0, 0}, Vec3(2));
    render();
    EXPECT_TRUE(nearColor(pixelAt(cam, Vec3(0)), kGreen));
    // A corner of the quad as drawn (turned to the camera when facing it).
    Vec3 corner = c.facing == render::SpriteFacing::Camera
                      ? (cam.node().right() + cam.node().up()) * 0.9f
                      : imagePoint(s, Vec2(0.9f));
    EXPECT_TRUE(nearColor(pixelAt(cam, corner), c.cornerCovered ? kGreen : kRed));
}

INSTANTIATE_TEST_SUITE_P(
    Images, SceneSpriteShapeTest,
    ::testing::Values(ShapeCase{"circle", render::SpriteFacing::Node, Vec3(0), false},
                      ShapeCase{"circle", render::SpriteFacing::Camera, {0, 25, 0}, false},
                      ShapeCase{"rounded-rect", render::SpriteFacing::Node, Vec3(0), false},
                      // Unknown: the plain rectangle, as in the UI.
                      ShapeCase{"no-such-sprite", render::SpriteFacing::Node, Vec3(0), true}),
    imageAndFacing);

TEST_F(SceneSpriteTest, ImagesKeepTheirWayUpAndRound) {
    Camera& cam = camera({0, 0, -4});
    backdrop(kRed);
    // The play icon points to the sprite's +x, the gate arrow to its +y.
    SpriteRenderer& play = sprite("icon-play", kWhite, {-1.2f, 0, 0}, Vec3(2));
    SpriteRenderer& arrow = sprite("gate-arrow", kWhite, {1.2f, 0, 0}, Vec3(2));
    render();
    // Seen from the front, the sprite's +x is on the right of the picture.
    EXPECT_GT(cam.worldToScreenPoint(play.node().position() + Vec3(1, 0, 0)).x,
              cam.worldToScreenPoint(play.node().position()).x);
    EXPECT_TRUE(nearColor(pixelAt(cam, imagePoint(play, {-0.4f, 0.5f})), kWhite));
    EXPECT_TRUE(nearColor(pixelAt(cam, imagePoint(play, {0.4f, 0.5f})), kRed));
    EXPECT_TRUE(nearColor(pixelAt(cam, imagePoint(arrow, {0.6f, 0.2f})), kWhite));
    EXPECT_TRUE(nearColor(pixelAt(cam, imagePoint(arrow, {0.6f, -0.5f})), kRed));
}

TEST_F(SceneSpriteTest, DepthTestedButNotWritten) {
    Camera& cam = camera({0, 0, -3});
    backdrop(kRed);
    SpriteRenderer& s = sprite("circle", kGreen, {0, 0, 0}, Vec3(2));
    // Opaque, in front of the sprite's left half: hides it.
    mesh(MeshKind::Box, flatMaterial(kWhite), {-0.5f, 0, -1}, {0.6f, 0.6f, 0.1f});
    // See-through, behind the sprite but in a later queue so it draws after it: where
    // the sprite's image is clear, a written depth would hide it.
    auto glass = std::make_shared<Material>("glass", ShaderKind::Transparent);
    glass->setColor(prop::kColor, Color{0, 0, 1, 1});
    glass->setRenderQueue(queue::kTransparent + 100);
    mesh(MeshKind::Quad, glass, {0, 0, 1}, Vec3(4));
    render();
    EXPECT_TRUE(nearColor(pixelAt(cam, {-0.5f, 0, 0}), kWhite));
    EXPECT_TRUE(nearColor(pixelAt(cam, imagePoint(s, Vec2(0.9f))), {0, 0, 1, 1}));
}

// The game's gate: a see-through tinted panel with white arrows just in front of it, seen
// from either lane. The arrows stay white and the panel shows the wall through it.
class SceneSpriteGateTest : public SceneSpriteTest, public ::testing::WithParamInterface<float> {};

TEST_P(SceneSpriteGateTest, PanelWithArrowsReadsFromTheRunnersCamera) {
    const Color tint{0.25f, 0.6f, 1, 0.55f};
    Camera& cam = camera({GetParam(), 2.5f, -4}, {12, 0, 0});
    backdrop(kRed, 4);
    SpriteRenderer& panel = sprite("gate-panel", tint, {0, 1.3f, 1}, {2.5f, 2.2f, 1});
    std::vector<SpriteRenderer*> arrows;
    for (float x : {-0.7f, 0.7f})
        arrows.push_back(&sprite("gate-arrow", kWhite, {x, 1.3f, 0.99f}, Vec3(1)));
    render();
    for (SpriteRenderer* a : arrows)
        EXPECT_TRUE(nearColor(pixelAt(cam, imagePoint(*a, {0, 0.4f})), kWhite, 0.03f));
    // Away from the arrows: the wall through the glass (0.6 of the tint's alpha).
    Color glass = math::lerp(kRed, tint, 0.55f * 0.6f);
    EXPECT_TRUE(nearColor(pixelAt(cam, imagePoint(panel, {0, -0.6f})), glass, 0.03f));
    // The sky, the wall and one call for all three sprites.
    EXPECT_EQ(scene->stats().drawCalls, 3);
}

INSTANTIATE_TEST_SUITE_P(Lanes, SceneSpriteGateTest, ::testing::Values(-1.5f, 1.5f),
                         [](const auto& lane) {
                             return std::string(lane.param < 0 ? "LeftLane" : "RightLane");
                         });
