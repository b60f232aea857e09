#pragma once
// The one component that owns the running game: boot, configuration, cohort, the state
// machine and the per-frame timers. Its state lives in the records below, one per concern;
// every other component reaches sounds, haptics, pools, the wallet and advertising through
// it (or through a record's own lookup). Its methods live in one source file per concern.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.hpp"
#include "game/ads_flow.hpp"
#include "game/bonus_counting.hpp"
#include "game/cast_and_camera.hpp"
#include "game/dev_switches.hpp"
#include "game/effect_pools.hpp"
#include "game/game_manager_types.hpp"
#include "game/game_sounds.hpp"
#include "game/game_ui.hpp"
#include "game/gameplay_config.hpp"
#include "game/internet_lock.hpp"
#include "game/level_catalogue.hpp"
#include "game/track_prefabs.hpp"
#include "game/wallet.hpp"
#include "level/level_controller.hpp"
#include "platform/haptics_service.hpp"
#include "player/player_controller.hpp"

class BoneSegmentController;
namespace platform {
class Services;
}
namespace eng {
class KeyValueStore;
}

class GameManager final : public eng::ComponentBase<GameManager>, public GameManagerTypes {
  public:
    using GameSound = GameSounds::GameSound;
    using Source = GameSounds::Source;
    using CamDistanceForMatchCount = GameplayConfig::CamDistanceForMatchCount;
    using PinataScaleProperties = GameplayConfig::PinataScaleProperties;
    using PinataColor = GameplayConfig::PinataColor;
    using EnvironmentProperties = GameplayConfig::EnvironmentProperties;
    using LevelTrack = LevelCatalogue::LevelTrack;
    using SpecialLevelTrack = LevelCatalogue::SpecialLevelTrack;
    using LevelSet = LevelCatalogue::LevelSet;
    using EndSequencePrefab = TrackPrefabs::EndSequencePrefab;
    using AnimationStep = CastAndCamera::AnimationStep;
    using EndSequenceEarnings = BonusCounting::EndSequenceEarnings;

    // Where the game stands.
    GameState state = GameState::Preloading;
    GameMode mode = GameMode::Main;
    eng::Ref<LevelController> currentLevel;
    bool pregameAnimationComplete = false;
    bool aLevelHasBeenPlayed = false;
    float levelStartTime = 0;      // scene time; the mid-level interstitial counts from it
    bool closingMetaGame = false;  // the visit's way out has been taken
    // A level decides its outcome once per life: a second answer from the publisher must
    // not advance twice.
    eng::Ref<LevelController> outcomeReportedForLevel;
    bool outcomeReportPending = false;

    // What the game owns, one record per concern.
    DevSwitches dev;
    LevelCatalogue catalogue;
    GameplayConfig config;
    AdsFlow ads;
    InternetLock internet;
    Wallet wallet;
    BonusCounting bonus;
    GameSounds sounds;
    EffectPools pools;
    CastAndCamera cast;
    TrackPrefabs track;
    GameUi ui;

    // ---- engine hooks ----
    int frameOrder() const override { return -1000; }  // before every other component
    void onCreate() override;
    void onFirstEnable() override;
    void onFrame() override;

    // ---- boot and state (game_manager.cpp) ----
    void OnPublisherSdkReadyEvent();
    void OnInternetConnectivityStateChanged(bool connected);
    // The cohort number the ready handler uses, or none when it is not a number.
    std::optional<int> CohortNumber();
    void ApplyCohort(std::optional<int> cohort);

    // Creates the live player from playerPrefab, replacing the one there was.
    void InstantiatePlayer();

    // ---- lookups ----
    const CamDistanceForMatchCount* GetCamPositionForMatchCount(int matchCount) const;
    const PinataScaleProperties* GetPinataPropertiesFromScale(float scale) const;
    const PinataColor* GetPinataColorFromIndex(int index) const;
    void OnPlayerBoneSegmentWidthChanged() {}
    void OnPlayerSkeletonHeightChanged();
    // The live player's new size; only the town listens.
    void OnLivePlayerHeightChange(float height);
    void OnLivePlayerWidthChange(float width);

