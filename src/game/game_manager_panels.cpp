// Screen-level UI the manager drives directly: the reset for a new level, the pregame
// camera fly-over, the start tap, the settings panel, the no-internet lock, the
// cross-promotion widget and the debug text.
#include <algorithm>
#include <ctime>

#include "end_sequence/boss_sequence_controller.hpp"
#include "end_sequence/end_sequence_controller.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "game/stored_values.hpp"
#include "platform/services.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/dropped_head_controller.hpp"
#include "player/player_controller.hpp"
#include "player/skeleton_controller.hpp"
#include "ui/ui_level_progression_controller.hpp"

namespace {

// Gives null when the rig or its camera is gone, so callers test a single pointer. The fly-over
// uses this node as a waypoint and also switches it off while the animation camera is flying.
eng::Node* rigCamera(const eng::Ref<CameraRigController>& rig) {
    return rig ? rig->camera.get() : nullptr;
}

// Keeps exactly one image of the pair active, so a switch cannot show both states or neither.
void showSwitch(const eng::Ref<eng::Node>& onImage, const eng::Ref<eng::Node>& offImage, bool on) {
    if (eng::Node* n = onImage.get()) n->setActive(on);
    if (eng::Node* n = offImage.get()) n->setActive(!on);
}

}  // namespace

void GameManager::ResetControls() {
    // The start tap sets this flag, so resets before the first run leave running tweens alone.
    if (aLevelHasBeenPlayed) world().system<eng::Tweens>()->killAll();
    show(ui.publisherCrossPromo, false);
    services().publisher().hideCrossPromo();
    // Only a stored 1 counts as shown; EndPregameAnimation writes it.
    pregameAnimationComplete = stored::read(store(), keys::PregrameAnimationComplete) == 1;
    show(ui.shopButton, true);
    show(ui.upgradeButtonsContainer, true);
    show(ui.settingsButton, true);
    show(ui.alertIcon, false);
    if (auto* t = ui.bonusLevelTitleText.get()) t->node().setActive(false);
    // The count restarts from the stored value, not from what the wallet still holds in memory.
    UpdateGemCount(stored::read(store(), keys::GemCount));
    show(cast.animationCamera, false);
    if (auto* t = ui.timerText.get()) t->node().setActive(false);
    if (PlayerController* p = cast.player.get()) {
        if (SkeletonController* skeleton = p->node().get<SkeletonController>())
            skeleton->EnableSkeleton();
        p->ResetForNewLevel();
    }
    if (DroppedHeadController* head = pools.droppedHead.get()) {
        head->Reset();
        head->node().setActive(false);
    }
    show(ui.mainCanvas, true);
    show(ui.panelStart, true);
    for (auto* panel :
         {&ui.panelComplete, &ui.panelFail, &ui.panelSettings, &ui.panelBonusLevelPrompt,
          &ui.panelRevive, &ui.panelLockedForNoInternet, &ui.panelMetaItemsComplete})
        show(*panel, false);
    // Only 1 means on, which matches the 1 or 0 the settings toggles write.
    sounds.enableHaptics = stored::read(store(), keys::EnableHaptics) == 1;
    sounds.enableSound = stored::read(store(), keys::EnableSound) == 1;
    show(bonus.bonusControlsContainer, false);
    // These must not survive into the next level: playerHitBoss decides whether a boss bonus is
    // counted, and a pinata level pays earnedBonusTotal as it stands. A leftover 40 would be paid
    // again with no pinata hit.
    bonus.playerHitBoss = false;
    bonus.earnedBonusTotal = 0;
    bonus.earnedBossHitTotal = 0;
    show(ui.miniGameControlsContainer, false);
    show(ui.closeMetaGameButton, false);
    if (CameraRigController* rig = cast.camRig.get()) {
        rig->node().setPosition(cast.defaultCamRigPosition);
        rig->Reset();
    }
}

