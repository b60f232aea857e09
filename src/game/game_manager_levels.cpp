// Which level comes next and what it is called. A persistent 1-based sequence counter
// numbers the levels the player sees and walks an endless series of level sets, whose
// positions may be bonus levels; separate persistent indices walk the main track and the two
// bonus tracks. A lost level moves nothing, so it is played again under the same number.
#include "engine/gfx/rendering.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "level/environment_mesh_controller.hpp"
#include "platform/services.hpp"

namespace {

using LevelType = GameManager::LevelType;

int sizeOf(const std::vector<eng::Ref<eng::Node>>& levels) {
    return static_cast<int>(levels.size());
}

// Null stands for an index outside the list, an empty slot and a template without a
// LevelController alike, so callers need just one test.
const LevelController* levelAt(const std::vector<eng::Ref<eng::Node>>& levels, int index) {
    if (index < 0 || index >= sizeOf(levels)) return nullptr;
    const eng::Node* tpl = levels[static_cast<size_t>(index)].get();
    return tpl ? tpl->get<LevelController>() : nullptr;
}

}  // namespace

// Special positions are written 1-based in the data while positionIndex is 0-based: index 4
// matches position 5. The first matching entry decides, and a position without an entry is a
// Default level.
LevelType GameManager::LevelSet::GetPositionLevelType(int positionIndex, const GameManager& owner) {
    // The first caller is remembered on the set, and the forced-gems switch below is read from
    // that remembered manager. This write is why the method cannot be const.
    if (!gameManager) gameManager = owner;
    for (const SpecialLevelPosition& special : specialLevels)
        if (special.position == positionIndex + 1)
            return gameManager->forceBonusLevelsToGems ? LevelType::GemCollect : special.levelType;
    return LevelType::Default;
}

// The length of a level set comes from the progress bar's marker count, so changing the markers
// also moves the bonus positions. Without a bar it is 0, which the callers have to allow for.
int GameManager::LevelSetLength() const {
    const UiLevelProgressionController* bar = levelProgressBar.get();
    return bar ? bar->markerCount : 0;
}

// There is no break in the search, so the last assignment for a type wins over earlier ones. No
// assignment, or an index outside the prefab list, gives null.
const eng::Node* GameManager::GetEndSequencePrefab(LevelController::EndSequenceType type) const {
    const EndSequencePrefab* chosen = nullptr;
    for (const EndSequencePrefab& assignment : endSequenceTypePrefabAssignments)
        if (assignment.endSequenceType == type) chosen = &assignment;
    if (!chosen || chosen->prefabIndex < 0 ||
        chosen->prefabIndex >= static_cast<int>(endSequencePrefabs.size()))
        return nullptr;
    return endSequencePrefabs[static_cast<size_t>(chosen->prefabIndex)].get();
}

// Turns the 1-based level number into a set and a 0-based position, repeating after the last set.
// With 5 positions and 3 sets, level 7 is set 1, position 1; level 15 leaves remainder 0 and is
// set 2, position 4; level 16 is set 0, position 0 again.
void GameManager::PopulateLevelSetProps(int levelNumber) {
    const int m = LevelSetLength();
    const int l = static_cast<int>(levelSets.size());
    int set = 0, position = 0;
    // The zero test avoids a remainder by zero when there is no bar or no level set.
    const int n = m * l != 0 ? levelNumber % (m * l) : levelNumber;
    if (n <= 0) {
        set = l - 1;
        position = m - 1;
    } else if (m != 0) {
        set = n / m;
        position = n % m - 1;
        // The last position of a set divides into the next one and has to be pulled back: level 5
        // of 5 gives set 1, position -1, which becomes set 0, position 4.
        if (position == -1) {
            position = m - 1;
            set -= 1;
        }
    }
    currentLevelSetProps.levelSetIndex = set;
    currentLevelSetProps.positionIndex = position;
    // The set index can be out of range here, for example -1 when there are no sets, so it is
    // checked before use and falls back to Default.
    currentLevelSetProps.positionLevelType =
        set >= 0 && set < l
            ? levelSets[static_cast<size_t>(set)].GetPositionLevelType(position, *this)
            : LevelType::Default;
}

