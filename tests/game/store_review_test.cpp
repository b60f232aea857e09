// The store review after the chosen levels: one request per listed entry for a won level,
// none for a lost one, and a refused request that ends quietly.
#include <string>
#include <vector>

#include "game_fixture.hpp"
#include "player/player_controller.hpp"
#include "services/in_app_review_controller.hpp"

namespace {

using GameState = GameManager::GameState;

class StoreReview : public GameTest {
  protected:
    void SetUp() override { bootToStart(); }
    // The list holds offsets from the number of the level about to be played.
    void play(const std::vector<int>& offsets) {
        // Edits the catalogue in place. Clearing it first removes the shipped entries and those of
        // the previous case, which would otherwise add requests.
        std::vector<int>& list = gm().catalogue.levelsToRequestStoreReview;
        list.clear();
        for (int offset : offsets)
            list.push_back(gm().catalogue.currentUserFacingLevelNumber + offset);
        gm().OnPlayerTappedStart();
        frames(5);
        // A failed assertion in a helper only returns from the helper; the calling test carries
        // on.
        ASSERT_EQ(gm().state, GameState::InPlay);
    }
    // Counts every such event logged so far without removing any, so a test that plays several
    // levels has to compare with a count taken before.
    int logged(const std::string& event) {
        int n = 0;
        for (const auto& e : services->events().entries())
            if (e.value("service", "") == "review" && e.value("event", "") == event) ++n;
        return n;
    }
};

struct ReviewCase {
    const char* name;
    std::vector<int> levels;  // offsets from this level's number
    bool won;
    int requests;
};

TEST_F(StoreReview, RequestsFollowTheListedEntriesOfAWonLevelOnly) {
    // Each matching entry counts, not each level: offsets 2, 0, 0 hold the current level twice and
    // give two requests, while 1 and -1 are its neighbours and give none.
    const ReviewCase cases[] = {
        {"listed once, won", {0}, true, 1},
        {"listed twice, won", {2, 0, 0}, true, 2},
        {"not listed, won", {1, -1}, true, 0},
        {"listed, lost", {0}, false, 0},
    };
    for (const ReviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int before[] = {logged("requestReviewFlow"), logged("launchReviewFlow")};
        play(c.levels);
        if (c.won)
            gm().OnPlayerWon();
        else
            gm().OnPlayerDied(PlayerController::PlayerDiedReason::MinimumWidthReached);
        seconds(2);
        EXPECT_EQ(gm().state, GameState::Complete);
        EXPECT_EQ(logged("requestReviewFlow") - before[0], c.requests);
        EXPECT_EQ(logged("launchReviewFlow") - before[1], c.requests);
        ASSERT_NE(gm().ui.androidInAppRater.get(), nullptr);
        EXPECT_EQ(gm().ui.androidInAppRater->runningRequests(), 0);
        gm().LoadLevel();
        // Loading takes a varying number of frames. The limit of 900 turns a load that never ends
        // into a failure instead of a hang.
        for (int i = 0; i < 900 && gm().state != GameState::WaitingForStart; ++i)
            frames(1);
        ASSERT_EQ(gm().state, GameState::WaitingForStart);
    }
}

TEST_F(StoreReview, ARefusedRequestEndsWithoutLaunching) {
    // The simulated review service now answers the request with an error, so the request is logged
    // but no launch may follow.
    services->localReview().settings().requestError = "no store on this device";
    play({0});
    gm().OnPlayerWon();
    seconds(2);
    EXPECT_EQ(gm().state, GameState::Complete);
    EXPECT_EQ(logged("requestReviewFlow"), 1);
    EXPECT_EQ(logged("launchReviewFlow"), 0);
    EXPECT_EQ(gm().ui.androidInAppRater->runningRequests(), 0);
}

}  // namespace