// Collects the camera stops for the fly-over, then plays it or skips it. Both ways end in
// EndPregameAnimation, which brings back the HUD hidden here and opens the level for the start
// tap. Whether the fly-over was shown before is not checked here, so that decision belongs to the
// caller.
void GameManager::DoPregameAnimation() {
    show(ui.panelHUD, false);
    cast.animationTransforms.clear();
    const LevelController* level = currentLevel.get();
    if (!level || level->endSequenceType != LevelController::EndSequenceType::Default) {
        EndPregameAnimation();
        return;
    }
    // The boss's stops, then the end sequence's; the rig's own camera is always the last,
    // so the fly-over lands where play begins.
    if (const EndSequenceController* sequence = level->endSequence.get()) {
        // Empty stops are left out instead of holding a place, because steps and waypoints are
        // later paired by index.
        if (const BossSequenceController* boss = sequence->bossSequence.get())
            for (const eng::Ref<eng::Node>& stop : boss->cameraAnimationWaypoints)
                if (stop) cast.animationTransforms.push_back(stop);
        for (const eng::Ref<eng::Node>& stop : sequence->cameraAnimationWaypoints)
            if (stop) cast.animationTransforms.push_back(stop);
    }
    if (eng::Node* camera = rigCamera(cast.camRig)) cast.animationTransforms.emplace_back(*camera);
    // Each step needs its own waypoint. With one boss stop, one end sequence stop and the rig's
    // camera there are 3, so 3 steps can play and 4 are skipped.
    if (cast.pregameAnimationSteps.size() > cast.animationTransforms.size()) {
        // The level cannot carry this fly-over: start as if it had been shown.
        WriteToDebugText(
            "pregame fly-over skipped: " + std::to_string(cast.pregameAnimationSteps.size()) +
            " steps need as many camera waypoints, the level has " +
            std::to_string(cast.animationTransforms.size()));
        EndPregameAnimation();
        return;
    }
    PlayPregameAnimation();
}

// Pairs step i with waypoint i and chains the moves into one sequence. Step 0 only gives the
// starting pose, so its delay and duration are not used: 3 steps make 2 moves.
void GameManager::PlayPregameAnimation() {
    const size_t count =
        std::min(cast.pregameAnimationSteps.size(), cast.animationTransforms.size());
    for (size_t i = 0; i < count; ++i)
        cast.pregameAnimationSteps[i].waypoint = cast.animationTransforms[i];
    eng::Node* camera = cast.animationCamera.get();
    const eng::Node* start = count > 0 ? cast.pregameAnimationSteps[0].waypoint.get() : nullptr;
    // This leaves before any camera is switched. An empty step list ends quietly, while a missing
    // animation camera is written to the debug text.
    if (!camera || !start) {
        if (!camera && count > 0) WriteToDebugText("pregame fly-over skipped: no animationCamera");
        EndPregameAnimation();
        return;
    }
    show(cast.animationCamera, true);
    // The rig's camera stays off for the flight and comes back in EndPregameAnimation, so each
    // path from here has to reach that call.
    if (eng::Node* rig = rigCamera(cast.camRig)) rig->setActive(false);
    camera->setPosition(start->position());
    camera->setRotation(start->rotation());
    show(ui.panelStart, false);

    eng::Tweens& tweens = *world().system<eng::Tweens>();
    eng::SequenceBuilder sequence = tweens.sequence();
    for (size_t i = 1; i < count; ++i) {
        const CastAndCamera::AnimationStep& step = cast.pregameAnimationSteps[i];
        const eng::Node* waypoint = step.waypoint.get();
        if (!waypoint) continue;  // gone with its level: nothing to fly to
        // The delay comes before the move and adds to it: a delay of 0.5 and a duration of 2 make
        // the step last 2.5 seconds.
        if (step.delay > 0) sequence.wait(step.delay);
        sequence.then(tweens.move(*camera, waypoint->position(), step.duration).ease(step.ease));
        // The turn runs alongside the move just added, over the same duration but with its own
        // easing.
        if (step.animateRotation)
            sequence.with(tweens.rotate(*camera, waypoint->rotation(), step.duration)
                              .ease(step.rotationEase));
    }
    // The manager is looked up again when the flight ends, so the callback does nothing if it has
    // gone by then.
    eng::CallbackRef<GameManager> self(*this);
    sequence.owner(eng::ObjectRef(this)).thenCall([self] {
        if (GameManager* gm = self.get()) gm->EndPregameAnimation();
    });
}

// The common exit for a fly-over that was played or skipped. It undoes the camera and panel
// changes whether or not they were made, and stores the fly-over as shown in either case.
void GameManager::EndPregameAnimation() {
    if (eng::Node* rig = rigCamera(cast.camRig)) rig->setActive(true);
    show(cast.animationCamera, false);
    show(ui.panelHUD, true);
    show(ui.panelStart, true);
    pregameAnimationComplete = true;
    store().setInt(keys::PregrameAnimationComplete, 1);
    // Taken once the start screen is back, so the length of the fly-over does not count towards
    // the no-touch time.
    ads.noTouchInterstitialTimerStartTime = realClock();
    state = GameState::WaitingForStart;
    ShowCrossPromo();
}

// The container and the publisher's widget are switched together; code that hides one here hides
// the other too.
void GameManager::ShowCrossPromo() {
    show(ui.publisherCrossPromo, true);
    services().publisher().showCrossPromo();
}

