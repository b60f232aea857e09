// Loading a level: reset the controls, pick the level, replace the old instance with a
// new one and wait for the start tap.
#include "engine/store/key_value_store.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "platform/services.hpp"

void GameManager::LoadLevel() {
    state = GameState::LoadingLevel;
    mode = GameMode::Main;
    ResetControls();

    if (enableTestMode) {
        if (eng::Label* t = timerText.get()) {
            t->node().setActive(true);
            t->text = "0";
        }
        if (LevelController* level = currentLevel.get())
            level->gameManager = eng::Ref<GameManager>(this);
        if (eng::Label* t = levelText.get()) t->text = "TEST LEVEL";
        state = GameState::WaitingForStart;
    } else {
        // Which level comes next is read from the stored progress; bonus levels and
        // level sets join with the level sequence.
        levelSequenceCounter = store().getInt(keys::LevelSequenceCounter, 1);
        currentUserFacingLevelNumber = levelSequenceCounter;
        currentLevelIndex = store().getInt(keys::LevelIndex, 0);
        currentLevelSetProps = {};

        if (LevelController* old = currentLevel.get()) world().destroy(old->node());
        currentLevel.reset();

        const LevelTrack* track =
            levelTrackIndex >= 0 && levelTrackIndex < static_cast<int>(levelTracks.size())
                ? &levelTracks[static_cast<size_t>(levelTrackIndex)]
                : nullptr;
        if (track && !track->levels.empty()) {
            int count = static_cast<int>(track->levels.size());
            if (currentLevelIndex < 0 || currentLevelIndex >= count) currentLevelIndex = 0;
            if (eng::Node* tpl = track->levels[static_cast<size_t>(currentLevelIndex)].get()) {
                eng::Node& instance = world().instantiate(*tpl);
                if (LevelController* level = instance.get<LevelController>()) {
                    currentLevel = eng::Ref<LevelController>(level);
                    level->InitLevel(*this);
                }
            }
        }
        if (eng::Label* t = levelText.get())
            t->text = "关卡 " + std::to_string(currentUserFacingLevelNumber);
        state = GameState::WaitingForStart;
    }

    if (LevelController* level = currentLevel.get();
        level && level->levelType != LevelType::Default)
        if (eng::Label* t = bonusLevelTitleText.get()) t->node().setActive(true);
    gemCountAtStartOfLevel = currentGemCount;
    world().clock().setTimeScale(defaultTimeScale);
    levelStartTime = sceneClock();
    noTouchInterstitialTimerStartTime = realClock();
    levelSequenceAdvanced = false;
    useSavedPlayerSizeForNextLevel = false;
    if (store().getInt(keys::PregrameAnimationComplete, 0) == 1) ShowCrossPromo();
}
