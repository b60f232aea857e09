/*
 * Reports the online status through the delivery queue, so no callback runs from inside
 * subscribe() or setOnline(). Subscribers are looked up by id when a delivery runs, which lets one
 * leave while a report is pending.
 */
#include "platform/local_connectivity.hpp"

#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

namespace {
constexpr const char* kService = "connectivity";
}

uint64_t LocalConnectivity::subscribe(std::function<void(bool online)> onChange,
                                      eng::ObjectRef owner) {
    if (!onChange) {
        log_.record(kService, "subscribe", {{"error", "no callback"}});
        // Real ids start at 1, so 0 names no subscription.
        return 0;
    }
    const uint64_t id = nextId_++;
    log_.record(kService, "subscribe", {{"subscription", id}});
    subscribers_.emplace(id, Callback<bool>(std::move(onChange), owner));
    // The newcomer learns where things stand.
    deliveries_.schedule(0, [this, id] {
        auto it = subscribers_.find(id);
        if (it == subscribers_.end()) return;
        // Uses the status at delivery, not at subscription: subscribing while online and then
        // calling setOnline(false) in the same frame gives false here, then false again from that
        // change.
        log_.record(kService, "onlineChanged", {{"online", online_}, {"subscription", id}});
        // A copy, since the callback may unsubscribe itself and erase the map entry it would be
        // running from.
        Callback<bool> callback = it->second;
        callback(online_);
    });
    return id;
}

void LocalConnectivity::unsubscribe(uint64_t id) {
    nlohmann::json fields{{"subscription", id}};
    if (subscribers_.erase(id) == 0) fields["error"] = "no such subscription";
    log_.record(kService, "unsubscribe", std::move(fields));
}

void LocalConnectivity::setOnline(bool online) {
    online_ = online;
    deliveries_.schedule(0, [this, online] {
        log_.record(kService, "onlineChanged", {{"online", online}});
        // A subscriber may unsubscribe from inside its callback.
        std::erase_if(subscribers_, [](const auto& entry) { return !entry.second.live(); });
        // Ids are collected first because callbacks can change the map; anyone who subscribes
        // during this round waits for their own first report.
        std::vector<uint64_t> ids;
        for (auto& [id, callback] : subscribers_)
            ids.push_back(id);
        for (uint64_t id : ids) {
            auto it = subscribers_.find(id);
            if (it == subscribers_.end()) continue;
            Callback<bool> callback = it->second;
            callback(online);
        }
    });
}

}  // namespace platform
