// How a level is decided: the optional interstitial before the outcome, the loss report to
// the publisher and what follows its answer.
// Wins, revives and the panels' offers join with the level outcome.
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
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
        case InterstitialBeforeEventType::Won:
            OnPlayerWon();
            break;
        case InterstitialBeforeEventType::BonusLevelWon: {
            eng::Ref<GameManager> self(this);
            if (auto* tweens = world().system<eng::Tweens>())
                tweens
                    ->after(2,
                            [self] {
                                if (GameManager* gm = self.get()) gm->OnPlayerWon();
                            })
                    .owner(eng::ObjectRef(this));
            PlaySound(GameSound::Celebrate);
            break;
        }
    }
}

void GameManager::FinishLevelAtFinishLine() {
    PlaySound(GameSound::ConfettiShot);
    if (PlayerController* p = player.get()) p->SetPlayerState(PlayerController::PlayerState::Dance);
    eng::Ref<GameManager> self(this);
    if (auto* tweens = world().system<eng::Tweens>())
        tweens
            ->after(kFinishLineCelebration,
                    [self] {
                        GameManager* gm = self.get();
                        if (!gm) return;
                        if (gm->enableInterstitialBeforeWin)
                            gm->ShowInterstitialBeforeWin(InterstitialBeforeEventType::Won);
                        else
                            gm->OnPlayerWon();
                    })
            .owner(eng::ObjectRef(this));
}

void GameManager::OnPlayerWon() {
    AdvanceSavedLevelProgress(false);
    eng::Ref<GameManager> self(this);
    services().publisher().levelCompleted(
        currentUserFacingLevelNumber,
        [self] {
            if (GameManager* gm = self.get()) gm->PublisherPlayerWonComplete();
        },
        eng::ObjectRef(this));
}

void GameManager::PublisherPlayerWonComplete() {
    // The store review and the skin-progression display join with their pieces.
    state = GameState::Complete;
    show(panelComplete, true);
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

void GameManager::PublisherPlayerWonCompleteOnSkipRV() {
    AdvanceSavedLevelProgress(false);
    LoadLevel();
}

void GameManager::RouteAfterWinnings() {
    LoadLevel();
}
