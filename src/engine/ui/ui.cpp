/*
 * Finds which UI element lies under a point and turns the pointer's presses and releases into
 * button clicks. Fitting the canvases comes first in each public query that measures rectangles,
 * since those depend on where the canvas nodes stand. Canvases are then sorted and their trees
 * flattened into one back-to-front list, which drawing reads forwards and hit testing backwards,
 * so what is seen on top is touched first. A press is remembered between frames in pressed_ until
 * the release settles it.
 */
#include "engine/ui/ui.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/ui_rect.hpp"

namespace eng {

Ui& Ui::install(World& world) {
    // A repeated install returns here, so the step is not hooked to the phase twice and a tap is
    // not dispatched twice.
    if (Ui* existing = world.system<Ui>()) return *existing;
    Ui& ui = world.addSystem<Ui>(world);
    world.onPhase(Phase::Ui, [&ui] { ui.step(); });
    return ui;
}

namespace {
// The enabled canvases on active root nodes, in root order. A canvas is found by its type
// key: a dynamic cast of every root's components, every frame, compared type names.
template <class Visit>
void forEachRootCanvas(const World& world, Visit&& visit) {
    static_assert(std::is_final_v<Canvas>, "only a final class is matched by its key alone");
    const ComponentTypeKey canvasKey = componentTypeKey<Canvas>();
    for (Node* root : world.roots()) {
        if (!root->activeInHierarchy()) continue;
        for (const auto& component : root->components())
            if (component->typeKey() == canvasKey && component->isActiveAndEnabled())
                visit(static_cast<Canvas&>(*component));
    }
}
}  // namespace

const std::vector<Canvas*>& Ui::canvasesInOrder() const {
    std::vector<Canvas*>& canvases = canvases_;
    canvases.clear();
    forEachRootCanvas(world_, [&](Canvas& c) { canvases.push_back(&c); });
    // A stable insertion sort by sort order: a handful of canvases, and no buffer to take.
    for (size_t i = 1; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        size_t j = i;
        // The strict comparison keeps canvases of equal order in root order: orders 0, 5, 0 become
        // 0, 0, 5, with the third canvas stopping behind the first.
        for (; j > 0 && c->sortOrder < canvases[j - 1]->sortOrder; --j)
            canvases[j] = canvases[j - 1];
        canvases[j] = c;
    }
    return canvases;
}

void Ui::fitCanvases() {
    // Every frame: in any order, and without building lists.
    forEachRootCanvas(world_, [](Canvas& c) { c.fitToScreen(); });
}

namespace {
// Appends a node's own graphics before its children's, so children draw over their parent. An
// inactive or dying node drops its whole subtree.
void collectElements(const Node& node, std::vector<UiGraphic*>& out) {
    if (!node.activeInHierarchy() || node.isDestroyPending()) return;
    for (const auto& component : node.components())
        if (auto* g = dynamic_cast<UiGraphic*>(component.get()); g && g->isActiveAndEnabled())
            out.push_back(g);
    for (size_t i = 0; i < node.childCount(); ++i)
        collectElements(*node.child(i), out);
}
}  // namespace

const std::vector<UiGraphic*>& Ui::elementsInDrawOrder() const {
    std::vector<UiGraphic*>& out = elements_;
    out.clear();
    for (Canvas* c : canvasesInOrder())
        collectElements(c->node(), out);
    return out;
}

UiGraphic* Ui::elementAt(Vec2 screen) {
    fitCanvases();
    const std::vector<UiGraphic*>& elements = elementsInDrawOrder();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        UiGraphic* g = *it;
        // A skipped element does not end the search, so the touch falls through to whatever lies
        // beneath it.
        if (!g->receivesTouches || !touchesReach(g->node())) continue;
        if (worldRectOf(g->node(), localRectOf(g->node())).contains(screen)) return g;
    }
    return nullptr;
}

Button* Ui::buttonAt(Vec2 screen) {
    UiGraphic* hit = elementAt(screen);
    if (!hit) return nullptr;
    // An enabled button that is not interactable still ends the climb, so a tap on it does not
    // reach a button further up; callers check canAct themselves.
    for (const Node* n = &hit->node(); n; n = n->parent())
        for (const auto& component : n->components())
            if (auto* b = dynamic_cast<Button*>(component.get()); b && b->isActiveAndEnabled())
                return b;
    return nullptr;
}

bool Ui::canAct(const Button& button) {
    return button.interactable && button.isActiveAndEnabled() && groupsInteractable(button.node());
}

void Ui::step() {
    fitCanvases();
    Pointer& pointer = world_.pointer();
    if (pointer.down()) {
        Button* b = buttonAt(pointer.position());
        // A press on empty space or an inert button also clears any earlier press.
        pressed_ = b && canAct(*b) ? b : nullptr;
        if (b && pressed_ && b->actOnDown) {
            pressed_.reset();  // acted already: the release does nothing
            b->click();
        }
    }
    // Tested separately from the press, so a press and release seen in the same step still make a
    // full tap.
    if (pointer.up()) {
        Button* took = pressed_.get();
        pressed_.reset();
        Button* b = took ? buttonAt(pointer.position()) : nullptr;
        // Checked again because the button may have been disabled while held.
        if (b && b == took && canAct(*b)) b->click();
    }
}

std::optional<Vec2> Ui::screenCenterOf(const Node& node) {
    const Canvas* canvas = node.get<Canvas>();
    if (!node.get<UiRect>() && !(canvas && canvas->isTopLevel())) return std::nullopt;
    fitCanvases();
    return worldRectOf(node, localRectOf(node)).center();
}

bool Ui::isShown(const Node& node) {
    if (node.isTemplate() || node.isDestroyPending() || !node.activeInHierarchy()) return false;
    const Canvas* top = nullptr;
    // The climb goes on to the root, leaving the outermost canvas in top.
    for (const Node* n = &node; n; n = n->parent())
        if (const Canvas* c = n->get<Canvas>()) top = c;
    return top && top->isActiveAndEnabled() && top->isTopLevel() && groupAlpha(node) > 0;
}

bool Ui::isInteractable(const Node& node) {
    Button* button = node.get<Button>();
    if (!button || !canAct(*button) || !isShown(node)) return false;
    std::optional<Vec2> centre = screenCenterOf(node);
    // Fails when another element that takes touches covers the centre.
    return centre && buttonAt(*centre) == button;
}

std::vector<UiDrawItem> Ui::drawList() {
    fitCanvases();
    std::vector<UiDrawItem> items;
    for (UiGraphic* g : elementsInDrawOrder()) {
        const Node& n = g->node();
        // A colour alpha of 0.5 under a group at 0.5 draws at 0.25.
        float alpha = g->color.a * groupAlpha(n);
        items.push_back({Ref<UiGraphic>(g), worldRectOf(n, localRectOf(n)), n.eulerAngles().z,
                         g->color.withAlpha(alpha)});
    }
    return items;
}

}  // namespace eng
