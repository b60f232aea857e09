// Which level comes next and what it is called. A persistent 1-based sequence counter
// numbers the levels the player sees and walks an endless series of level sets, whose
// positions may be bonus levels; separate persistent indices walk the main track and the two
// bonus tracks. A lost level moves nothing, so it is played again under the same number.
#include "engine/gfx/rendering.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "game/stored_values.hpp"
#include "level/environment_mesh_controller.hpp"
#include "platform/services.hpp"
#include "shop/shop_controller.hpp"
#include "ui/ui_level_progression_controller.hpp"

namespace {

using LevelType = GameManager::LevelType;

int sizeOf(const std::vector<eng::Ref<eng::Node>>& levels) {
    return static_cast<int>(levels.size());
}

// Null covers three cases: an index outside the list, an empty reference and a node without a
// LevelController. The skip loops in PopulateNewLevelVariables stop on null, so such an entry is
// kept as the chosen index and not skipped.
const LevelController* levelAt(const std::vector<eng::Ref<eng::Node>>& levels, int index) {
    if (index < 0 || index >= sizeOf(levels)) return nullptr;
    const eng::Node* tpl = levels[static_cast<size_t>(index)].get();
    return tpl ? tpl->get<LevelController>() : nullptr;
}

}  // namespace

// Positions in the content count from 1 and positionIndex from 0, so index 2 matches an entry with
// position 3. The first matching entry wins, and a position without an entry is a main track
// level.
LevelType LevelCatalogue::LevelSet::GetPositionLevelType(int positionIndex,
                                                         const GameManager& owner) {
    // The manager is remembered on the first call only. Later calls read the config through the
    // remembered reference, whatever owner they pass.
    if (!gameManager) gameManager = owner;
    for (const SpecialLevelPosition& special : specialLevels)
        if (special.position == positionIndex + 1)
            return gameManager->config.forceBonusLevelsToGems ? LevelType::GemCollect
                                                              : special.levelType;
    return LevelType::Default;
}

// The length of a set is the marker count of the progress bar, so the bar takes part in choosing
// levels and is not mere decoration. Without a bar the length is 0, which PopulateLevelSetProps
// and GetNextLevelType have to cope with.
int GameManager::LevelSetLength() const {
    const UiLevelProgressionController* bar = catalogue.levelProgressBar.get();
    return bar ? bar->markerCount : 0;
}

const eng::Node* GameManager::GetEndSequencePrefab(LevelController::EndSequenceType type) const {
    const TrackPrefabs::EndSequencePrefab* chosen = nullptr;
    // There is no early exit, so when a type is assigned twice the last assignment wins, unlike
    // the look-ups in this file that return their first match.
    for (const TrackPrefabs::EndSequencePrefab& assignment : track.endSequenceTypePrefabAssignments)
        if (assignment.endSequenceType == type) chosen = &assignment;
    // A missing assignment and an index outside the prefab list both give null, as does an empty
    // prefab reference, so callers must test the result.
    if (!chosen || chosen->prefabIndex < 0 ||
        chosen->prefabIndex >= static_cast<int>(track.endSequencePrefabs.size()))
        return nullptr;
    return track.endSequencePrefabs[static_cast<size_t>(chosen->prefabIndex)].get();
}

namespace {

// The bar shows the set the level belongs to: its played levels, this one, those to come
// and where the bonus levels are.
void renderProgressBar(GameManager& gm) {
    UiLevelProgressionController* bar = gm.catalogue.levelProgressBar.get();
    if (!bar) return;
    const LevelCatalogue::ActiveLevelSetProperties& props = gm.catalogue.currentLevelSetProps;
    const int sets = static_cast<int>(gm.catalogue.levelSets.size());
    // An index outside the list leaves this null, and every marker is then drawn as an ordinary
    // level.
    LevelCatalogue::LevelSet* set =
        props.levelSetIndex >= 0 && props.levelSetIndex < sets
            ? &gm.catalogue.levelSets[static_cast<size_t>(props.levelSetIndex)]
            : nullptr;
    for (int i = 0; i < static_cast<int>(bar->markers.size()); ++i) {
        const auto state = UiLevelProgressionController::markerState(
            i, gm.catalogue.levelSequenceCounter, props.positionIndex);
        bar->RenderMarker(i, state,
                          set ? set->GetPositionLevelType(i, gm) : GameManager::LevelType::Default);
    }
    // Where the next set takes the runner.
    if (eng::Image* icon = bar->environmentIcon.get()) {
        const GameManager::EnvironmentProperties* next = gm.GetNextLevelSetEnvironmentProperties();
        // An empty sprite name replaces the old icon when the next set has no environment
        // properties, so the bar does not keep showing an outdated one.
        icon->sprite = next ? next->icon : std::string();
    }
}

}  // namespace

