#pragma once
// A small world drawn by the scene renderer into a 64 x 64 offscreen window, with
// helpers to place meshes and read the picture back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/rendering.hpp"
#include "gl_test_context.hpp"
#include "render/framebuffer.hpp"
#include "render/scene_renderer.hpp"

inline ::testing::AssertionResult nearColor(eng::Color actual, eng::Color expected,
                                            float tolerance = 0.02f) {
    float d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                        std::abs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

inline std::shared_ptr<eng::Material> flatMaterial(eng::Color color) {
    auto m = std::make_shared<eng::Material>("flat", eng::ShaderKind::Unlit);
    m->setColor(eng::prop::kColor, color);
    return m;
}

class SceneFixture : public ::testing::Test {
  protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        std::string why;
        if (!testGlContext(why)) GTEST_SKIP() << "no OpenGL ES 3 context: " << why;
        scene = std::make_unique<render::SceneRenderer>();
        ASSERT_TRUE(scene->ok()) << scene->error();
        world.setScreenSize({kSize, kSize});
    }

    // A camera at `position` looking along +z, turned by `euler` degrees.
    eng::Camera& camera(eng::Vec3 position, eng::Vec3 euler = eng::Vec3(0)) {
        eng::Camera& c = world.createNode("camera").add<eng::Camera>();
        c.main = true;
        c.node().setPosition(position);
        c.node().setEulerAngles(euler);
        return c;
    }

    eng::MeshRenderer& mesh(eng::MeshKind kind, std::shared_ptr<eng::Material> material,
                            eng::Vec3 position, eng::Vec3 scale = eng::Vec3(1)) {
        eng::Node& n = world.createNode(eng::meshKindName(kind));
        n.setPosition(position);
        n.setLocalScale(scale);
        return n.add<eng::MeshRenderer>(eng::Mesh::primitive(kind), std::move(material));
    }

    // Runs a frame (which builds the draw list), draws it and reads the picture back.
    void render() {
        world.frame(1.0 / 60);
        scene->draw(world, kSize, kSize);
        pixels = render::readPixels(kSize, kSize);
    }

    // x from the left, y from the top.
    eng::Color pixel(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * kSize + size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    // Where the camera puts a world point (screen y is counted from the bottom).
    eng::Color pixelAt(const eng::Camera& cam, eng::Vec3 point) const {
        eng::Vec3 s = cam.worldToScreenPoint(point);
        return pixel(int(s.x), kSize - 1 - int(s.y));
    }

    eng::World world;
    eng::Rendering& rendering = eng::Rendering::install(world);
    std::unique_ptr<render::SceneRenderer> scene;
    std::vector<uint8_t> pixels;
};
