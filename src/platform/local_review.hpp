#pragma once
// The review flow on a desktop or under the driver: requests and launches finish after
// their latencies, or fail when told to. A launch needs the info of a successful request
// that has not been launched yet.
#include <set>
#include <string>

#include "platform/deliveries.hpp"
#include "platform/event_log.hpp"
#include "platform/review_service.hpp"

namespace platform {

struct ReviewSettings {
    double requestLatency = 0;  // real seconds
    double launchLatency = 0;
    std::string requestError;  // non-empty: requests fail with it
    std::string launchError;   // non-empty: launches fail with it
    bool dialogShown = true;
};

class LocalReview final : public ReviewService {
  public:
    LocalReview(Deliveries& deliveries, EventLog& log, ReviewSettings settings = {})
        : deliveries_(deliveries), log_(log), settings_(std::move(settings)) {}

    ReviewSettings& settings() { return settings_; }
    int requestCount() const { return static_cast<int>(nextToken_ - 1); }

    AsyncOperation<ReviewInfo> requestReviewFlow() override;
    AsyncOperation<ReviewOutcome> launchReviewFlow(const ReviewInfo& info) override;

  private:
    Deliveries& deliveries_;
    EventLog& log_;
    ReviewSettings settings_;
    uint64_t nextToken_ = 1;
    std::set<uint64_t> launchable_;
};

}  // namespace platform