    // ---- wallet (game_manager_wallet.cpp) ----
    void UpdateGemCount(int newCount);
    // Spends from the stored wallet; false (and nothing spent) when it holds too little.
    bool MakeGemPurchase(int purchaseAmount);
    void AddMoreGems(int amountToAdd);
    void OnGemHit(const eng::Vec3& position);

    // ---- outcome (game_manager_outcome.cpp) ----
    void ShowInterstitialBeforeWin(InterstitialBeforeEventType eventType);
    void ResumeAfterInterstitialBeforeWin();
    void OnPlayerDied(PlayerController::PlayerDiedReason reason);
    void PublisherPlayerDiedComplete();
    void OnPlayerWon();
    void PublisherPlayerWonComplete();
    void PublisherPlayerWonCompleteOnSkipRV();
    // Where the game goes after the "End_Level_Winnings" video, paid or not.
    void RouteAfterWinnings();
    void OnSkinProgressionAnimationComplete(bool showMiniGame);
    void ShowBonusLevelPrompt();
    // The routers after the level's panels and after the town.
    void ShowInterstitialAd();
    void ShowPostMetaInterstitialAd();
    // Where a route starts the town: StartMetaGame after a boss kick, otherwise
    // StartMetaGameAfterLoss; a level without a town goes on to the next level.
    void StartMetaGameOrNextLevel();

    // ---- the town (game_manager_meta.cpp) ----
    // The level strips down to the boss and the town, the camera looks down on it and the
    // runner jumps in (1 s later) or is put there at once.
    void StartMetaGame(bool includeJump);
    // After a lost level: the runner is made whole again and the boss leaves first.
    void StartMetaGameAfterLoss(bool includeJump);
    // The close button, a death in the town or a kiosk's keep-size: the visit's time is
    // recorded and the post-town router takes over. Acts once per visit.
    void OnPlayerTappedCloseMetaGame();
    static constexpr float kMetaJumpDelay = 1;
    // The end-sequence hooks and the bonus counting.
    void OnPinataHit(int addCount);
    void OnPlayerStartingEndSequenceRun();
    void OnPlayerHitBoss();
    bool AllowEarlySkipOnBossKill();
    // Pays with what the level's end sequence earned.
    void GiveEndSequnceBonusPoints();
    void GiveEndSequnceBonusPoints(const EndSequenceEarnings& earned);
    void GiveBossBonusPoints();
    void SavePlayerSizeForNextLevel(float height, float width);
    void ShowMetaItemsCompletePanel();
    // The panels' buttons.
    void OnPlayerTappedMultiplyWinningsButton();
    void OnPlayerTappedDoNotMultiplyWinningsButton();
    void OnPlayerTappedCloseMiniGame();
    void OnPlayerTappedSkipLevelButton();
    void OnPlayerTappedDoNotSkipLevelButton();
    void OnPlayerTappedReviveButton();
    void OnPlayerTappedRevivePanel();
    void OnPlayerTappedPlayBonusLevel();
    void OnPlayerTappedDoNotPlayBonusLevel();
    void OnPlayerTappedMetaItemsCompleteOkButton();
    static constexpr float kBonusCountDuration = 1.5f;
    static constexpr float kMultiplyWinningsVideoDelay = 0.25f;
    // A level whose track has no end sequence ends at its finish line: a short dance, then
    // the win.
    void FinishLevelAtFinishLine();
    static constexpr float kFinishLineCelebration = 2;

