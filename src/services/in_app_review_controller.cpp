/*
 * Runs review requests as two-step routines polled once a frame. RequestReviews queues a routine
 * holding the pending request; onFrame advances each one and erases those whose advance returns
 * false. Step 1 waits for the request and launches the review flow with its result, and step 2
 * waits for the launch to finish.
 */
#include "services/in_app_review_controller.hpp"

#include <algorithm>

#include "platform/services.hpp"

void AndroidInAppReviewController::RequestReview() {
    RequestReviews();
}

void AndroidInAppReviewController::RequestReviews() {
    platform::Services* services = platform::servicesOf(world());
    if (!services) return;
    Routine routine;
    routine.request = services->review().requestReviewFlow();
    routine.step = 1;
    routines_.push_back(std::move(routine));
}

void AndroidInAppReviewController::onFrame() {
    if (routines_.empty()) return;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [this](Routine& r) { return !advance(r); }),
                    routines_.end());
}

bool AndroidInAppReviewController::advance(Routine& routine) {
    if (routine.step == 1) {
        if (!routine.request.done()) return true;
        if (routine.request.failed()) return false;  // review errors end without a word
        platform::Services* services = platform::servicesOf(world());
        if (!services) return false;
        routine.launch = services->review().launchReviewFlow(routine.request.result());
        routine.step = 2;
        // Keeps the routine, so the launch is first polled on the next frame.
        return true;
    }
    // The launch's outcome is not ours to inspect: the routine ends when it is done.
    return !routine.launch.done();
}
