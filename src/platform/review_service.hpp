#pragma once
// The platform's in-app review: request the review flow, then launch it with what the
// request gave. Both finish on a later frame, so a caller runs the two steps as a
// routine across frames; any number of routines may run at once.
#include <cstdint>

#include "platform/async_operation.hpp"

namespace platform {

// What a successful request gives, to launch the flow with.
struct ReviewInfo {
    uint64_t token = 0;
};

// How a launched flow ended. Whether a dialog was shown is the platform's decision.
struct ReviewOutcome {
    bool dialogShown = false;
};

class ReviewService {
  public:
    virtual ~ReviewService() = default;
    virtual AsyncOperation<ReviewInfo> requestReviewFlow() = 0;
    virtual AsyncOperation<ReviewOutcome> launchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace platform
