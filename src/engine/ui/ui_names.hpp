#pragma once
// Names of UI elements for tools: the game names its panels, buttons and containers
// (by the field that holds them), so the headless driver can press them and report
// which are shown. Dotted names ("shop.unlockButtons.0") name elements inside others.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/world.hpp"

namespace eng {

class UiNames : public System {
  public:
    static UiNames& install(World& world) {
        if (UiNames* existing = world.system<UiNames>()) return *existing;
        return world.addSystem<UiNames>();
    }
    void name(const std::string& name, const Node& node) { names_[name] = Ref<Node>(node); }
    Node* find(std::string_view name) const {
        auto it = names_.find(name);
        return it == names_.end() ? nullptr : it->second.get();
    }
    const std::map<std::string, Ref<Node>, std::less<>>& all() const { return names_; }

  private:
    std::map<std::string, Ref<Node>, std::less<>> names_;
};

}  // namespace eng
