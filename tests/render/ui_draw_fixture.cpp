/*
 * Gives the drawing tests a world, a sprite atlas, a text renderer and an offscreen target, and
 * turns what was drawn into a Picture that can be measured. SetUp() needs an OpenGL ES 3 context
 * and skips the test without one; a missing font leaves just the text renderer unset. A test
 * builds a canvas with elements on it, then drawWith() clears the target, renders the draw list
 * and reads the pixels back. Rows run from the bottom up, as OpenGL returns them, so y grows
 * upwards in the helpers and in Picture alike.
 */
#include "ui_draw_fixture.hpp"

#include <algorithm>

#include "gl_test_context.hpp"
#include "painted_sprites.hpp"
#include "render/gl.hpp"

// Needs a current context. Colour and depth live in renderbuffers, as they are read back and not
// sampled, and framebuffer 0 is bound again at the end.
OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

OffscreenTarget::~OffscreenTarget() {
    // Unbound first, so that the objects are not in use when they are deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

void OffscreenTarget::bindAndClear(eng::Color background) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    // glClear() leaves depth alone while depth writes are off, and an earlier draw may have turned
    // them off.
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, background.a);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<uint8_t> OffscreenTarget::read() const {
    // Widened before multiplying, so the size is not computed in int.
    std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Ends what bindAndClear() began: drawing after this no longer goes to the target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return rgba;
}

eng::Color Picture::at(int x, int y) const {
    // Four bytes per pixel, row after row: in a picture 200 wide, 3, 2 starts at (2 * 200 + 3) * 4
    // = 1612. There is no range check, so callers keep x and y inside.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

int Picture::inkCount(int x0, int y0, int x1, int y1, float threshold) const {
    int count = 0;
    // The area is half open and clipped to the picture, so a caller may pass one that reaches past
    // the edges.
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            eng::Color c = at(x, y);
            // The brightest channel decides, so pure red or green text counts as ink too. Alpha
            // plays no part.
            if (std::max({c.r, c.g, c.b}) > threshold) ++count;
        }
    return count;
}

eng::Rect Picture::inkBox(float threshold) const {
    // Starts inside out, so the first ink pixel sets both corners. Without ink it stays that way,
    // which callers detect as min above max.
    eng::Rect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            eng::Color c = at(x, y);
            if (std::max({c.r, c.g, c.b}) <= threshold) continue;
            box.min = glm::min(box.min, eng::Vec2(x, y));
            // The far corner is one past the pixel, so a single one at 5, 7 gives a box of size 1
            // x 1.
            box.max = glm::max(box.max, eng::Vec2(x + 1, y + 1));
        }
    return box;
}

render::FontLibrary* installedFonts() {
    // Looked up once per run and shared by the tests. A failed search is remembered as null, and
    // the caller does not own the result.
    static std::unique_ptr<render::FontLibrary> fonts = [] {
        auto f = std::make_unique<render::FontLibrary>();
        if (!f->ok()) f.reset();
        return f;
    }();
    return fonts.get();
}

void UiDrawTest::SetUp() {
    std::string why;
    if (!testGlContext(why)) GTEST_SKIP() << "no OpenGL ES 3 context: " << why;
    world.setScreenSize({kSize, kSize});
    target = std::make_unique<OffscreenTarget>(kSize, kSize);
    sprites = std::make_unique<render::SpriteAtlas>(paintedSprites());
    if (render::FontLibrary* fonts = installedFonts())
        text = std::make_unique<render::TextRenderer>(*fonts);
}

void UiDrawTest::TearDown() {
    // Released in the reverse order of SetUp(). After a skip the pointers are still null and the
    // resets do nothing.
    text.reset();
    sprites.reset();
    target.reset();
}

eng::Node& UiDrawTest::canvas() {
    eng::Node& n = world.createNode("canvas");
    // The reference resolution equals the screen size, so one canvas unit is one pixel.
    n.add<eng::Canvas>().referenceResolution = {kSize, kSize};
    return n;
}

eng::Node& UiDrawTest::element(eng::Node& parent, eng::Vec2 center, eng::Vec2 size) {
    eng::Node& n = world.createNode("element", &parent);
    // Anchored at the canvas's bottom-left corner: anchored positions are screen pixels.
    n.add<eng::UiRect>(eng::Vec2(0), size).setAnchoredPosition(center);
    return n;
}

eng::Image& UiDrawTest::image(eng::Node& parent, eng::Vec2 center, eng::Vec2 size,
                              std::string sprite, eng::Color color) {
    return element(parent, center, size).add<eng::Image>(std::move(sprite), color);
}

eng::Label& UiDrawTest::label(eng::Node& parent, eng::Vec2 center, eng::Vec2 size,
                              std::string text_, float fontSize) {
    eng::Label& l = element(parent, center, size).add<eng::Label>(std::move(text_));
    l.fontSize = fontSize;
    return l;
}

Picture UiDrawTest::drawWith(render::TextRenderer& textRenderer) {
    render::UiRenderer renderer(*sprites, textRenderer);
    target->bindAndClear({0, 0, 0, 1});
    renderer.draw(ui.drawList(), world.screenSize());
    // Asked before the pixels are read, so an error reported here comes from the drawing and not
    // from the readback.
    EXPECT_EQ(render::takeGlError(), "");
    return {kSize, kSize, target->read()};
}

Picture UiDrawTest::draw() {
    if (text) return drawWith(*text);
    // Without a font, text draws nothing; images still do.
    render::FontLibrary none(render::FontSettings{"", 0, false});
    // Both locals live until drawWith() has returned its finished copy of the pixels.
    render::TextRenderer noText(none);
    return drawWith(noText);
}
