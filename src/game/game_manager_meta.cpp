// The town after a level: the routes into it, the jump in, and the way out.
#include "end_sequence/boss_sequence_controller.hpp"
#include "end_sequence/end_sequence_controller.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "meta/meta_game_controller.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/dropped_head_controller.hpp"
#include "player/player_controller.hpp"

namespace {

// The runner jumps into the town this long after the camera starts turning down.
constexpr float kMetaJumpDelay = 1;

MetaGameController* townOf(const GameManager& gm) {
    const LevelController* level = gm.currentLevel.get();
    return level ? level->metaGame.get() : nullptr;
}

// A town without a start marker uses its own node's position, so the jump has a target either way.
eng::Vec3 jumpTargetOf(MetaGameController& town) {
    eng::Node* target = town.playerStartPosition.get();
    return target ? target->position() : town.node().position();
}

}  // namespace

// A completed level enters with the jump; an uncompleted one goes through the loss route, which
// revives the runner first. Both load the next level when there is no town.
void GameManager::StartMetaGameOrNextLevel() {
    const LevelController* level = currentLevel.get();
    if (level && level->levelCompleteForMetaGame)
        StartMetaGame(true);
    else
        StartMetaGameAfterLoss(false);
}

void GameManager::StartMetaGame(bool includeJump) {
    ads.startMetaAfterInterstitial = false;
    MetaGameController* town = townOf(*this);
    // Pinata and arena levels build no town: they go on to the next level instead.
    if (!town) {
        LoadLevel();
        return;
    }
    LevelController* level = currentLevel.get();
    if (mode == GameMode::Meta) return;  // already on the way in
    mode = GameMode::Meta;
    closingMetaGame = false;
    show(bonus.bonusControlsContainer, false);
    show(ui.panelComplete, false);
    level->PrepareLevelForMetaGame();
    show(ui.closeMetaGameButton, true);
    if (CameraRigController* rig = cast.camRig.get()) rig->ConfigureForMetaGame(includeJump);
    town->OnMetaGameStartJumpStart();
    PlayerController* p = cast.player.get();
    if (!p) return;
    if (!includeJump) {
        p->DoMetaGameStartJump(false, jumpTargetOf(*town));
        return;
    }
    eng::Ref<PlayerController> runner(*p);
    eng::Ref<MetaGameController> townRef(*town);
    eng::Tweens::install(world())
        .after(kMetaJumpDelay,
               [runner, townRef] {
                   PlayerController* r = runner.get();
                   MetaGameController* t = townRef.get();
                   if (r && t) r->DoMetaGameStartJump(true, jumpTargetOf(*t));
               })
        .owner(eng::ObjectRef(this));
}

void GameManager::StartMetaGameAfterLoss(bool includeJump) {
    ads.startMetaAfterInterstitial = false;
    if (!townOf(*this)) {
        LoadLevel();  // no town to revive the runner for
        return;
    }
    PlayerController* p = cast.player.get();
    if (p) {
        p->node().setActive(true);
        p->ReviveForMeta();
    }
    // The runner has its head back, so the dropped one goes.
    if (DroppedHeadController* head = pools.droppedHead.get()) head->node().setActive(false);
    const LevelController* level = currentLevel.get();
    EndSequenceController* sequence = level ? level->endSequence.get() : nullptr;
    BossSequenceController* boss = sequence ? sequence->bossSequence.get() : nullptr;
    if (boss) boss->HideBoss();
    if (!includeJump) {
        StartMetaGame(false);
        return;
    }
    if (CameraRigController* rig = cast.camRig.get()) rig->RotateCamera(0, kMetaJumpDelay);
    if (p && boss) p->node().setPosition(boss->node().position());
    StartMetaGame(true);
}

void GameManager::OnPlayerTappedCloseMetaGame() {
    PlaySound(GameSound::UITap);
    if (mode != GameMode::Meta) return;
    // One way out per visit: a second tap, or a close while one is under way, does nothing.
    if (closingMetaGame) return;
    closingMetaGame = true;
    show(ui.closeMetaGameButton, false);
    if (MetaGameController* town = townOf(*this)) town->SaveMetaGamePlayDuration();
    ShowPostMetaInterstitialAd();
}

// Height changes reach the town only in Meta mode; during a normal run they are dropped.
void GameManager::OnLivePlayerHeightChange(float height) {
    if (mode != GameMode::Meta) return;
    if (MetaGameController* town = townOf(*this)) town->OnLivePlayerHeightChange(height);
}

void GameManager::OnLivePlayerWidthChange(float width) {
    if (mode != GameMode::Meta) return;
    if (MetaGameController* town = townOf(*this)) town->OnLivePlayerWidthChange(width);
}
