#pragma once
// Asks the platform for its in-app review: each request is a routine of two steps across
// frames (request the flow, then launch it with what the request gave). Any number of
// requests may run at once; an error ends one quietly, and whether a dialog shows is the
// platform's decision.
#include <vector>

#include "engine/core/world.hpp"
#include "platform/review_service.hpp"

class AndroidInAppReviewController final : public eng::ComponentBase<AndroidInAppReviewController> {
  public:
    // Starts one more review routine.
    void RequestReview();
    void RequestReviews();
    void onFrame() override;
    // Routines still waiting on the platform.
    int runningRequests() const { return static_cast<int>(routines_.size()); }

  private:
    struct Routine {
        int step = 0;
        platform::AsyncOperation<platform::ReviewInfo> request;
        platform::AsyncOperation<platform::ReviewOutcome> launch;
    };
    // Advances one routine; false once it has ended.
    bool advance(Routine& routine);
    std::vector<Routine> routines_;
};