// Turns the 1-based level number into a 0-based set and position, repeating after all sets. With 5
// levels in each of 3 sets, level 7 gives set 1, position 1, and level 16 wraps to n = 1, which is
// set 0, position 0.
void GameManager::PopulateLevelSetProps(int levelNumber) {
    const int m = LevelSetLength();
    const int l = static_cast<int>(catalogue.levelSets.size());
    int set = 0, position = 0;
    // With no sets or no set length the product is 0, and the test keeps the remainder from
    // dividing by zero.
    const int n = m * l != 0 ? levelNumber % (m * l) : levelNumber;
    // The very last level of the series lands here: level 15 of 15 has remainder 0 and belongs to
    // the last set's last position.
    if (n <= 0) {
        set = l - 1;
        position = m - 1;
    } else if (m != 0) {
        set = n / m;
        position = n % m - 1;
        // The last level of an earlier set divides evenly. Level 10 with sets of 5 first gives set
        // 2, position -1, and is moved back to set 1, position 4.
        if (position == -1) {
            position = m - 1;
            set -= 1;
        }
    }
    catalogue.currentLevelSetProps.levelSetIndex = set;
    catalogue.currentLevelSetProps.positionIndex = position;
    catalogue.currentLevelSetProps.positionLevelType =
        set >= 0 && set < l
            ? catalogue.levelSets[static_cast<size_t>(set)].GetPositionLevelType(position, *this)
            : LevelType::Default;
}

bool GameManager::LevelOkToPlay(const LevelController& level) const {
    using ItemType = LevelController::LevelItem::ItemType;
    // Brick walls are ruled out while the player's size is scaled up or carried over from the
    // level before. LoadLevel clears the carry-over flag only at its end, after the level has been
    // chosen, so the flag affects one choice.
    if ((config.playerSizeChangeMultiplier > 1 || cast.useSavedPlayerSizeForNextLevel) &&
        level.LevelContainsItemType(ItemType::BrickWall))
        return false;
    for (ItemType prevented : catalogue.preventLevelsWithItemTypes)
        if (level.LevelContainsItemType(prevented)) return false;
    return true;
}

const LevelCatalogue::SpecialLevelTrack* GameManager::GetSpecialLevelTrack(LevelType type) const {
    for (const LevelCatalogue::SpecialLevelTrack& track : catalogue.specialLevelTracks)
        if (track.levelType == type) return &track;
    return nullptr;
}

