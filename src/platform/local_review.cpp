/*
 * Simulates the review flow through the shared delivery queue. A request hands out a numbered
 * token that becomes launchable only when its answer is delivered successfully, and a launch
 * spends that token. Both steps are logged when asked for and again when they finish, and the
 * caller follows them through the operation returned at once.
 */
#include "platform/local_review.hpp"

#include <nlohmann/json.hpp>

namespace platform {

namespace {
constexpr const char* kService = "review";
}

AsyncOperation<ReviewInfo> LocalReview::requestReviewFlow() {
    const uint64_t token = nextToken_++;
    log_.record(kService, "requestReviewFlow", {{"request", token}});
    AsyncSource<ReviewInfo> source;
    // The error is copied into the delivery, so a change to the settings while it waits affects
    // later requests only.
    deliveries_.schedule(settings_.requestLatency,
                         [this, source, token, error = settings_.requestError]() mutable {
                             nlohmann::json fields{{"request", token}};
                             if (!error.empty()) {
                                 fields["error"] = error;
                                 source.fail(error);
                             } else {
                                 launchable_.insert(token);
                                 source.succeed(ReviewInfo{token});
                             }
                             log_.record(kService, "requestReviewFlowDone", std::move(fields));
                         });
    return source.operation();
}

AsyncOperation<ReviewOutcome> LocalReview::launchReviewFlow(const ReviewInfo& info) {
    nlohmann::json fields{{"request", info.token}};
    std::string error;
    // Erasing checks and spends the token in one step, so a second launch with the same info
    // fails, as does a default ReviewInfo, since tokens start at 1.
    if (launchable_.erase(info.token) == 0) {
        error = "review info from no successful request, or launched already";
        fields["error"] = error;
    }
    log_.record(kService, "launchReviewFlow", fields);
    // A bad token takes precedence over the configured launch error, which still uses up a good
    // token.
    if (error.empty()) error = settings_.launchError;
    AsyncSource<ReviewOutcome> source;
    deliveries_.schedule(settings_.launchLatency,
                         [this, source, fields, error, shown = settings_.dialogShown]() mutable {
                             if (!error.empty()) {
                                 fields["error"] = error;
                                 source.fail(error);
                             } else {
                                 fields["dialogShown"] = shown;
                                 source.succeed(ReviewOutcome{shown});
                             }
                             log_.record(kService, "launchReviewFlowDone", std::move(fields));
                         });
    return source.operation();
}

}  // namespace platform