    // ---- levels (game_manager_levels.cpp) ----
    void LoadLevel();
    void PopulateNewLevelVariables();
    void PopulateLevelSetProps(int levelNumber);
    bool LevelOkToPlay(const LevelController& level) const;
    void AdvanceSavedLevelProgress(bool incrementSequenceOnly);
    const SpecialLevelTrack* GetSpecialLevelTrack(LevelType type) const;
    bool IsNextLevelBonusLevel() const;
    LevelType GetNextLevelType() const;
    const EnvironmentProperties* GetEnvironmentProperties(Environment environment) const;
    const EnvironmentProperties* GetCurrentLevelSetEnvironmentProperties() const;
    const EnvironmentProperties* GetNextLevelSetEnvironmentProperties() const;
    void ApplyEnvironment(Environment environment);
    void ApplyEnvironment(const EnvironmentProperties& properties);
    // The environment rule of a freshly generated level.
    void ApplyLevelEnvironment(const LevelController& level);
    // Positions per level set (the progress bar's markers).
    int LevelSetLength() const;
    // The end-sequence template of the last assignment for that type, or null.
    const eng::Node* GetEndSequencePrefab(LevelController::EndSequenceType type) const;

    // ---- panels (game_manager_panels.cpp) ----
    void ResetControls();
    // The one-time camera fly-over before the first level; skipped (and remembered as
    // done) when the level cannot show it.
    void DoPregameAnimation();
    // Plays the fly-over through the waypoints already in animationTransforms.
    void PlayPregameAnimation();
    // The end (or skip) of the fly-over: the start screen and WaitingForStart.
    void EndPregameAnimation();
    void ShowCrossPromo();
    void OnPlayerTappedStart();
    void OnUserTappedSettingsButton();
    void OpenSettingsPanel();
    void OnUserTappedCloseSettingsButton();
    void OnUserTappedToggleHaptics();
    void OnUserTappedToggleSound();
    void OnUserTappedPrivacyButton();
    void LockApp();
    void UnlockApp();
    void WriteToDebugText(const std::string& message);
    void ClearDebugText();

    // ---- audio, haptics and pools (game_manager_audio.cpp) ----
    void PlaySound(GameSound sound);
    void PlaySoundGlassHitBasedOnScale(float scale);
    void PlaySoundGlassHitRandom();
    void StartSoundZipLine();
    void StopSoundZipLine();
    void DoHaptic(platform::HapticType type, bool force = false);
    void InitBoneSegmentPool();
    // The next pooled segment, shown; its user hides it again when done with it.
    BoneSegmentController* GetNextBoneSegmentFromPool();
    void InitGemParticlePool();
    void InitPowerUpParticlePool();
    void InitDeadHeadParticlePool();
    void InitCollectEffectPool();
    void EnableGemParticlesAtPosition(const eng::Vec3& position);
    void EnablePowerupParticlesAtPosition(const eng::Vec3& position,
                                          PowerUpController::PowerUpType type);
    void EnableDeadHeadParticlesAtPosition(const eng::Vec3& position,
                                           std::shared_ptr<eng::Material> material);
    void EnableCollectEffectAtPosition(const eng::Vec3& position);
    static const char* GameSoundName(GameSound sound) { return GameSounds::name(sound); }
    Source* SourceFor(GameSound sound) { return sounds.sourceFor(sound); }

    // ---- ads (game_manager_ads.cpp) ----
    bool InterstitialAllowedNow();
    void ShowMidLevelInterstitialAd();
    void ShowNoTouchInterstitialAd();
    void InterstitialAdComplete();
    // Shows an interstitial through the ad network, or completes at once without one.
    void ShowInterstitial();
    bool RewardedVideoAvailable();
    // Freezes the game and shows a rewarded video; RewardVideoFinalResponseEvent answers.
    void ShowRewardedVideo(const std::string& placement);
    void RewardVideoFinalResponseEvent(bool rewardGiven);
    static std::string UpdatePlacementNameForKiosk(const std::string& placement);
    void RewardVideoLoaded();

    // The outside services (publisher, ads, analytics, ...) attached to the world.
    platform::Services& services() const;
    eng::KeyValueStore& store() const;

  private:
    // The bonus level comes next: offer it (true: the prompt is up) or pass over it.
    bool offerOrPassBonusLevel();
    // Shows the interstitial between levels when one is due (true).
    bool showPostLevelInterstitial();
    float sceneClock() const;
    float realClock() const;
    void show(const eng::Ref<eng::Node>& node, bool visible);
};
