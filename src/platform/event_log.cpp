/*
 * Keeps service entries in memory until drain() hands them over, and offers each one to the
 * optional file as it is recorded, so draining or dropping old entries takes nothing from the
 * file.
 */
#include "platform/event_log.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "platform/analytics_log_file.hpp"

namespace platform {

EventLog::EventLog() = default;
EventLog::~EventLog() = default;

size_t EventLog::size() const {
    return entries_.size();
}

void EventLog::record(std::string_view service, std::string_view event) {
    record(service, event, nlohmann::json::object());
}

void EventLog::record(std::string_view service, std::string_view event, nlohmann::json fields) {
    nlohmann::json entry = nlohmann::json::object();
    if (fields.is_object())
        entry = std::move(fields);
    else if (!fields.is_null())
        entry["value"] = std::move(fields);
    // Set after the caller's fields, so these win over fields that are also called "service" or
    // "event".
    entry["service"] = std::string(service);
    entry["event"] = std::string(event);
    if (entries_.size() >= kLimit) {
        if (!overflowWarned_)
            eng::logWarning("service event log full: the oldest entries are being dropped");
        overflowWarned_ = true;
        // Makes room for one: at 4096 entries this removes 4096 - 4096 + 1 = 1, and the push below
        // brings the count back to 4096.
        entries_.erase(entries_.begin(), entries_.begin() + (entries_.size() - kLimit + 1));
    }
    entries_.push_back(std::move(entry));
    if (file_) file_->write(entries_.back());
}

nlohmann::json EventLog::drain() {
    nlohmann::json out = nlohmann::json::array();
    for (nlohmann::json& e : entries_)
        out.push_back(std::move(e));
    entries_.clear();
    overflowWarned_ = false;
    return out;
}

}  // namespace platform
