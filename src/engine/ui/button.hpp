#pragma once
// A button: runs its click handlers when tapped. By default a tap is a press and a
// release over the same button; actOnDown makes it act on the press itself (tap areas
// that start or revive the run). Touches arrive through the images below it in the
// hierarchy (or on its own node), see Ui.
#include <functional>
#include <vector>

#include "engine/core/component.hpp"

namespace eng {

class Button final : public ComponentBase<Button> {
  public:
    bool interactable = true;
    bool actOnDown = false;

    // Handlers run in the order added. One given an owner is dropped once the owner is
    // destroyed, so it never calls into a component that is gone.
    void onClick(std::function<void()> handler, ObjectRef owner = {});
    void clearClickHandlers() { handlers_.clear(); }
    size_t clickHandlerCount() const { return handlers_.size(); }
    // Runs the handlers now (the Ui calls it; tools may too).
    void click();

  private:
    struct Handler {
        std::function<void()> fn;
        ObjectRef owner;
        bool owned;
    };
    std::vector<Handler> handlers_;
};

}  // namespace eng
