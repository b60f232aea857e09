// Screen-level UI the manager drives directly: the reset for a new level, the start
// tap, the no-internet lock, the cross-promotion widget and the debug text.
#include <ctime>

#include "engine/store/key_value_store.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "platform/services.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"
#include "player/skeleton_controller.hpp"

void GameManager::ResetControls() {
    if (aLevelHasBeenPlayed) world().system<eng::Tweens>()->killAll();
    show(publisherCrossPromo, false);
    services().publisher().hideCrossPromo();
    pregameAnimationComplete = store().getInt(keys::PregrameAnimationComplete, 0) == 1;
    show(shopButton, true);
    show(upgradeButtonsContainer, true);
    show(settingsButton, true);
    show(alertIcon, false);
    if (auto* t = bonusLevelTitleText.get()) t->node().setActive(false);
    currentGemCount = store().getInt(keys::GemCount, 0);
    if (auto* t = timerText.get()) t->node().setActive(false);
    if (PlayerController* p = player.get()) {
        if (SkeletonController* skeleton = p->node().get<SkeletonController>())
            skeleton->EnableSkeleton();
        p->ResetForNewLevel();
    }
    show(mainCanvas, true);
    show(panelStart, true);
    for (auto* panel : {&panelComplete, &panelFail, &panelSettings, &panelBonusLevelPrompt,
                        &panelRevive, &panelLockedForNoInternet, &panelMetaItemsComplete})
        show(*panel, false);
    enableHaptics = store().getInt(keys::EnableHaptics, 1) == 1;
    enableSound = store().getInt(keys::EnableSound, 1) == 1;
    show(bonusControlsContainer, false);
    playerHitBoss = false;
    earnedBonusTotal = 0;
    earnedBossHitTotal = 0;
    show(miniGameControlsContainer, false);
    show(closeMetaGameButton, false);
    if (CameraRigController* rig = camRig.get()) {
        rig->node().setPosition(defaultCamRigPosition);
        rig->Reset();
    }
}

void GameManager::ShowCrossPromo() {
    show(publisherCrossPromo, true);
    services().publisher().showCrossPromo();
}

void GameManager::OnPlayerTappedStart() {
    if (state != GameState::WaitingForStart) return;
    if (enableTestMode) timerStartTime = sceneClock();
    aLevelHasBeenPlayed = true;
    show(panelStart, false);
    show(shopButton, false);
    show(upgradeButtonsContainer, false);
    show(settingsButton, false);
    state = GameState::InPlay;
    if (PlayerController* p = player.get()) p->SetPlayerState(PlayerController::PlayerState::Run);
    enableCountingBonusGemHits = false;
    bonusGemHitCount = 0;
    levelStartTime = sceneClock();
    show(publisherCrossPromo, false);
    services().publisher().hideCrossPromo();
    if (enableMidLevelAds)
        temporarilyPreventMidLevelAds =
            currentLevel && currentLevel->levelType != LevelType::Default;
    services().publisher().levelStarted(currentUserFacingLevelNumber);
}

void GameManager::LockApp() {
    appLockedForNoInternet = true;
    show(panelLockedForNoInternet, true);
}

void GameManager::UnlockApp() {
    appLockedForNoInternet = false;
    show(panelLockedForNoInternet, false);
}

void GameManager::WriteToDebugText(const std::string& message) {
    eng::Label* label = debugText.get();
    if (!enableDebugText || !label) return;
    std::time_t now = std::time(nullptr);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", std::localtime(&now));
    label->text += std::string(stamp) + " - " + message + "\n";
}

void GameManager::ClearDebugText() {
    if (eng::Label* label = debugText.get(); enableDebugText && label) label->text.clear();
}
