// The review flow: a request, then a launch with what it gave, each finishing on a later
// frame; routines run side by side.
#include "services_fixture.hpp"

using namespace platform;

namespace {

// The request-then-launch routine as a caller runs it, one step per frame.
struct ReviewRoutine {
    // Must be set before the first advance(), which calls through it without a check.
    ReviewService* review = nullptr;
    int step = 0;
    // A default operation already counts as done and failed. That does no harm here, because step
    // 0 replaces this one before step 1 looks at it.
    AsyncOperation<ReviewInfo> request;
    AsyncOperation<ReviewOutcome> launch;
    bool finished = false;
    std::string endedWith;

    void advance() {
        switch (step) {
            case 0:
                request = review->requestReviewFlow();
                step = 1;
                return;
            case 1:
                // Returning without changing the step makes the next frame ask again, so a slow
                // request never blocks the other routines.
                if (!request.done()) return;
                // A failed request ends the routine here, so no launch is made or logged.
                if (request.failed()) {
                    endedWith = "request failed";
                    finished = true;
                    return;
                }
                launch = review->launchReviewFlow(request.result());
                step = 2;
                return;
            case 2:
                if (!launch.done()) return;
                endedWith = launch.failed() ? "launch failed" : "launched";
                finished = true;
                return;
        }
    }
};

class ReviewTest : public ServicesTest {
  protected:
    // The base class is constructed first, so the services exist when this reference is bound.
    LocalReview& review = services.localReview();
    // Routines advance before the frame, so an operation started in one pass is seen as done in
    // the next pass at the earliest. All maxFrames frames are run, even when every routine has
    // finished.
    void runRoutines(std::vector<ReviewRoutine>& routines, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            for (ReviewRoutine& r : routines)
                if (!r.finished) r.advance();
            frame();
        }
    }
};

}  // namespace

TEST_F(ReviewTest, OperationsFinishOnALaterFrameNotInsideTheCall) {
    review.settings().requestLatency = 0.5;
    AsyncOperation<ReviewInfo> op = review.requestReviewFlow();
    EXPECT_FALSE(op.done());
    // 0.45 s is 27 frames, short of the 0.5 s latency. The 6 frames added below bring it to 0.55
    // s, just past it.
    runFor(0.45);
    EXPECT_FALSE(op.done());
    runFor(0.1);
    ASSERT_TRUE(op.done());
    EXPECT_FALSE(op.failed());
    AsyncOperation<ReviewOutcome> launch = review.launchReviewFlow(op.result());
    EXPECT_FALSE(launch.done());
    frame();
    EXPECT_TRUE(launch.done());
    EXPECT_TRUE(launch.result().dialogShown);
    EXPECT_EQ(events("review"), (Names{"requestReviewFlow", "requestReviewFlowDone",
                                       "launchReviewFlow", "launchReviewFlowDone"}));
}

TEST_F(ReviewTest, TwoRoutinesRunAtOnceEachOnItsOwnRequest) {
    review.settings().requestLatency = 0.2;
    review.settings().launchLatency = 0.3;
    std::vector<ReviewRoutine> routines(2);
    for (ReviewRoutine& r : routines)
        r.review = &review;
    // Request and launch take 0.2 s and 0.3 s, about 30 frames together, so 60 leave room for the
    // steps between them.
    runRoutines(routines, 60);
    for (const ReviewRoutine& r : routines)
        EXPECT_EQ(r.endedWith, "launched");
    EXPECT_EQ(review.requestCount(), 2);
    Names log = events("review");
    EXPECT_EQ(std::count(log.begin(), log.end(), "launchReviewFlowDone"), 2);
    // The last launch carries request number 2, so the second routine used its own request and not
    // the first one's.
    EXPECT_EQ(lastEntry("launchReviewFlow")["request"], 2);
    EXPECT_FALSE(lastEntry("launchReviewFlowDone").contains("error"));
}

TEST_F(ReviewTest, AFailedRequestEndsTheRoutineAndItsInfoCannotBeLaunched) {
    review.settings().requestError = "review not available";
    std::vector<ReviewRoutine> routines(1);
    routines[0].review = &review;
    runRoutines(routines, 10);
    EXPECT_EQ(routines[0].endedWith, "request failed");
    EXPECT_EQ(routines[0].request.error(), "review not available");
    EXPECT_EQ(events("review"), (Names{"requestReviewFlow", "requestReviewFlowDone"}));

    // Bad launches: from a failed request, one never made, one launched twice.
    review.settings().requestError.clear();
    // With the error cleared this request succeeds and gives the one info that may be launched.
    AsyncOperation<ReviewInfo> good = review.requestReviewFlow();
    frame();
    struct Launch {
        ReviewInfo info;
        bool ok;
    };
    // The order matters: the good info must succeed first, so that its second launch fails for
    // being used already. 99 is a token that no request here has returned.
    for (const Launch& l : {Launch{routines[0].request.result(), false}, Launch{{99}, false},
                            Launch{good.result(), true}, Launch{good.result(), false}}) {
        // A refused launch is reported like any other outcome, through the operation after a
        // frame, and not by a throw.
        AsyncOperation<ReviewOutcome> launch = review.launchReviewFlow(l.info);
        frame();
        ASSERT_TRUE(launch.done());
        EXPECT_EQ(launch.failed(), !l.ok) << "token " << l.info.token;
    }
}

TEST(AsyncOperationTest, OnlyTheFirstOutcomeCountsAndAnEmptyOneIsAnError) {
    AsyncSource<int> source;
    // Taken before there is an outcome, the operation still sees it later, so it shares state with
    // the source.
    AsyncOperation<int> op = source.operation();
    EXPECT_FALSE(op.done());
    EXPECT_TRUE(source.succeed(5));
    // The return value tells whether the outcome was accepted. Later ones are turned away and the
    // 5 stays.
    EXPECT_FALSE(source.fail("late"));
    EXPECT_FALSE(source.succeed(6));
    EXPECT_EQ(op.result(), 5);
    EXPECT_FALSE(op.failed());

    // An operation without a source is done and failed from the start, so code that polls it does
    // not wait forever. Its result is a default value, here 0.
    AsyncOperation<int> none;
    EXPECT_TRUE(none.done());
    EXPECT_TRUE(none.failed());
    EXPECT_EQ(none.result(), 0);
}
