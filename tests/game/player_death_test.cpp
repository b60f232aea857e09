#include "game_fixture.hpp"
#include "player/player_controller.hpp"

using json = nlohmann::json;
using GameState = GameManager::GameState;

namespace {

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
    PlayerController& player = *gm().player;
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
