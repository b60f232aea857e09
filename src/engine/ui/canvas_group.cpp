/*
 * Folds one setting over the enabled groups from a node up to its root; forEachGroup() does the
 * walk, and with no groups the answers are 1, true and true.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/core/node.hpp"

namespace eng {

namespace {
template <class Fn>
void forEachGroup(const Node& node, Fn fn) {
    std::vector<CanvasGroup*> groups;
    for (const Node* n = &node; n; n = n->parent()) {
        groups.clear();
        n->getAll(groups);
        for (CanvasGroup* g : groups)
            if (g->enabled()) fn(*g);
    }
}
}  // namespace

float groupAlpha(const Node& node) {
    float alpha = 1;
    // Clamping each factor first keeps a group from brightening another: 2 and 0.5 give 0.5.
    forEachGroup(node, [&alpha](const CanvasGroup& g) { alpha *= math::clamp01(g.alpha); });
    return alpha;
}

bool touchesReach(const Node& node) {
    bool reach = true;
    forEachGroup(node, [&reach](const CanvasGroup& g) { reach = reach && g.blocksTouches; });
    return reach;
}

bool groupsInteractable(const Node& node) {
    bool on = true;
    forEachGroup(node, [&on](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

}  // namespace eng
