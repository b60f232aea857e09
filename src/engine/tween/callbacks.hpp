#pragma once
// Runs a tween callback so that one that throws is reported and the library goes on;
// false when it threw.
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/log.hpp"

namespace eng::tweening {

template <class Fn, class... Args>
bool runCallback(const Fn& fn, Args&&... args) {
    if constexpr (std::is_constructible_v<bool, const Fn&>)
        if (!fn) return true;
    try {
        fn(std::forward<Args>(args)...);
        return true;
    } catch (const std::exception& e) {
        logError(std::string("tween callback failed: ") + e.what());
    } catch (...) {
        logError("tween callback failed");
    }
    return false;
}

}  // namespace eng::tweening