// Brick walls are ruled out when the player's size is scaled up or carried over from the last
// level. The answer depends on useSavedPlayerSizeForNextLevel, so LoadLevel must not clear that
// flag until the level has been chosen.
bool GameManager::LevelOkToPlay(const LevelController& level) const {
    using ItemType = LevelController::LevelItem::ItemType;
    if ((playerSizeChangeMultiplier > 1 || useSavedPlayerSizeForNextLevel) &&
        level.LevelContainsItemType(ItemType::BrickWall))
        return false;
    for (ItemType prevented : preventLevelsWithItemTypes)
        if (level.LevelContainsItemType(prevented)) return false;
    return true;
}

const GameManager::SpecialLevelTrack* GameManager::GetSpecialLevelTrack(LevelType type) const {
    for (const SpecialLevelTrack& track : specialLevelTracks)
        if (track.levelType == type) return &track;
    return nullptr;
}

// Loads saved progress into the members that LoadLevel picks from, and repairs or moves on the
// saved indices where needed. The steps are ordered: track indices first, then the counter, which
// may be rebuilt from them, and last the set position, which is derived from the counter.
void GameManager::PopulateNewLevelVariables() {
    eng::KeyValueStore& saved = store();
    levelSequenceCounter = saved.getInt(keys::LevelSequenceCounter, 1);
    // The override leaves the store and currentLevelSetProps as they are. Override 7 gives track
    // index 6 and the shown number 7.
    if (overrideLevel) {
        currentLevelLoopIndex = 0;
        currentLevelIndex = overrideLevelNumber - 1;
        currentUserFacingLevelNumber = overrideLevelNumber;
        currentLevelSetIndex = 0;
        return;
    }

    // The main track, wrapping into a new loop past its end.
    currentLevelIndex = saved.getInt(keys::LevelIndex, 0);
    currentLevelLoopIndex = saved.getInt(keys::LevelLoopIndex, 0);
    const std::vector<eng::Ref<eng::Node>>* main =
        levelTrackIndex >= 0 && levelTrackIndex < static_cast<int>(levelTracks.size())
            ? &levelTracks[static_cast<size_t>(levelTrackIndex)].levels
            : nullptr;
    const int n = main ? sizeOf(*main) : 0;
    // Members and store change together, because AdvanceSavedLevelProgress later starts from the
    // stored values and not from the members.
    auto startNewLoop = [&] {
        currentLevelIndex = 0;
        ++currentLevelLoopIndex;
        saved.setInt(keys::LevelIndex, 0);
        saved.setInt(keys::LevelLoopIndex, currentLevelLoopIndex);
    };
    // A negative stored index is damage, not progress: start the track again.
    if (currentLevelIndex < 0) currentLevelIndex = 0;
    // Catches a stored index past the end, such as 12 on a track of 10 levels, which becomes index
    // 0 of the next loop. An empty track has nothing to wrap to and is left alone.
    if (currentLevelIndex >= n && n > 0) startNewLoop();

    // Records that the index moved by skipping, which must not be mistaken for old progress below.
    // On a new install whose first level is unplayable, the index becomes 1 while the counter is
    // still 1; without this flag the player would start at level 2.
    bool skipped = false;
    // A track with no playable level would be searched for ever: give up after one loop.
    for (int tries = 0; main && n > 0 && tries < n; ++tries) {
        const LevelController* level = levelAt(*main, currentLevelIndex);
        // An entry without a LevelController also ends the search: it is kept, not skipped.
        if (!level || LevelOkToPlay(*level)) break;
        skipped = true;
        if (currentLevelIndex + 1 < n) {
            ++currentLevelIndex;
            // The skip is stored at once, so a later win advances from the level really played and
            // not from the skipped one.
            saved.setInt(keys::LevelIndex, currentLevelIndex);
        } else {
            startNewLoop();
        }
    }

    // The bonus tracks skip their unplayable levels the same way, without loops.
    currentGemCollectionLevelIndex = saved.getInt(keys::GemCollectLevelIndex, 0);
    currentTeamCollectionLevelIndex = saved.getInt(keys::TeamCollectLevelIndex, 0);
    for (const SpecialLevelTrack& track : specialLevelTracks) {
        bool gems = track.levelType == LevelType::GemCollect;
        if (!gems && track.levelType != LevelType::TeamCollect) continue;
        // A reference, so the repairs and skips below write straight to the matching member.
        int& index = gems ? currentGemCollectionLevelIndex : currentTeamCollectionLevelIndex;
        const char* key = gems ? keys::GemCollectLevelIndex : keys::TeamCollectLevelIndex;
        const int count = sizeOf(track.levels);
        if (index >= count || index < 0) {
            index = 0;
            saved.setInt(key, 0);
        }
        for (int tries = 0; count > 0 && tries < count; ++tries) {
            const LevelController* level = levelAt(track.levels, index);
            if (!level || LevelOkToPlay(*level)) break;
            index = index + 1 < count ? index + 1 : 0;
            saved.setInt(key, index);
        }
    }

    // An install that kept its track position but lost its counter numbers it again.
    if (!skipped && levelSequenceCounter <= 1 &&
        (currentLevelIndex > 0 || currentLevelLoopIndex > 0)) {
        // With 10 levels on the track, loop 2 and index 3 give 2 * 10 + 3 + 1 = 24. The sum covers
        // main-track levels only; bonus levels played earlier are not in it.
        levelSequenceCounter = currentLevelLoopIndex * n + currentLevelIndex + 1;
        saved.setInt(keys::LevelSequenceCounter, levelSequenceCounter);
    }

    currentUserFacingLevelNumber = levelSequenceCounter;
    PopulateLevelSetProps(levelSequenceCounter);
    currentLevelSetIndex = currentLevelSetProps.levelSetIndex;
    // The progress bar draws its markers from these once it is a widget of its own.
}

