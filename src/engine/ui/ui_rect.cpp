/*
 * Computes UI rectangles on demand from anchors, pivot and size, going up through the parents
 * until a node's size no longer depends on its parent. Nothing is cached, and an element's
 * position lives only in its node. A change of anchors, pivot or size therefore shifts anchored
 * positions, and the setters capture these before the change and write them back after it.
 */
#include "engine/ui/ui_rect.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/ui/canvas.hpp"

namespace eng {

Rect localRectOf(const Node& node) {
    const Canvas* canvas = node.get<Canvas>();
    if (canvas && canvas->isTopLevel()) {
        Vec2 half = canvas->size() * 0.5f;
        return {-half, half};
    }
    if (const UiRect* r = node.get<UiRect>()) return r->localRect();
    return {};
}

Rect worldRectOf(const Node& node, const Rect& rect) {
    const Mat4& m = node.localToWorld();
    const Vec2 corners[] = {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
    Vec2 lo{0}, hi{0};
    for (size_t i = 0; i < 4; ++i) {
        Vec2 p{m * Vec4(corners[i], 0, 1)};
        // The first corner seeds both bounds; starting from zero would stretch the result to the
        // world origin.
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    return {lo, hi};
}

// For a parent from (-100, -50) to (100, 50), anchors (0, 0)-(1, 1) and a pivot of 0.5 blend to
// (0.5, 0.5), which gives (0, 0), the parent's centre.
Vec2 UiRect::anchorReference() const {
    const Node* parent = node().parent();
    if (!parent) return Vec2(0);
    Rect p = localRectOf(*parent);
    Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return p.min + anchor * p.size();
}

// With a parent 200 wide, anchors at 0.25 and 0.75 and a size_ of 20, the width is 0.5 * 200 + 20
// = 120.
Vec2 UiRect::measuredSize() const {
    const Node* parent = node().parent();
    Vec2 parentSize = parent ? localRectOf(*parent).size() : Vec2(0);
    return (anchorMax_ - anchorMin_) * parentSize + size_;
}

// A size of (100, 40) with pivot (0.5, 0) gives (-50, 0) to (50, 40).
Rect UiRect::localRect() const {
    Vec2 s = measuredSize();
    return {-pivot_ * s, (Vec2(1) - pivot_) * s};
}

Rect UiRect::screenRect() const {
    return worldRectOf(node(), localRect());
}

Vec2 UiRect::anchoredPosition() const {
    return Vec2(node().localPosition()) - anchorReference();
}

void UiRect::setAnchoredPosition(Vec2 position) {
    Vec2 local = anchorReference() + position;
    node().setLocalPosition({local, node().localPosition().z});
}

void UiRect::setAnchors(Vec2 min, Vec2 max) {
    // Must come before the assignments, since anchoredPosition() is worked out from the current
    // anchors.
    AnchoringSnapshot kept = captureAnchoring(node());
    anchorMin_ = min;
    anchorMax_ = max;
    restoreAnchoring(kept);
}

void UiRect::setPivot(Vec2 pivot) {
    AnchoringSnapshot kept = captureAnchoring(node());
    pivot_ = pivot;
    restoreAnchoring(kept);
}

void UiRect::setSize(Vec2 size) {
    AnchoringSnapshot kept = captureAnchoring(node());
    size_ = size;
    restoreAnchoring(kept);
}

namespace {
void capture(Node& n, AnchoringSnapshot& out) {
    const Canvas* canvas = n.get<Canvas>();
    bool placedByCanvas = canvas && canvas->isTopLevel();
    UiRect* r = n.get<UiRect>();
    // A top-level canvas takes its rectangle from the canvas, not from a UiRect, so it is left
    // out; its children are still visited.
    if (r && !placedByCanvas) out.emplace_back(r, r->anchoredPosition());
    for (size_t i = 0; i < n.childCount(); ++i)
        capture(*n.child(i), out);
}
}  // namespace

AnchoringSnapshot captureAnchoring(Node& root) {
    AnchoringSnapshot out;
    capture(root, out);
    return out;
}

// The snapshot holds raw pointers, so no captured UiRect may be destroyed before this runs.
// Positions that did not shift are not written again.
void restoreAnchoring(const AnchoringSnapshot& snapshot) {
    for (auto& [rect, position] : snapshot)
        if (rect->anchoredPosition() != position) rect->setAnchoredPosition(position);
}

}  // namespace eng
