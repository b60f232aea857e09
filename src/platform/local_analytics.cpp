#include "platform/local_analytics.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

namespace platform {

namespace {
constexpr const char* kService = "analytics";
}

void LocalAnalytics::designEvent(const std::string& name, std::optional<float> value) {
    nlohmann::json fields{{"name", name}};
    if (value) {
        // JSON has no NaN or infinity: such a value would turn into null unnoticed.
        if (std::isfinite(*value))
            fields["value"] = *value;
        else
            fields["error"] = "value is not a finite number";
    }
    if (name.empty()) fields["error"] = "design event without a name";
    log_.record(kService, "designEvent", std::move(fields));
}

void LocalAnalytics::setCustomDimension1(const std::string& value) {
    log_.record(kService, "customDimension", {{"index", 1}, {"value", value}});
}

}  // namespace platform