// Moves the stored progress past the level just played, while the members keep describing that
// level until the next PopulateNewLevelVariables. bonusLevelIsNext relies on that gap between the
// stored counter and levelSequenceCounter. With incrementSequenceOnly the counter alone moves, to
// pass over a bonus position that is not played: a win on level 4 stores 5, and passing a bonus at
// 5 stores 6.
void GameManager::AdvanceSavedLevelProgress(bool incrementSequenceOnly) {
    eng::KeyValueStore& saved = store();
    const int levelIndex = saved.getInt(keys::LevelIndex, 0);
    const int loopIndex = saved.getInt(keys::LevelLoopIndex, 0);
    const int counter = saved.getInt(keys::LevelSequenceCounter, 1);
    const int gemIndex = saved.getInt(keys::GemCollectLevelIndex, 0);
    const int teamIndex = saved.getInt(keys::TeamCollectLevelIndex, 0);
    saved.setInt(keys::LevelSequenceCounter, counter + 1);

    if (incrementSequenceOnly) {
        // Makes IsNextLevelBonusLevel answer false until the next load, so the bonus just passed
        // is not offered or passed again.
        levelSequenceAdvanced = true;
    } else {
        switch (currentLevelSetProps.positionLevelType) {
            case LevelType::Default: {
                const int n =
                    levelTrackIndex >= 0 && levelTrackIndex < static_cast<int>(levelTracks.size())
                        ? sizeOf(levelTracks[static_cast<size_t>(levelTrackIndex)].levels)
                        : 0;
                // On a track of 10 levels, index 8 moves to 9 and index 9 wraps to 0 with the loop
                // raised by one. A missing or empty track counts as 0 levels and wraps as well.
                const bool wrap = n - 1 < levelIndex + 1;
                saved.setInt(keys::LevelIndex, wrap ? 0 : levelIndex + 1);
                saved.setInt(keys::LevelLoopIndex, wrap ? loopIndex + 1 : loopIndex);
                break;
            }
            case LevelType::GemCollect:
            case LevelType::TeamCollect: {
                const bool gems = currentLevelSetProps.positionLevelType == LevelType::GemCollect;
                const SpecialLevelTrack* track =
                    GetSpecialLevelTrack(currentLevelSetProps.positionLevelType);
                const int count = track ? sizeOf(track->levels) : 0;
                // Only the track that was played moves. The index after the last level, or any
                // index when the track is missing, is stored as 0.
                const int next = (gems ? gemIndex : teamIndex) + 1;
                saved.setInt(gems ? keys::GemCollectLevelIndex : keys::TeamCollectLevelIndex,
                             next < count ? next : 0);
                break;
            }
        }
    }
    saved.setInt(keys::GemCount, currentGemCount);
}

