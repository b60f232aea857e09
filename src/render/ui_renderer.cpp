/*
 * Turns the UI's draw items into quads and triangles in one batch, in list order, so later
 * elements cover earlier ones. Images are either swept as a radial fan or split into pieces that
 * are clipped to the filled part; labels are handed to the text renderer, which queues into the
 * same batch. Vertices are placed in the element's local rectangle and moved to the screen by its
 * node's matrix.
 */
#include "render/ui_renderer.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/node.hpp"
#include "engine/ui/ui_rect.hpp"
#include "render/ui_fill.hpp"

namespace render {

namespace {

eng::Vec3 toScreen(const eng::Mat4& m, eng::Vec2 local) {
    return eng::Vec3(m * eng::Vec4(local, 0, 1));
}

}  // namespace

UiRenderer::UiRenderer(const SpriteAtlas& sprites, TextRenderer& text)
    : sprites_(sprites), text_(text) {}

void UiRenderer::draw(const std::vector<eng::UiDrawItem>& items, eng::Vec2 screenSize) {
    // Written as negations so that a NaN size is refused too; a zero size would make the
    // projection divide by zero.
    if (!batch_.ok() || !(screenSize.x > 0) || !(screenSize.y > 0)) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Elements may sit off the z = 0 plane; the UI is flat, so z is dropped.
    eng::Mat4 flatten = glm::scale(eng::Mat4(1), eng::Vec3(1, 1, 0));
    // Flattening acts before the projection, so an element at z = 50 lands on 0 instead of being
    // clipped by the -1 to 1 depth range.
    batch_.begin(glm::ortho(0.0f, screenSize.x, 0.0f, screenSize.y, -1.0f, 1.0f) * flatten);
    for (const eng::UiDrawItem& item : items) {
        const eng::UiGraphic* element = item.element.get();
        if (!element || !(item.color.a > 0)) continue;
        if (auto* image = dynamic_cast<const eng::Image*>(element)) drawImage(*image, item.color);
        if (auto* label = dynamic_cast<const eng::Label*>(element)) drawLabel(*label, item.color);
    }
    batch_.end();
    glDepthMask(GL_TRUE);
}

void UiRenderer::drawImage(const eng::Image& image, const eng::Color& color) {
    const eng::Node& node = image.node();
    const eng::Mat4& m = node.localToWorld();
    const eng::Rect local = eng::localRectOf(node);
    const Sprite& sprite = sprites_.find(image.sprite);
    // Set again for each image, because a label drawn in between switches the batch to the glyph
    // atlas.
    batch_.setTexture(sprites_.texture(), TextureKind::Rgba);
    const float amount = image.fillAmount();
    // A full radial fill goes on to the piecewise path below, where a sliced sprite keeps its
    // corner sizes.
    if (image.fill == eng::ImageFill::Radial && amount < 1) {
        // Radial fills sweep the sprite as a whole (corners of sliced sprites stretch).
        for (const UnitTriangle& t : radialFillTriangles(amount)) {
            BatchVertex v[3];
            for (int i = 0; i < 3; ++i) {
                // The same unit coordinate places the vertex and picks its uv: (0.5, 1) on a 200 x
                // 100 rectangle at the origin lands on (100, 100), halfway across the sprite's uv
                // range and at uvMax.y.
                eng::Vec2 at = local.min + t[i] * local.size();
                v[i] = {toScreen(m, at), glm::mix(sprite.uvMin, sprite.uvMax, t[i]), color};
            }
            batch_.addTriangle(v[0], v[1], v[2]);
        }
        return;
    }
    // Straight fills cut the pieces at the filled part's edge.
    eng::Rect shown = local;
    // An amount of 0.25 on an element 200 wide starting at x = 10 ends the visible part at x = 60.
    if (image.fill == eng::ImageFill::LeftToRight)
        shown.max.x = local.min.x + amount * local.size().x;
    if (image.fill == eng::ImageFill::BottomToTop)
        shown.max.y = local.min.y + amount * local.size().y;
    // Whole ignores the amount; for the other fills an amount of 0 or NaN shows nothing.
    if (image.fill != eng::ImageFill::Whole && !(amount > 0)) return;
    for (const Piece& piece : pieces(sprite, local)) {
        eng::Rect at{glm::max(piece.at.min, shown.min), glm::min(piece.at.max, shown.max)};
        // Drops pieces wholly beyond the fill's edge, and empty ones such as the middle of an
        // element no wider than its two borders.
        if (at.max.x <= at.min.x || at.max.y <= at.min.y) continue;
        auto corner = [&](eng::Vec2 p) {
            // The uv is interpolated within the uncut piece, so clipping crops the sprite rather
            // than squeezing it: a piece from x = 20 to 80 cut at 50 ends at t.x = 0.5.
            eng::Vec2 span = piece.at.size();
            eng::Vec2 t{span.x != 0 ? (p.x - piece.at.min.x) / span.x : 0,
                        span.y != 0 ? (p.y - piece.at.min.y) / span.y : 0};
            return BatchVertex{toScreen(m, p), glm::mix(piece.uv.min, piece.uv.max, t), color};
        };
        batch_.addQuad(corner(at.min), corner({at.max.x, at.min.y}), corner(at.max),
                       corner({at.min.x, at.max.y}));
    }
}

// A plain sprite is one piece. A sliced one is nine: corners keep their size (one canvas
// unit per sprite pixel, at most half the element), edges and middle stretch.
std::vector<UiRenderer::Piece> UiRenderer::pieces(const Sprite& sprite, const eng::Rect& local) {
    // Returning here also keeps the division by border below from meeting zero.
    if (sprite.borderPx <= 0) return {{local, {sprite.uvMin, sprite.uvMax}}};
    const eng::Vec2 size = local.size();
    const float border = static_cast<float>(sprite.borderPx);
    const eng::Vec2 b{std::min(border, std::abs(size.x) * 0.5f),
                      std::min(border, std::abs(size.y) * 0.5f)};
    // The uv border shrinks with the drawn one: a 16 pixel border on an element 20 wide is limited
    // to 10, and the corner then shows only the outer 10/16 of its texels across.
    const eng::Vec2 bUv = sprite.borderUv * (b / border);
    const float xs[] = {local.min.x, local.min.x + b.x, local.max.x - b.x, local.max.x};
    const float ys[] = {local.min.y, local.min.y + b.y, local.max.y - b.y, local.max.y};
    const float us[] = {sprite.uvMin.x, sprite.uvMin.x + bUv.x, sprite.uvMax.x - bUv.x,
                        sprite.uvMax.x};
    const float vs[] = {sprite.uvMin.y, sprite.uvMin.y + bUv.y, sprite.uvMax.y - bUv.y,
                        sprite.uvMax.y};
    std::vector<Piece> out;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            out.push_back({{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}},
                           {{us[i], vs[j]}, {us[i + 1], vs[j + 1]}}});
    return out;
}

void UiRenderer::drawLabel(const eng::Label& label, const eng::Color& color) {
    if (!text_.ok() || label.text.empty()) return;
    const eng::Node& node = label.node();
    // Column 1 of this matrix is where the local y axis goes, so its length in x and y is the
    // label's vertical scale on screen: 2 for a node scaled by two, even when turned in the plane.
    const eng::Mat4& m = node.localToWorld();
    // Screen pixels per canvas unit along the label's up axis.
    const float pixelsPerUnit = glm::length(eng::Vec2(m[1]));
    TextBlock block{label.text, label.fontSize, label.alignment, eng::localRectOf(node), color};
    text_.addText(batch_, block, m, pixelsPerUnit);
}

}  // namespace render
