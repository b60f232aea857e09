// How a level is decided: the optional interstitial before the outcome, the loss report to
// the publisher and what follows its answer.
// Wins, revives and the panels' offers join with the level outcome.
#include "engine/core/log.hpp"
#include "game/game_manager.hpp"
#include "platform/services.hpp"

void GameManager::ShowInterstitialBeforeWin(InterstitialBeforeEventType eventType) {
    interstitialBeforeEventType = eventType;
    if (!InterstitialAllowedNow()) {
        ResumeAfterInterstitialBeforeWin();
        return;
    }
    world().clock().setTimeScale(0);
    currentlyShowingInterstitialBeforeWin = true;
    ShowInterstitial();
}

void GameManager::ResumeAfterInterstitialBeforeWin() {
    switch (interstitialBeforeEventType) {
        case InterstitialBeforeEventType::FailByWidth:
            OnPlayerDied(PlayerController::PlayerDiedReason::MinimumWidthReached);
            break;
        case InterstitialBeforeEventType::FailByFall:
            OnPlayerDied(PlayerController::PlayerDiedReason::FellOffEndSequence);
            break;
        default:
            // Only the losses can be raised until the win routes exist.
            eng::logError("GameManager: no route after the interstitial for a win yet");
            break;
    }
}

void GameManager::OnPlayerDied(PlayerController::PlayerDiedReason) {
    // Nothing is advanced or stored for a loss.
    eng::Ref<GameManager> self(this);
    services().publisher().levelFailed(
        currentUserFacingLevelNumber,
        [self] {
            if (GameManager* gm = self.get()) gm->PublisherPlayerDiedComplete();
        },
        eng::ObjectRef(this));
}

void GameManager::PublisherPlayerDiedComplete() {
    state = GameState::Complete;
    show(panelFail, true);
}

void GameManager::OnPlayerSkeletonHeightChanged() {
    if (LevelController* level = currentLevel.get()) level->OnPlayerSkeletonHeightChanged();
}