// Works out the next level from the saved values and writes back every correction it makes. The
// order matters: the indices are settled first, then the counter, and the set position and the bar
// are derived from the counter last.
void GameManager::PopulateNewLevelVariables() {
    eng::KeyValueStore& saved = store();
    catalogue.levelSequenceCounter = stored::read(saved, keys::LevelSequenceCounter);
    // The override returns before the wrapping and skipping below, so the player's saved track
    // position is not changed by it. The set properties and the progress bar also stay as they
    // were.
    if (dev.overrideLevel) {
        catalogue.currentLevelLoopIndex = 0;
        catalogue.currentLevelIndex = dev.overrideLevelNumber - 1;
        catalogue.currentUserFacingLevelNumber = dev.overrideLevelNumber;
        catalogue.currentLevelSetIndex = 0;
        return;
    }

    // The main track, wrapping into a new loop past its end.
    catalogue.currentLevelIndex = stored::read(saved, keys::LevelIndex);
    catalogue.currentLevelLoopIndex = stored::read(saved, keys::LevelLoopIndex);
    const std::vector<eng::Ref<eng::Node>>* main =
        catalogue.levelTrackIndex >= 0 &&
                catalogue.levelTrackIndex < static_cast<int>(catalogue.levelTracks.size())
            ? &catalogue.levelTracks[static_cast<size_t>(catalogue.levelTrackIndex)].levels
            : nullptr;
    const int n = main ? sizeOf(*main) : 0;
    // Index and loop are saved together, because the counter repair further down computes a level
    // number from the pair.
    auto startNewLoop = [&] {
        catalogue.currentLevelIndex = 0;
        catalogue.currentLevelLoopIndex = stored::add(catalogue.currentLevelLoopIndex, 1);
        saved.setInt(keys::LevelIndex, 0);
        saved.setInt(keys::LevelLoopIndex, catalogue.currentLevelLoopIndex);
    };
    // Normally AdvanceSavedLevelProgress has wrapped the index already; this catches a saved index
    // beyond the track, such as 20 on a track of 20 levels. The n > 0 test keeps an empty track
    // from adding a loop on every load.
    if (catalogue.currentLevelIndex >= n && n > 0) startNewLoop();

    bool skipped = false;
    // A track with no playable level would be searched for ever: give up after one loop.
    for (int tries = 0; main && n > 0 && tries < n; ++tries) {
        const LevelController* level = levelAt(*main, catalogue.currentLevelIndex);
        if (!level || LevelOkToPlay(*level)) break;
        // Remembered for the counter repair below: a skip raises the index without a level having
        // been won.
        skipped = true;
        if (catalogue.currentLevelIndex + 1 < n) {
            ++catalogue.currentLevelIndex;
            // Saved at once, so that AdvanceSavedLevelProgress, which reads the store and not the
            // catalogue, counts on from the level really played.
            saved.setInt(keys::LevelIndex, catalogue.currentLevelIndex);
        } else {
            startNewLoop();
        }
    }

    // The bonus tracks skip their unplayable levels the same way, without loops.
    catalogue.currentGemCollectionLevelIndex = stored::read(saved, keys::GemCollectLevelIndex);
    catalogue.currentTeamCollectionLevelIndex = stored::read(saved, keys::TeamCollectLevelIndex);
    for (const LevelCatalogue::SpecialLevelTrack& track : catalogue.specialLevelTracks) {
        bool gems = track.levelType == LevelType::GemCollect;
        if (!gems && track.levelType != LevelType::TeamCollect) continue;
        // A reference, so the changes below land directly in the catalogue field for this type of
        // track.
        int& index = gems ? catalogue.currentGemCollectionLevelIndex
                          : catalogue.currentTeamCollectionLevelIndex;
        const char* key = gems ? keys::GemCollectLevelIndex : keys::TeamCollectLevelIndex;
        const int count = sizeOf(track.levels);
        // A saved index can lie outside the track, for example when it holds fewer levels than
        // before. It restarts at 0, and an empty track also ends up at 0.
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
    if (!skipped && catalogue.levelSequenceCounter <= 1 &&
        (catalogue.currentLevelIndex > 0 || catalogue.currentLevelLoopIndex > 0)) {
        // Rebuilds the number from the main track alone: loop 1, index 4 on a track of 20 gives 1
        // * 20 + 4 + 1 = 25. Bonus levels played earlier are not in this sum. After a skip the
        // repair is held back, or a first level passed over on a new install would be numbered 2.
        catalogue.levelSequenceCounter =
            stored::add(stored::add(stored::multiply(catalogue.currentLevelLoopIndex, n),
                                    catalogue.currentLevelIndex),
                        1);
        saved.setInt(keys::LevelSequenceCounter, catalogue.levelSequenceCounter);
    }

    catalogue.currentUserFacingLevelNumber = catalogue.levelSequenceCounter;
    // Must follow the repair above, since set and position depend on the final counter. The bar
    // reads both and is therefore drawn last.
    PopulateLevelSetProps(catalogue.levelSequenceCounter);
    catalogue.currentLevelSetIndex = catalogue.currentLevelSetProps.levelSetIndex;
    renderProgressBar(*this);
}

// Works on the store alone for the indices; the catalogue catches up when
// PopulateNewLevelVariables reads them again. Which index moves depends on the position type of
// the current level, so this has to run before the next level is loaded.
void GameManager::AdvanceSavedLevelProgress(bool incrementSequenceOnly) {
    eng::KeyValueStore& saved = store();
    const int levelIndex = stored::read(saved, keys::LevelIndex);
    const int loopIndex = stored::read(saved, keys::LevelLoopIndex);
    const int counter = stored::read(saved, keys::LevelSequenceCounter);
    const int gemIndex = stored::read(saved, keys::GemCollectLevelIndex);
    const int teamIndex = stored::read(saved, keys::TeamCollectLevelIndex);
    // At its end the counter stays there: numbering must never run backwards.
    saved.setInt(keys::LevelSequenceCounter, stored::add(counter, 1));

    if (incrementSequenceOnly) {
        // The counter has moved on while the set position has not, so IsNextLevelBonusLevel
        // answers false until LoadLevel clears the flag.
        catalogue.levelSequenceAdvanced = true;
    } else {
        switch (catalogue.currentLevelSetProps.positionLevelType) {
            case LevelType::Default: {
                const int n =
                    catalogue.levelTrackIndex >= 0 &&
                            catalogue.levelTrackIndex <
                                static_cast<int>(catalogue.levelTracks.size())
                        ? sizeOf(
                              catalogue.levelTracks[static_cast<size_t>(catalogue.levelTrackIndex)]
                                  .levels)
                        : 0;
                const int nextIndex = stored::add(levelIndex, 1);
                // On a track of 20, index 19 gives nextIndex 20, and 19 < 20 wraps to index 0 of
                // the next loop. From index 18 the next is 19, which stays in the same loop.
                const bool wrap = n - 1 < nextIndex;
                saved.setInt(keys::LevelIndex, wrap ? 0 : nextIndex);
                saved.setInt(keys::LevelLoopIndex, wrap ? stored::add(loopIndex, 1) : loopIndex);
                break;
            }
            case LevelType::GemCollect:
            case LevelType::TeamCollect: {
                const bool gems =
                    catalogue.currentLevelSetProps.positionLevelType == LevelType::GemCollect;
                const LevelCatalogue::SpecialLevelTrack* track =
                    GetSpecialLevelTrack(catalogue.currentLevelSetProps.positionLevelType);
                // Without a track for this type the count is 0, so 0 is saved. Bonus tracks
                // restart without counting loops.
                const int count = track ? sizeOf(track->levels) : 0;
                const int next = stored::add(gems ? gemIndex : teamIndex, 1);
                saved.setInt(gems ? keys::GemCollectLevelIndex : keys::TeamCollectLevelIndex,
                             next < count ? next : 0);
                break;
            }
        }
    }
    // Gems are saved on both paths, together with the progress.
    saved.setInt(keys::GemCount, wallet.currentGemCount);
}

LevelType GameManager::GetNextLevelType() const {
    const int m = LevelSetLength();
    const int set = catalogue.currentLevelSetProps.levelSetIndex;
    // The look-ahead stays inside the current set: at the last position the answer is Default,
    // even if the next set opens with a bonus level. A set length of 0 also ends here.
    if (catalogue.currentLevelSetProps.positionIndex >= m - 1 || set < 0 ||
        set >= static_cast<int>(catalogue.levelSets.size()))
        return LevelType::Default;
    // The look-up may remember the manager on the set record; nothing else changes.
    auto& levelSet =
        const_cast<LevelCatalogue::LevelSet&>(catalogue.levelSets[static_cast<size_t>(set)]);
    return levelSet.GetPositionLevelType(catalogue.currentLevelSetProps.positionIndex + 1, *this);
}

bool GameManager::IsNextLevelBonusLevel() const {
    if (catalogue.levelSequenceAdvanced) return false;
    return catalogue.currentLevelSetProps.positionIndex < LevelSetLength() - 1 &&
           GetNextLevelType() != LevelType::Default;
}

// The pointer refers into config.environments, so it must not be kept across a change to that
// list. An environment without an entry gives null.
const GameplayConfig::EnvironmentProperties* GameManager::GetEnvironmentProperties(
    Environment environment) const {
    for (const GameplayConfig::EnvironmentProperties& e : config.environments)
        if (e.environment == environment) return &e;
    return nullptr;
}

const GameplayConfig::EnvironmentProperties* GameManager::GetCurrentLevelSetEnvironmentProperties()
    const {
    const int set = catalogue.currentLevelSetProps.levelSetIndex;
    if (set < 0 || set >= static_cast<int>(catalogue.levelSets.size())) return nullptr;
    return GetEnvironmentProperties(catalogue.levelSets[static_cast<size_t>(set)].environment);
}

const GameplayConfig::EnvironmentProperties* GameManager::GetNextLevelSetEnvironmentProperties()
    const {
    if (catalogue.levelSets.empty()) return nullptr;
    // After the last set the series starts over, so with 3 sets index 2 leads to 0. With a single
    // set the next one is that same set.
    int next = catalogue.currentLevelSetProps.levelSetIndex + 1;
    if (next < 0 || next >= static_cast<int>(catalogue.levelSets.size())) next = 0;
    return GetEnvironmentProperties(catalogue.levelSets[static_cast<size_t>(next)].environment);
}

void GameManager::ApplyEnvironment(Environment environment) {
    if (const GameplayConfig::EnvironmentProperties* properties =
            GetEnvironmentProperties(environment))
        ApplyEnvironment(*properties);
}

void GameManager::ApplyEnvironment(const GameplayConfig::EnvironmentProperties& properties) {
    LevelController* level = currentLevel.get();
    // The scenery becomes a child of the current level, so without a level no mesh is placed. The
    // skybox below belongs to the world and is still set.
    if (eng::Node* tpl = properties.meshPrefab.get(); tpl && level) {
        eng::Node& scenery = world().instantiate(*tpl, &level->node());
        if (auto* mesh = scenery.get<EnvironmentMeshController>()) {
            // Curves that change the height need room beneath them, so scenery marked for it is
            // lowered by that amount: a change of 3 takes 3 off its y.
            if (level->curveElevationChange > 0 && mesh->dropIfLevelContainsCurves)
                scenery.setPosition(scenery.position() -
                                    eng::Vec3(0, level->curveElevationChange, 0));
            if (config.enableMetaGame)
                if (eng::Node* hidden = mesh->hideIfMeta.get()) hidden->setActive(false);
        }
    }
    // Properties without a skybox leave the present one in place.
    if (properties.skybox)
        if (auto* rendering = world().system<eng::Rendering>())
            rendering->setSkybox(properties.skybox);
}

// Bonus levels are settled first and return, so neither disableEnvironments nor the override of
// the default environment applies to them.
void GameManager::ApplyLevelEnvironment(const LevelController& level) {
    switch (level.levelType) {
        case LevelType::TeamCollect:
            ApplyEnvironment(config.bonusLevelTeamCollectEnvironment);
            return;
        case LevelType::GemCollect:
            ApplyEnvironment(config.bonusLevelGemCollectEnvironment);
            return;
        case LevelType::Default:
            break;
    }
    if (config.disableEnvironments) {
        ApplyEnvironment(config.defaultEnvironment);
        return;
    }
    const GameplayConfig::EnvironmentProperties* current =
        GetCurrentLevelSetEnvironmentProperties();
    // The override replaces the Default environment only; a set with any other environment keeps
    // its own. When the current set has no properties, nothing is applied.
    if (config.enableOverrideDefaultEnvironment && current &&
        current->environment == Environment::Default)
        ApplyEnvironment(config.overrideDefaultEnvironment);
    else if (current)
        ApplyEnvironment(*current);
}

// Replaces the current level with the next one and resets what is counted per level. Saved
// progress must have been advanced before the call, otherwise the same level is loaded again.
void GameManager::LoadLevel() {
    state = GameState::LoadingLevel;
    mode = GameMode::Main;
    ResetControls();

    if (dev.enableTestMode) {
        if (eng::Label* t = ui.timerText.get()) {
            t->node().setActive(true);
            t->text = "0";
        }
        // Test mode uses the level that is already there: nothing is instantiated, no saved index
        // is read, and the pregame fly-over is bypassed.
        if (LevelController* level = currentLevel.get()) level->InitLevel(*this);
        if (eng::Label* t = ui.levelText.get()) t->text = "TEST LEVEL";
        if (catalogue.levelProgressBar) catalogue.levelProgressBar->node().setActive(false);
        state = GameState::WaitingForStart;
    } else {
        PopulateNewLevelVariables();
        if (!config.disableEnvironments && catalogue.levelProgressBar)
            catalogue.levelProgressBar->node().setActive(true);
        // The old level removes its characters while it still exists; then its node is destroyed.
        // The reference is cleared so that a failed choice below leaves no level instead of the
        // old one.
        if (LevelController* old = currentLevel.get()) {
            old->DestroyNpcs();
            world().destroy(old->node());
        }
        currentLevel.reset();

        const std::vector<eng::Ref<eng::Node>>* levels = nullptr;
        int index = 0;
        // Title for bonus levels. Main track levels replace it with their number, although bonus
        // levels use up numbers of the same sequence.
        std::string title = "奖励关卡";
        switch (catalogue.currentLevelSetProps.positionLevelType) {
            case LevelType::TeamCollect:
            case LevelType::GemCollect:
                if (const LevelCatalogue::SpecialLevelTrack* track =
                        GetSpecialLevelTrack(catalogue.currentLevelSetProps.positionLevelType)) {
                    levels = &track->levels;
                    index =
                        catalogue.currentLevelSetProps.positionLevelType == LevelType::GemCollect
                            ? catalogue.currentGemCollectionLevelIndex
                            : catalogue.currentTeamCollectionLevelIndex;
                }
                break;
            case LevelType::Default:
                if (catalogue.levelTrackIndex >= 0 &&
                    catalogue.levelTrackIndex < static_cast<int>(catalogue.levelTracks.size()))
                    levels = &catalogue.levelTracks[static_cast<size_t>(catalogue.levelTrackIndex)]
                                  .levels;
                index = catalogue.currentLevelIndex;
                title = "关卡 " + std::to_string(catalogue.currentUserFacingLevelNumber);
                break;
        }
        // A missing track, a bad index or an empty template leaves currentLevel unset, which is
        // why each later use tests it.
        if (levels && index >= 0 && index < sizeOf(*levels))
            if (eng::Node* tpl = (*levels)[static_cast<size_t>(index)].get()) {
                eng::Node& instance = world().instantiate(*tpl);
                currentLevel = eng::Ref<LevelController>(instance.get<LevelController>());
            }
        if (eng::Label* t = ui.levelText.get()) t->text = title;
        if (LevelController* level = currentLevel.get()) level->InitLevel(*this);
        // The pregame fly-over sets WaitingForStart itself when it ends.
        if (pregameAnimationComplete)
            state = GameState::WaitingForStart;
        else
            DoPregameAnimation();
    }

    if (LevelController* level = currentLevel.get();
        level && level->levelType != LevelType::Default)
        if (eng::Label* t = ui.bonusLevelTitleText.get()) t->node().setActive(true);
    // The shop button calls attention when a skin can be bought with the gems there are.
    if (ShopController* shop = ui.shop.get()) show(ui.alertIcon, shop->ItemsArePurchasable());
    // Taken after the level is set up, as the mark from which this level's gem gain can be
    // measured.
    wallet.gemCountAtStartOfLevel = wallet.currentGemCount;
    RefreshUpgradeButtons();
    world().clock().setTimeScale(config.defaultTimeScale);
    // Two different clocks: the level time follows the scene, the advertising timer real time.
    levelStartTime = sceneClock();
    ads.noTouchInterstitialTimerStartTime = realClock();
    // Both flags describe the step from the previous level and are cleared only now, because
    // choosing the level above still needed the saved size flag.
    catalogue.levelSequenceAdvanced = false;
    cast.useSavedPlayerSizeForNextLevel = false;
    if (stored::read(store(), keys::PregrameAnimationComplete) == 1) ShowCrossPromo();
}
