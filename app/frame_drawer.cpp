/*
 * Draws a frame in three passes, each over the one before: the scene, the labels in the world,
 * then the UI. The renderers live together in one struct because several are built on others,
 * sharing one text renderer and one sprite atlas. Their GL context must be current.
 */
#include "frame_drawer.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/ui.hpp"
#include "render/framebuffer.hpp"
#include "render/scene_renderer.hpp"
#include "render/sprite_atlas.hpp"
#include "render/text_label_renderer.hpp"
#include "render/text_renderer.hpp"
#include "render/ui_renderer.hpp"

// Built once the GL context exists; the order of the members is the order of creation.
struct FrameDrawer::Passes {
    Passes(const render::TextSettings& textSettings, const render::SpriteSheet& sheet)
        : fonts(render::openGameGlyphs(textSettings)),
          text(*fonts),
          sprites(sheet),
          labels(text),
          ui(sprites, text) {
        scene.useSprites(&sprites);
    }
    render::SceneRenderer scene;
    // Stands before `text`, which draws from *fonts, so it is built earlier and destroyed later.
    std::unique_ptr<render::GlyphSource> fonts;
    render::TextRenderer text;
    render::SpriteAtlas sprites;
    render::TextLabelRenderer labels;
    render::UiRenderer ui;
};

FrameDrawer::FrameDrawer(const render::TextSettings& text)
    : FrameDrawer(text, render::paintSpriteSheet()) {}

FrameDrawer::FrameDrawer(const render::TextSettings& text, const render::SpriteSheet& sprites)
    : passes_(std::make_unique<Passes>(text, sprites)) {
    // A scene failure is only logged; construction still succeeds.
    if (!passes_->scene.ok()) eng::logError("the scene cannot be drawn: " + passes_->scene.error());
}

// Defined here because unique_ptr needs the complete Passes to delete it.
FrameDrawer::~FrameDrawer() = default;

bool FrameDrawer::drawsText() const {
    return passes_->text.ok();
}

void FrameDrawer::draw(eng::World& world, int widthPx, int heightPx) {
    Passes& p = *passes_;
    // Both counts restart here because either pass may be skipped below, and an old count would
    // then enter the total.
    p.labels.resetDrawCalls();
    p.ui.resetDrawCalls();
    p.scene.draw(world, widthPx, heightPx);
    const render::SceneView& view = p.scene.lastView();
    eng::Vec2 viewport{static_cast<float>(widthPx), static_cast<float>(heightPx)};
    // Uses the matrices of the scene just drawn, so labels stay on their objects; without a camera
    // there are none.
    if (view.hasCamera) p.labels.draw(world, view.projection * view.view, viewport);
    if (eng::Ui* ui = world.system<eng::Ui>()) p.ui.draw(ui->drawList(), world.screenSize());
    stats_.drawCalls = p.scene.stats().drawCalls + p.labels.drawCalls() + p.ui.drawCalls();
    stats_.items = p.scene.stats().items;
}

void FrameDrawer::showLatePictures(const std::vector<render::SpriteShape>& shapes) {
    passes_->sprites.setLateSprites(shapes);
}

void FrameDrawer::showLatePictures(const render::PaintedSprites& painted) {
    passes_->sprites.setLateSprites(painted);
}

std::vector<uint8_t> FrameDrawer::readPixels(int widthPx, int heightPx) const {
    return render::readPixels(widthPx, heightPx);
}