// Looks one position ahead of the loaded level, within its own set. With 5 positions, index 3 asks
// about index 4, while index 4 returns Default without looking into the next set.
LevelType GameManager::GetNextLevelType() const {
    const int m = LevelSetLength();
    const int set = currentLevelSetProps.levelSetIndex;
    if (currentLevelSetProps.positionIndex >= m - 1 || set < 0 ||
        set >= static_cast<int>(levelSets.size()))
        return LevelType::Default;
    // The look-up may remember the manager on the set record; nothing else changes.
    auto& levelSet = const_cast<LevelSet&>(levelSets[static_cast<size_t>(set)]);
    return levelSet.GetPositionLevelType(currentLevelSetProps.positionIndex + 1, *this);
}

bool GameManager::IsNextLevelBonusLevel() const {
    if (levelSequenceAdvanced) return false;
    return currentLevelSetProps.positionIndex < LevelSetLength() - 1 &&
           GetNextLevelType() != LevelType::Default;
}

const GameManager::EnvironmentProperties* GameManager::GetEnvironmentProperties(
    Environment environment) const {
    for (const EnvironmentProperties& e : environments)
        if (e.environment == environment) return &e;
    return nullptr;
}

const GameManager::EnvironmentProperties* GameManager::GetCurrentLevelSetEnvironmentProperties()
    const {
    const int set = currentLevelSetProps.levelSetIndex;
    if (set < 0 || set >= static_cast<int>(levelSets.size())) return nullptr;
    return GetEnvironmentProperties(levelSets[static_cast<size_t>(set)].environment);
}

// After the last set comes the first again: with 3 sets, set 2 is followed by set 0. An index
// below the list also leads to set 0.
const GameManager::EnvironmentProperties* GameManager::GetNextLevelSetEnvironmentProperties()
    const {
    if (levelSets.empty()) return nullptr;
    int next = currentLevelSetProps.levelSetIndex + 1;
    if (next < 0 || next >= static_cast<int>(levelSets.size())) next = 0;
    return GetEnvironmentProperties(levelSets[static_cast<size_t>(next)].environment);
}

// An environment without a record changes nothing, so the scenery and skybox stay as they were.
void GameManager::ApplyEnvironment(Environment environment) {
    if (const EnvironmentProperties* properties = GetEnvironmentProperties(environment))
        ApplyEnvironment(*properties);
}

// The scenery is created under the current level's node and is left out when there is no level,
// but the skybox is set either way. Nothing here removes earlier scenery, so a second call for the
// same level adds a second copy.
void GameManager::ApplyEnvironment(const EnvironmentProperties& properties) {
    LevelController* level = currentLevel.get();
    if (eng::Node* tpl = properties.meshPrefab.get(); tpl && level) {
        eng::Node& scenery = world().instantiate(*tpl, &level->node());
        if (auto* mesh = scenery.get<EnvironmentMeshController>()) {
            // Scenery marked for it is lowered by the level's climb: a curveElevationChange of 3
            // takes 3 off its height. Zero or negative changes leave it in place.
            if (level->curveElevationChange > 0 && mesh->dropIfLevelContainsCurves)
                scenery.setPosition(scenery.position() -
                                    eng::Vec3(0, level->curveElevationChange, 0));
            if (enableMetaGame)
                if (eng::Node* hidden = mesh->hideIfMeta.get()) hidden->setActive(false);
        }
    }
    if (properties.skybox)
        if (auto* rendering = world().system<eng::Rendering>())
            rendering->setSkybox(properties.skybox);
}

// Bonus levels are settled first, by the level's own type, so neither disableEnvironments nor the
// default override affects them.
void GameManager::ApplyLevelEnvironment(const LevelController& level) {
    switch (level.levelType) {
        case LevelType::TeamCollect:
            ApplyEnvironment(bonusLevelTeamCollectEnvironment);
            return;
        case LevelType::GemCollect:
            ApplyEnvironment(bonusLevelGemCollectEnvironment);
            return;
        case LevelType::Default:
            break;
    }
    if (disableEnvironments) {
        ApplyEnvironment(defaultEnvironment);
        return;
    }
    const EnvironmentProperties* current = GetCurrentLevelSetEnvironmentProperties();
    // The override replaces only a set whose own environment is Default; other sets keep theirs.
    // With no valid set, nothing is applied.
    if (enableOverrideDefaultEnvironment && current && current->environment == Environment::Default)
        ApplyEnvironment(overrideDefaultEnvironment);
    else if (current)
        ApplyEnvironment(*current);
}

