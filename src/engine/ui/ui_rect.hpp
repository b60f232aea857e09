#pragma once
// The rectangle of a UI element, relative to its parent's. The anchors are points of the
// parent's rectangle (0..1 per axis); the pivot is the element's own point (0..1) that
// its node's local position places. The anchored position is the pivot's offset from
// the anchor reference (the anchors blended by the pivot), read from and written to the
// node's local position, so world and anchored positions always agree.
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/rect.hpp"

namespace eng {

class Node;

class UiRect final : public ComponentBase<UiRect> {
  public:
    UiRect() = default;
    UiRect(Vec2 anchor, Vec2 size) : anchorMin_(anchor), anchorMax_(anchor), size_(size) {}

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    // Added to the span between the anchors: the element's size when they meet, its
    // growth beyond the span when they are apart ((0, 0) with anchors (0, 0)-(1, 1)
    // fills the parent).
    Vec2 size() const { return size_; }
    // These keep the anchored positions of this element and of everything below it.
    void setAnchors(Vec2 min, Vec2 max);
    void setAnchor(Vec2 anchor) { setAnchors(anchor, anchor); }
    void setPivot(Vec2 pivot);
    void setSize(Vec2 size);

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);

    // The element's size in its parent's units.
    Vec2 measuredSize() const;
    // In the node's own frame, whose origin is the pivot.
    Rect localRect() const;
    // The axis-aligned screen rectangle in pixels (through the parents' poses and the
    // canvas scale; a rotated element gives its bounding box).
    Rect screenRect() const;

  private:
    Vec2 anchorReference() const;
    Vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, size_{100, 100};
};

// The rectangle of any node in its own frame: a top-level canvas's, a UiRect's, or an
// empty one at the origin for other nodes.
Rect localRectOf(const Node& node);
// `rect`, given in the node's frame, as an axis-aligned rectangle in world space (screen
// pixels under a top-level canvas).
Rect worldRectOf(const Node& node, const Rect& rect);

// Anchored positions of every UiRect in a subtree, parents first, to restore after a
// size change moved the anchors.
using AnchoringSnapshot = std::vector<std::pair<UiRect*, Vec2>>;
AnchoringSnapshot captureAnchoring(Node& root);
void restoreAnchoring(const AnchoringSnapshot& snapshot);

}  // namespace eng
