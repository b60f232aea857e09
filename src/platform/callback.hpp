#pragma once
// Callbacks that the game hands to a service. One given an owner is dropped once the
// owner is destroyed, so a late answer never calls into a component that is gone. A
// callback that throws is reported and the service goes on.
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

namespace platform {

template <class Fn, class... Args>
void runGuarded(const char* what, const Fn& fn, Args&&... args) {
    try {
        fn(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        eng::logError(std::string(what) + " failed: " + e.what());
    } catch (...) {
        eng::logError(std::string(what) + " failed");
    }
}

template <class... Args>
class Callback {
  public:
    Callback() = default;
    Callback(std::function<void(Args...)> fn, eng::ObjectRef owner = {})
        : fn_(std::move(fn)), owner_(owner), owned_(static_cast<bool>(owner.id())) {}

    bool empty() const { return !fn_; }
    // Set, and its owner (if it has one) still alive.
    bool live() const { return fn_ && (!owned_ || owner_.alive()); }
    void operator()(Args... args) const {
        if (live()) runGuarded("service callback", fn_, args...);
    }

  private:
    std::function<void(Args...)> fn_;
    eng::ObjectRef owner_;
    bool owned_ = false;
};

}  // namespace platform
