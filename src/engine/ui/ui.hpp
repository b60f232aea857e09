#pragma once
// The UI facility. In Phase::Ui, before any component runs, it fits the top-level
// canvases to the screen and dispatches the primary pointer to buttons: a press goes to
// the topmost element under the pointer that receives touches (canvases by sort order,
// then hierarchy order: later siblings and children above earlier ones), and from there
// to the first enabled Button on it or above it. Act-on-down buttons fire on the press;
// the others fire on a release over the same button that took the press. The pointer is
// never consumed: game code sees the same press.
#include <optional>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect.hpp"

namespace eng {

struct UiDrawItem {
    Ref<UiGraphic> element;  // an Image or a Label; null once destroyed
    Rect screenRect;
    float rotation = 0;  // degrees about the screen normal, counter-clockwise
    Color color{};       // alpha multiplied by the canvas groups above
};

class Ui : public System {
  public:
    explicit Ui(World& world) : world_(world) {}
    static Ui& install(World& world);

    // The per-frame step (run in Phase::Ui by install).
    void step();
    void fitCanvases();

    // The topmost element receiving touches at a screen point, and the button a tap
    // there reaches (interactable or not); null when nothing is there.
    UiGraphic* elementAt(Vec2 screen);
    Button* buttonAt(Vec2 screen);
    // The button holding the current press, if any.
    Button* pressedButton() const { return pressed_.get(); }

    // For tools. The centre in screen pixels of a UI node (one with a UiRect, or a
    // top-level canvas); none for other nodes.
    std::optional<Vec2> screenCenterOf(const Node& node);
    // Live, active, under an enabled top-level canvas, and not faded out by a group.
    bool isShown(const Node& node);
    // Shown, carrying an enabled interactable button that its groups allow, and that
    // button is what a tap on the node's centre reaches.
    bool isInteractable(const Node& node);

    // Every visible element in draw order (the window draws them after the 3D view).
    std::vector<UiDrawItem> drawList();

  private:
    // Both lists live in scratch kept by the facility, so a touch allocates nothing; each
    // is good until the next call.
    const std::vector<Canvas*>& canvasesInOrder() const;
    const std::vector<UiGraphic*>& elementsInDrawOrder() const;
    static bool canAct(const Button& button);

    World& world_;
    Ref<Button> pressed_;
    mutable std::vector<Canvas*> canvases_;
    mutable std::vector<UiGraphic*> elements_;
};

}  // namespace eng
