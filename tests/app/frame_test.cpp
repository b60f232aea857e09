// A whole frame as the window draws it, offscreen: the sky gradient behind, a lit box
// in two tones, a Chinese label on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/frame_drawer.hpp"
#include "engine/engine.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "render/gl_context.hpp"
#include "render/png_file.hpp"

namespace {

// Channels as int in 0..255, so that differences can go negative without wrapping.
struct Pixel {
    int r, g, b;
};

// The tolerance is in steps of 1/255 and holds for each channel separately; alpha is not compared.
bool near(Pixel p, eng::Color c, int tolerance = 40) {
    return std::abs(p.r - int(c.r * 255)) <= tolerance &&
           std::abs(p.g - int(c.g * 255)) <= tolerance &&
           std::abs(p.b - int(c.b * 255)) <= tolerance;
}

}  // namespace

TEST(WindowFrame, SkyLitBoxAndChineseLabel) {
    // Has to be set before the context is created, because SDL chooses its video driver when video
    // starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    render::GlContext gl("frame test", 270, 480, false);
    if (!gl.ok()) GTEST_SKIP() << "no offscreen GL context here: " << gl.error();
    int w = 0, h = 0;
    // The drawable may differ from the size asked for, so the screen, the drawing and the checks
    // all use w and h.
    gl.drawableSize(w, h);

    eng::KeyValueStore store;
    // Declared before the engine, which is given a reference to it, and so destroyed after it.
    eng::Engine engine(store, {});
    eng::World& world = engine.world();
    world.setScreenSize({float(w), float(h)});
    const eng::Color top{0.1f, 0.2f, 0.8f, 1}, bottom{0.9f, 0.6f, 0.2f, 1};
    engine.rendering().setSkybox(eng::makeSkyMaterial("sky", top, bottom));

    // Looking at the box's front (lit) and right (shaded) faces.
    eng::Node& camera = world.createNode("camera");
    camera.setPosition({4, 1.5f, -5});
    camera.lookAt(eng::Vec3{0, 0, 0});
    camera.add<eng::Camera>().main = true;
    const eng::Color lit{0.9f, 0.1f, 0.1f, 1}, shade{0.25f, 0.05f, 0.3f, 1};
    auto toon = std::make_shared<eng::Material>("box", eng::ShaderKind::Toon);
    toon->setColor("_BaseColor", lit);
    toon->setColor("_SColor", shade);
    toon->setRenderQueue(1998);
    eng::Node& box = world.createNode("box");
    box.setLocalScale(2.0f);
    box.add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Box), toon);

    eng::Node& canvas = world.createNode("canvas");
    canvas.add<eng::Canvas>();
    eng::Node& labelNode = world.createNode("levelText", &canvas);
    // Hung from the top centre and moved down, which puts the text in the top quarter where glyphs
    // are counted below.
    labelNode.add<eng::UiRect>(eng::Vec2{0.5f, 1}, eng::Vec2{600, 120})
        .setAnchoredPosition({0, -150});
    labelNode.add<eng::Label>("关卡 1").fontSize = 80;

    FrameDrawer drawer(render::TextSettings{});
    // The world is updated before it is drawn, in the order of a real frame.
    engine.frame(1.0 / 60);
    drawer.draw(world, w, h);
    std::vector<uint8_t> rgba = drawer.readPixels(w, h);
    // An ASSERT, because at() below indexes the buffer without checking bounds.
    ASSERT_EQ(rgba.size(), size_t(w) * h * 4);
    // To look at it: BONERUN_FRAME_PNG=frame.png test_app --gtest_filter=WindowFrame.*
    if (const char* file = std::getenv("BONERUN_FRAME_PNG")) {
        // Written before the colour checks, so the picture is there to look at when they fail.
        std::string error;
        render::writePng(file, w, h, rgba, error);
    }
    auto at = [&](int x, int y) {  // y from the top
        // Four bytes per pixel, rows from the top: with w = 270, at(4, 2) starts at byte (2 * 270
        // + 4) * 4 = 2176.
        const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
        return Pixel{p[0], p[1], p[2]};
    };

    // Sampled by the left edge, clear of box and label. The wider tolerance allows for the
    // gradient having moved a little from its end colour.
    EXPECT_TRUE(near(at(4, 2), top, 50));
    EXPECT_TRUE(near(at(4, h - 3), bottom, 50));
    int litPixels = 0, shadedPixels = 0, inkPixels = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Pixel p = at(x, y);
            // near() counts as 0 or 1. The lit and shaded colours are far enough apart that a
            // pixel cannot match both within 25.
            litPixels += near(p, lit, 25);
            shadedPixels += near(p, shade, 25);
            // The label: white glyphs in the top part of the screen.
            if (y < h / 4) inkPixels += std::min({p.r, p.g, p.b}) > 170;
        }
    // Lower bounds only, so small changes of view pass: at 270 x 480 more than 1296 lit and 648
    // shaded pixels are needed.
    EXPECT_GT(litPixels, w * h / 100);
    EXPECT_GT(shadedPixels, w * h / 200);
    EXPECT_GT(inkPixels, 30) << "the Chinese label drew no glyphs";
    EXPECT_LT(drawer.stats().drawCalls, 20);
}
