#pragma once
// A UI world of 200 x 200 screen pixels (one canvas unit per pixel) drawn into an
// offscreen framebuffer, with the font fontconfig finds, and helpers to read the
// picture back and count ink.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_rect.hpp"
#include "render/sprite_atlas.hpp"
#include "render/text_font_library.hpp"
#include "render/text_renderer.hpp"
#include "render/ui_renderer.hpp"

// Log lines the code under test wrote, while one is alive.
class LogCapture {
  public:
    LogCapture() {
        eng::setLogSink([this](eng::LogLevel level, std::string_view m) {
            lines.push_back({level, std::string(m)});
        });
    }
    ~LogCapture() { eng::setLogSink({}); }
    struct Line {
        eng::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

// An RGBA colour target of its own, so reads do not depend on the window.
class OffscreenTarget {
  public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    void bindAndClear(eng::Color background);
    // RGBA rows, bottom row first: pixel (x, y) is screen pixel (x, y).
    std::vector<uint8_t> read() const;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_, height_;
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
};

// A picture read back, addressed in screen pixels (origin bottom-left).
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    eng::Color at(int x, int y) const;
    // Pixels whose brightest channel is above `threshold` (0..1), inside [x0, x1) x [y0, y1).
    int inkCount(int x0, int y0, int x1, int y1, float threshold = 0.1f) const;
    // The bounding box of ink; empty (max < min) when there is none.
    eng::Rect inkBox(float threshold = 0.1f) const;
};

// The shared font, found once for the program; null when this machine has none.
render::FontLibrary* installedFonts();

class UiDrawTest : public ::testing::Test {
  protected:
    static constexpr int kSize = 200;

    void SetUp() override;
    void TearDown() override;

    eng::Node& canvas();
    eng::Node& element(eng::Node& parent, eng::Vec2 center, eng::Vec2 size);
    eng::Image& image(eng::Node& parent, eng::Vec2 center, eng::Vec2 size, std::string sprite = "",
                      eng::Color color = {});
    eng::Label& label(eng::Node& parent, eng::Vec2 center, eng::Vec2 size, std::string text,
                      float fontSize = 40);

    // Draws the UI on a black screen and reads it back.
    Picture draw();
    Picture drawWith(render::TextRenderer& text);

    eng::World world;
    eng::Ui& ui = eng::Ui::install(world);
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<render::SpriteAtlas> sprites;
    std::unique_ptr<render::TextRenderer> text;  // null without an installed font
};

// Skips the test when this machine has no font for the game's texts.
#define REQUIRE_INSTALLED_FONT()                                                    \
    do {                                                                            \
        if (!text)                                                                  \
            GTEST_SKIP() << "no installed font has the game's characters; install " \
                            "fonts-wqy-microhei or fonts-noto-cjk";                 \
    } while (false)
