#include "engine/ui/button.hpp"

namespace eng {

void Button::onClick(std::function<void()> handler, ObjectRef owner) {
    if (!handler) return;
    bool owned = static_cast<bool>(owner.id());
    handlers_.push_back({std::move(handler), owner, owned});
}

void Button::click() {
    std::erase_if(handlers_, [](const Handler& h) { return h.owned && !h.owner; });
    // A handler may add or clear handlers; this click runs the ones there now.
    std::vector<Handler> now = handlers_;
    for (const Handler& h : now)
        if (!h.owned || h.owner) h.fn();
}

}  // namespace eng
