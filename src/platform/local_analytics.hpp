#pragma once
// Analytics that records what it is told in the event log. An event without a name, or
// with a value that is not a finite number, is refused there with the reason.
#include "platform/analytics_service.hpp"
#include "platform/event_log.hpp"

namespace platform {

class LocalAnalytics final : public AnalyticsService {
  public:
    explicit LocalAnalytics(EventLog& log) : log_(log) {}
    void designEvent(const std::string& name, std::optional<float> value = std::nullopt) override;
    void setCustomDimension1(const std::string& value) override;

  private:
    EventLog& log_;
};

}  // namespace platform
