#pragma once
// Connectivity set by hand (tests and the driver); each setOnline() is reported to the
// subscribers at the next update, even when the status did not change, as a real
// monitor may repeat itself.
#include <map>

#include "platform/callback.hpp"
#include "platform/connectivity_monitor.hpp"
#include "platform/deliveries.hpp"
#include "platform/event_log.hpp"

namespace platform {

class LocalConnectivity final : public ConnectivityMonitor {
  public:
    LocalConnectivity(Deliveries& deliveries, EventLog& log, bool online = true)
        : deliveries_(deliveries), log_(log), online_(online) {}

    bool isOnline() const override { return online_; }
    uint64_t subscribe(std::function<void(bool online)> onChange,
                       eng::ObjectRef owner = {}) override;
    void unsubscribe(uint64_t id) override;

    void setOnline(bool online);
    size_t subscriberCount() const { return subscribers_.size(); }

  private:
    Deliveries& deliveries_;
    EventLog& log_;
    bool online_;
    std::map<uint64_t, Callback<bool>> subscribers_;
    uint64_t nextId_ = 1;
};

}  // namespace platform