// Starts the run. The state moves on to InPlay, so a second tap fails the check and cannot report
// the level start twice.
void GameManager::OnPlayerTappedStart() {
    if (state != GameState::WaitingForStart) return;
    if (dev.enableTestMode) dev.timerStartTime = sceneClock();
    aLevelHasBeenPlayed = true;
    show(ui.panelStart, false);
    show(ui.shopButton, false);
    show(ui.upgradeButtonsContainer, false);
    show(ui.settingsButton, false);
    state = GameState::InPlay;
    if (PlayerController* p = cast.player.get())
        p->SetPlayerState(PlayerController::PlayerState::Run);
    // Counting stays off until OnPlayerStartingEndSequenceRun turns it on and zeroes the count
    // again, as the end bonus multiplies only the hits of the end sequence.
    bonus.enableCountingBonusGemHits = false;
    bonus.bonusGemHitCount = 0;
    levelStartTime = sceneClock();
    show(ui.publisherCrossPromo, false);
    services().publisher().hideCrossPromo();
    if (catalogue.levelProgressBar) catalogue.levelProgressBar->node().setActive(false);
    // Set afresh at each start, which also lifts the hold left by the previous level's end
    // sequence. A level of another type than Default holds mid-level ads back from its first
    // moment.
    if (ads.enableMidLevelAds)
        ads.temporarilyPreventMidLevelAds =
            currentLevel && currentLevel->levelType != LevelType::Default;
    services().publisher().levelStarted(catalogue.currentUserFacingLevelNumber);
}

void GameManager::OnUserTappedSettingsButton() {
    // Only from the start screen: anywhere else it would leave a run or a panel behind.
    if (state != GameState::WaitingForStart) return;
    // Leaving WaitingForStart also blocks the start tap while the settings are open.
    state = GameState::InSettingsUI;
    OpenSettingsPanel();
}

// Changes no state itself; the button handler does that first. The switch images are set on each
// opening because ResetControls may have reloaded the flags since the last one.
void GameManager::OpenSettingsPanel() {
    show(ui.publisherCrossPromo, false);
    services().publisher().hideCrossPromo();
    show(ui.panelSettings, true);
    showSwitch(ui.hapticOnImage, ui.hapticOffImage, sounds.enableHaptics);
    showSwitch(ui.soundOnImage, ui.soundOffImage, sounds.enableSound);
    PlaySound(GameSound::UIOpen);
}

void GameManager::OnUserTappedCloseSettingsButton() {
    show(ui.panelSettings, false);
    PlaySound(GameSound::UIClose);
    // Back to the start screen only from it: a stray close must not end a run.
    if (state != GameState::InSettingsUI) return;
    // Opening the settings hid the widget, so it returns only on a close that leads back to the
    // start screen.
    ShowCrossPromo();
    state = GameState::WaitingForStart;
}

void GameManager::OnUserTappedToggleHaptics() {
    PlaySound(GameSound::UITap);
    sounds.enableHaptics = !sounds.enableHaptics;
    // Stored at once, since ResetControls reads the flag back for the next level and would
    // otherwise undo the change.
    store().setInt(keys::EnableHaptics, sounds.enableHaptics ? 1 : 0);
    showSwitch(ui.hapticOnImage, ui.hapticOffImage, sounds.enableHaptics);
}

void GameManager::OnUserTappedToggleSound() {
    sounds.enableSound = !sounds.enableSound;
    store().setInt(keys::EnableSound, sounds.enableSound ? 1 : 0);
    showSwitch(ui.soundOnImage, ui.soundOffImage, sounds.enableSound);
    // After the switch, so the tap is heard only when sound has just come on.
    PlaySound(GameSound::UITap);
}

void GameManager::OnUserTappedPrivacyButton() {
    PlaySound(GameSound::UITap);
    services().publisher().openPrivacyPolicy();
}

// Raises the flag and the panel only. The game state and the time scale stay as they were, so
// UnlockApp has nothing else to restore.
void GameManager::LockApp() {
    internet.appLockedForNoInternet = true;
    show(ui.panelLockedForNoInternet, true);
}

void GameManager::UnlockApp() {
    internet.appLockedForNoInternet = false;
    show(ui.panelLockedForNoInternet, false);
}

// Appends a line such as "14:05:09 - message" in local time. Without the debug switch or a label
// it does nothing, so callers may report without checking. The text grows until ClearDebugText
// empties it.
void GameManager::WriteToDebugText(const std::string& message) {
    eng::Label* label = dev.debugText.get();
    if (!dev.enableDebugText || !label) return;
    std::time_t now = std::time(nullptr);
    // The stamp needs 9 bytes: 8 characters and the terminator.
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", std::localtime(&now));
    label->text += std::string(stamp) + " - " + message + "\n";
}

void GameManager::ClearDebugText() {
    if (eng::Label* label = dev.debugText.get(); dev.enableDebugText && label) label->text.clear();
}
