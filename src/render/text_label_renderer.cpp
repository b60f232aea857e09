/*
 * Gathers the drawable text labels of a world, orders them back to front and sends their glyphs
 * through the shared text renderer into one batch. A draw walks the node trees, projects each
 * label's origin to get its depth and on-screen scale, sorts, then emits text between the batch's
 * begin and end. The collected pointers are borrowed from the nodes and kept only for the length
 * of that draw.
 */
#include "render/text_label_renderer.hpp"

#include <algorithm>
#include <vector>

#include "engine/gfx/text_label.hpp"

namespace render {

namespace {

void collectLabels(const eng::Node& node, std::vector<const eng::TextLabel*>& out) {
    // Stopping here drops the whole subtree, so the children of such a node are not visited.
    if (!node.activeInHierarchy() || node.isDestroyPending()) return;
    for (const auto& c : node.components()) {
        auto* label = dynamic_cast<const eng::TextLabel*>(c.get());
        if (label && label->isActiveAndEnabled() && !label->text.empty()) out.push_back(label);
    }
    for (size_t i = 0; i < node.childCount(); ++i)
        collectLabels(*node.child(i), out);
}

}  // namespace

TextLabelRenderer::TextLabelRenderer(TextRenderer& text) : text_(text) {}

void TextLabelRenderer::draw(eng::World& world, const eng::Mat4& viewProjection,
                             eng::Vec2 viewportPx) {
    if (!text_.ok() || !batch_.ok()) return;
    std::vector<const eng::TextLabel*> labels;
    for (eng::Node* root : world.roots())
        collectLabels(*root, labels);
    if (labels.empty()) return;

    struct Placed {
        const eng::TextLabel* label;
        float depth;  // clip w: distance along the view
        float pixelsPerUnit;
    };
    std::vector<Placed> placed;
    for (const eng::TextLabel* label : labels) {
        const eng::Mat4& m = label->node().localToWorld();
        eng::Vec4 origin = viewProjection * m * eng::Vec4(0, 0, 0, 1);
        if (origin.w <= 0) continue;  // behind the eye
        // How tall one local unit shows: the label's up axis projected at its origin.
        eng::Vec4 up = viewProjection * m * eng::Vec4(0, 1, 0, 1);
        // Stays 0 when the up point falls behind the eye; the label is still drawn, at the
        // smallest raster size.
        float pixelsPerUnit = 0;
        if (up.w > 0) {
            eng::Vec2 a = eng::Vec2(origin) / origin.w, b = eng::Vec2(up) / up.w;
            // Normalised coordinates span 2 units across the viewport, hence the half: a vertical
            // gap of 0.1 on a target 1000 pixels high is 50 pixels.
            pixelsPerUnit = glm::length((b - a) * viewportPx * 0.5f);
        }
        placed.push_back({label, origin.w, pixelsPerUnit});
    }
    // A stable sort keeps labels of equal depth in tree order, so their overlap looks the same
    // from frame to frame.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.depth > b.depth; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    batch_.begin(viewProjection);
    for (const Placed& p : placed) {
        const eng::TextLabel& label = *p.label;
        TextBlock block{label.text, label.size, label.alignment, {}, label.color};
        text_.addText(batch_, block, label.node().localToWorld(), p.pixelsPerUnit);
    }
    batch_.end();
    // glClear obeys the depth mask, so leaving it off would stop a later depth clear from working.
    glDepthMask(GL_TRUE);
}

}  // namespace render
