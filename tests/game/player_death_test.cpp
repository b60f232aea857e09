/*
 * Takes the runner's width away and checks the ways on from there: a lost level, a head that flies
 * off, or a revive. The tests call ChangeWidth directly on a moving runner instead of placing
 * hazards on the track. Death and loss each follow after a delay, so game time has to be stepped
 * between the hit and the checks.
 */
#include "game_fixture.hpp"
#include "player/dropped_head_controller.hpp"
#include "player/player_controller.hpp"

using json = nlohmann::json;
using GameState = GameManager::GameState;

namespace {

// Each event needs an "event" key, because a lookup on const json does not insert a missing one.
int countEvents(const std::vector<json>& events, const char* name) {
    int n = 0;
    for (const json& e : events)
        if (e["event"] == name) ++n;
    return n;
}

TEST_F(GameTest, RunningOutOfWidthLosesTheLevelOnceTheServiceAnswers) {
    bootToStart();
    gm().OnPlayerTappedStart();
    frames(30);
    PlayerController& player = *gm().cast.player;
    // Throws away what booting and starting reported, so the count below covers only this death.
    services->events().drain();
    player.ChangeWidth(-1);
    player.ChangeWidth(-1);  // a second hit schedules a death that is ignored
    seconds(0.4);
    EXPECT_TRUE(player.isDead);
    EXPECT_EQ(gm().state, GameState::InPlay);  // the loss goes out a second later
    seconds(1.5);
    std::vector<json> events = services->events().drain();
    EXPECT_EQ(countEvents(events, "levelFailed"), 1);
    EXPECT_EQ(gm().state, GameState::Complete);
    // The figure stopped where it died.
    float z = player.node().position().z;
    seconds(1);
    EXPECT_NEAR(player.node().position().z, z, 1e-4f);
}

}  // namespace

namespace {

TEST_F(GameTest, TheHeadOfAPlayerOutOfWidthFliesOnAndIsHiddenAtTheNextLevel) {
    bootToStart();
    gm().OnPlayerTappedStart();
    frames(40);  // running at full speed
    PlayerController& player = *gm().cast.player;
    const float z = player.node().position().z;
    player.ChangeWidth(0);
    seconds(0.4);
    ASSERT_TRUE(gm().pools.droppedHead);
    eng::Node& head = gm().pools.droppedHead->node();
    ASSERT_TRUE(head.activeSelf());
    EXPECT_GT(head.position().y, 1);  // where the head was
    seconds(0.5);
    // Half a second of flight has to be added to the running distance, hence a margin of 2 units
    // from the z noted before the hit.
    EXPECT_GT(head.position().z, z + 2);  // thrown the way the runner ran
    gm().LoadLevel();
    EXPECT_FALSE(head.activeSelf());
}

TEST_F(GameTest, AReviveRestoresTheWidthAndRunsOnWithTheHeightFloored) {
    bootToStart();
    gm().OnPlayerTappedStart();
    frames(30);
    PlayerController& player = *gm().cast.player;
    player.ChangeHeight(-5);  // down to the floor, -0.25
    player.ChangeWidth(0);
    seconds(0.5);
    ASSERT_TRUE(player.isDead);
    player.Revive();
    EXPECT_FALSE(player.isDead);
    // The revive lifts the height from its floor of -0.25 to 0 and gives the width 0.15 to run on
    // with.
    EXPECT_EQ(player.currentHeight, 0);
    EXPECT_FLOAT_EQ(player.currentWidth, 0.15f);
    EXPECT_EQ(player.playerState, PlayerController::PlayerState::Run);
    EXPECT_TRUE(player.mainCollider->activeSelf());
    EXPECT_FALSE(player.skeleton->isDisabled);
    const float z = player.node().position().z;
    seconds(1);
    EXPECT_GT(player.node().position().z, z + 3);  // back up to speed
}

}  // namespace
