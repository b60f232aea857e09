#pragma once
// The analytics service: design events, with or without a value, and the player's first
// custom dimension. Fire and forget.
#include <optional>
#include <string>

namespace platform {

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    virtual void designEvent(const std::string& name,
                             std::optional<float> value = std::nullopt) = 0;
    virtual void setCustomDimension1(const std::string& value) = 0;
};

}  // namespace platform