// Replaces the current level with the next one, or sets up the level already in the scene in test
// mode. Progress is read first because it decides the track and index, and the per-level flags are
// cleared last because that choice depends on them. Leaving the town also ends here, as mode
// returns to Main.
void GameManager::LoadLevel() {
    state = GameState::LoadingLevel;
    mode = GameMode::Main;
    ResetControls();

    if (enableTestMode) {
        if (eng::Label* t = timerText.get()) {
            t->node().setActive(true);
            t->text = "0";
        }
        if (LevelController* level = currentLevel.get()) level->InitLevel(*this);
        if (eng::Label* t = levelText.get()) t->text = "TEST LEVEL";
        if (levelProgressBar) levelProgressBar->node().setActive(false);
        state = GameState::WaitingForStart;
    } else {
        PopulateNewLevelVariables();
        if (!disableEnvironments && levelProgressBar) levelProgressBar->node().setActive(true);
        if (LevelController* old = currentLevel.get()) {
            old->DestroyNpcs();
            world().destroy(old->node());
        }
        // If no template is found below, the level stays null and the later steps that need one
        // are passed over.
        currentLevel.reset();

        const std::vector<eng::Ref<eng::Node>>* levels = nullptr;
        int index = 0;
        std::string title = "奖励关卡";
        switch (currentLevelSetProps.positionLevelType) {
            case LevelType::TeamCollect:
            case LevelType::GemCollect:
                if (const SpecialLevelTrack* track =
                        GetSpecialLevelTrack(currentLevelSetProps.positionLevelType)) {
                    levels = &track->levels;
                    index = currentLevelSetProps.positionLevelType == LevelType::GemCollect
                                ? currentGemCollectionLevelIndex
                                : currentTeamCollectionLevelIndex;
                }
                break;
            case LevelType::Default:
                if (levelTrackIndex >= 0 && levelTrackIndex < static_cast<int>(levelTracks.size()))
                    levels = &levelTracks[static_cast<size_t>(levelTrackIndex)].levels;
                index = currentLevelIndex;
                title = "关卡 " + std::to_string(currentUserFacingLevelNumber);
                break;
        }
        // A missing track, an index out of range or an empty slot each end with no level loaded.
        if (levels && index >= 0 && index < sizeOf(*levels))
            if (eng::Node* tpl = (*levels)[static_cast<size_t>(index)].get()) {
                eng::Node& instance = world().instantiate(*tpl);
                currentLevel = eng::Ref<LevelController>(instance.get<LevelController>());
            }
        if (eng::Label* t = levelText.get()) t->text = title;
        if (LevelController* level = currentLevel.get()) level->InitLevel(*this);
        // The pregame fly-over sets WaitingForStart itself when it ends.
        if (pregameAnimationComplete)
            state = GameState::WaitingForStart;
        else
            DoPregameAnimation();
    }

    if (LevelController* level = currentLevel.get();
        level && level->levelType != LevelType::Default)
        if (eng::Label* t = bonusLevelTitleText.get()) t->node().setActive(true);
    gemCountAtStartOfLevel = currentGemCount;
    // The interstitial routes set the time scale to 0 before showing an ad, so a new level sets it
    // back to normal.
    world().clock().setTimeScale(defaultTimeScale);
    // The two start times come from different clocks; each has to be compared with the clock it
    // was taken from.
    levelStartTime = sceneClock();
    noTouchInterstitialTimerStartTime = realClock();
    levelSequenceAdvanced = false;
    // Cleared only now: LevelOkToPlay needed it while the level was being chosen, and it holds for
    // one level.
    useSavedPlayerSizeForNextLevel = false;
    if (store().getInt(keys::PregrameAnimationComplete, 0) == 1) ShowCrossPromo();
}
