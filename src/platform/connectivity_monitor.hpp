#pragma once
// Whether the device is online, and reports when that changes.
#include <cstdint>
#include <functional>

#include "engine/core/object.hpp"

namespace platform {

class ConnectivityMonitor {
  public:
    virtual ~ConnectivityMonitor() = default;
    virtual bool isOnline() const = 0;
    // `onChange` gets the status at a later frame (the current one first), then every
    // report. Dropped once `owner` is destroyed. Gives an id for unsubscribe().
    virtual uint64_t subscribe(std::function<void(bool online)> onChange,
                               eng::ObjectRef owner = {}) = 0;
    virtual void unsubscribe(uint64_t id) = 0;
};

}  // namespace platform
