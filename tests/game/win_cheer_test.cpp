// The cheer as the runner starts a win's dance: a bonus level always cheers, a pinata run
// only when it reached the podium and no interstitial comes first.
#include <algorithm>
#include <string>
#include <vector>

#include "game_fixture.hpp"
#include "player/player_controller.hpp"

namespace {

using State = PlayerController::PlayerState;

TEST_F(GameTest, OnlyABonusWinOrAFullPinataRunWithoutAnInterstitialCheers) {
    bootToStart();
    gm().OnPlayerTappedStart();
    frames(30);
    struct Case {
        State win;
        bool interstitialFirst;
        bool cheers;
    };
    const Case cases[] = {
        {State::BonusLevelComplete, false, true},
        {State::BonusLevelComplete, true, true},
        {State::PinataLevelComplete, false, true},
        {State::PinataLevelComplete, true, false},
        {State::PinataLevelCompleteEarly, false, false},
        {State::PinataLevelCompleteEarly, true, false},
    };
    PlayerController& player = *gm().cast.player;
    for (const Case& c : cases) {
        player.SetPlayerState(State::Run);
        gm().ads.enableInterstitialBeforeWin = c.interstitialFirst;
        engine->audio().drainStarted();
        player.SetPlayerState(c.win);
        const std::vector<std::string> started = engine->audio().drainStarted();
        const bool cheered =
            std::find(started.begin(), started.end(), "Celebrate") != started.end();
        EXPECT_EQ(cheered, c.cheers) << static_cast<int>(c.win) << " " << c.interstitialFirst;
    }
}

}  // namespace
