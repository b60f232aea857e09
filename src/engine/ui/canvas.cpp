/*
 * Derives the pixels per canvas unit from the screen and fits a top-level canvas to it.
 * fitToScreen() gets its scale from scaleFactor(), then moves the node between capturing and
 * restoring the anchored positions below it.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/ui/ui_rect.hpp"

namespace eng {

float Canvas::scaleFactor() const {
    if (!scaleWithScreen) return 1;
    Vec2 screen = glm::max(world().screenSize(), Vec2(1));
    Vec2 reference = glm::max(referenceResolution, Vec2(1));
    // Blending logarithms makes the mix geometric: ratios of 2 and 0.5 at matchHeight 0.5 give
    // exp(0) = 1.
    float t = math::clamp01(matchHeight);
    float byWidth = std::log(screen.x / reference.x), byHeight = std::log(screen.y / reference.y);
    return std::exp(byWidth + (byHeight - byWidth) * t);
}

bool Canvas::isTopLevel() const {
    for (const Node* n = node().parent(); n; n = n->parent())
        if (n->get<Canvas>()) return false;
    return true;
}

void Canvas::fitToScreen() {
    if (!isTopLevel()) return;
    Vec2 screen = glm::max(world().screenSize(), Vec2(1));
    float scale = scaleFactor();
    Vec2 size = screen / scale;
    Node& n = node();
    // Changing the canvas size moves every anchor below it; keep the anchored positions.
    AnchoringSnapshot kept;
    // The first fit counts as a resize even when the size equals the default.
    bool resized = !fitted_ || size != fittedSize_;
    if (resized) kept = captureAnchoring(n);
    fittedSize_ = size;
    fitted_ = true;
    Vec3 centre{screen * 0.5f, 0};
    if (n.position() != centre) n.setPosition(centre);
    if (n.rotation() != math::identity()) n.setRotation(math::identity());
    Vec3 parentScale = n.parent() ? n.parent()->lossyScale() : Vec3(1);
    // Dividing by the parent's scale cancels it out; a near-zero axis keeps the undivided scale.
    auto safeDiv = [](float a, float b) { return std::abs(b) > math::kEpsilon ? a / b : a; };
    Vec3 local{safeDiv(scale, parentScale.x), safeDiv(scale, parentScale.y),
               safeDiv(scale, parentScale.z)};
    if (n.localScale() != local) n.setLocalScale(local);
    if (resized) restoreAnchoring(kept);
}

}  // namespace eng
