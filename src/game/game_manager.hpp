#pragma once
// The one component that owns the running game: boot, configuration, cohort, the state
// machine and the per-frame timers. Its state lives in the records below, one per concern;
// every other component reaches sounds, haptics, pools, the wallet and advertising through
// it (or through a record's own lookup). Its methods live in one source file per concern.
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "shop/skin.hpp"
#include "shop/upgrade_button_controller.hpp"

class BoneSegmentController;
struct MiniGameSegment;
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

    // Where the game stands.
    GameState state = GameState::Preloading;
    GameMode mode = GameMode::Main;
    eng::Ref<LevelController> currentLevel;
    bool pregameAnimationComplete = false;
    bool aLevelHasBeenPlayed = false;
    float levelStartTime = 0;  // scene time; the mid-level interstitial counts from it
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

    int frameOrder() const override { return -1000; }  // before every other component
    void onCreate() override;
    void onFirstEnable() override;
    void onFrame() override;

    // ---- boot, state and lookups (game_manager.cpp) ----
    void OnPublisherSdkReadyEvent();
    void OnInternetConnectivityStateChanged(bool connected);
    // The cohort number the ready handler uses, or none when it is not a number.
    std::optional<int> CohortNumber();
    void ApplyCohort(std::optional<int> cohort);
    // Creates the live player from its template, replacing the one there was.
    void InstantiatePlayer();
    const GameplayConfig::CamDistanceForMatchCount* GetCamPositionForMatchCount(
        int matchCount) const;
    const GameplayConfig::PinataScaleProperties* GetPinataPropertiesFromScale(float scale) const;
    const GameplayConfig::PinataColor* GetPinataColorFromIndex(int index) const;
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

    // ---- outcome, routes, end bonus and the panels' buttons (game_manager_outcome.cpp) ----
    void ShowInterstitialBeforeWin(InterstitialBeforeEventType eventType);
    void ResumeAfterInterstitialBeforeWin();
    void OnPlayerDied(PlayerController::PlayerDiedReason reason);
    void PublisherPlayerDiedComplete();
    void OnPlayerWon();
    void PublisherPlayerWonComplete();
    void PublisherPlayerWonCompleteOnSkipRV();
    // One review request for every entry of levelsToRequestStoreReview naming this level.
    void ShowStoreReview();
    // Where the game goes after the "End_Level_Winnings" video, paid or not.
    void RouteAfterWinnings();
    void OnSkinProgressionAnimationComplete(bool showMiniGame);
    // The winnings slider's arrow entered another segment: a ding.
    void OnMinigameSegmentChanged(const MiniGameSegment& segment);
    void ShowBonusLevelPrompt();
    // The routers after the level's panels and after the town.
    void ShowInterstitialAd();
    void ShowPostMetaInterstitialAd();
    void OnPinataHit(int addCount);
    void OnPlayerStartingEndSequenceRun();
    void OnPlayerHitBoss();
    bool AllowEarlySkipOnBossKill();
    // Pays with what the level's end sequence earned (nothing earned: a multiplier of 1).
    void GiveEndSequnceBonusPoints();
    void GiveEndSequnceBonusPoints(const BonusCounting::EndSequenceEarnings& earned);
    void GiveBossBonusPoints();
    void SavePlayerSizeForNextLevel(float height, float width);
    void ShowMetaItemsCompletePanel();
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
    // A track without an end sequence ends at its finish line: a short dance, then the win.
    void FinishLevelAtFinishLine();
    static constexpr float kFinishLineCelebration = 2;

    // ---- the town (game_manager_meta.cpp) ----
    // StartMetaGame after a boss kick, otherwise StartMetaGameAfterLoss; a level without a
    // town goes on to the next level.
    void StartMetaGameOrNextLevel();
    // The level strips down to the boss and the town, the camera looks down on it and the
    // runner jumps in (a moment later) or is put there at once.
    void StartMetaGame(bool includeJump);
    // After a lost level: the runner is made whole again and the boss leaves first.
    void StartMetaGameAfterLoss(bool includeJump);
    // The close button or a death in the town: the visit's time is recorded and the
    // post-town router takes over. Acts once per visit.
    void OnPlayerTappedCloseMetaGame();

    // ---- levels (game_manager_levels.cpp) ----
    void LoadLevel();
    void PopulateNewLevelVariables();
    void PopulateLevelSetProps(int levelNumber);
    bool LevelOkToPlay(const LevelController& level) const;
    void AdvanceSavedLevelProgress(bool incrementSequenceOnly);
    const LevelCatalogue::SpecialLevelTrack* GetSpecialLevelTrack(LevelType type) const;
    bool IsNextLevelBonusLevel() const;
    LevelType GetNextLevelType() const;
    using EnvironmentProperties = GameplayConfig::EnvironmentProperties;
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
    // Plays the fly-over through the waypoints already gathered.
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

    // ---- sounds, haptics and pools, through their records (game_manager_audio.cpp) ----
    void PlaySound(GameSound sound);
    void PlaySoundGlassHitBasedOnScale(float scale);
    void PlaySoundGlassHitRandom();
    void StartSoundZipLine();
    void StopSoundZipLine();
    void DoHaptic(platform::HapticType type, bool force = false);
    static const char* GameSoundName(GameSound sound) { return GameSounds::name(sound); }
    Source* SourceFor(GameSound sound) { return sounds.sourceFor(sound); }
    void InitBoneSegmentPool();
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

    // ---- the shop's hand-over (game_manager_shop.cpp) ----
    // The start screen's shop button: a tap sound, the HUD hidden, the shop open.
    void OnUserPressedShopButton();
    // The shop closed: the level starts counting gems from here, the HUD returns.
    void OnShopClosed();

    // ---- skins and the shop-demo figure (game_manager_skins.cpp) ----
    // Creates the figure the shop shows, turning on its stand, hidden until the shop opens.
    void CreateShopDemoPlayer();
    void EnableShopDemo();
    void DisableShopDemo();
    // The live player, the segment pool and the dropped head put the skin on.
    void OnSkinChanged(const ShopSkin& skin);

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
    // A town kiosk's video: the tap sound and the kiosk's own placement.
    void ShowRvForMetaKiosk(const std::string& placement);
    void OnMetaKioskActive(MetaRvKioskController& kiosk);
    // Clears the active kiosk only when it is this one.
    void OnMetaKioskInactive(MetaRvKioskController& kiosk);
    void RewardVideoLoaded();

    // ---- upgrades (game_manager_upgrades.cpp) ----
    using UpgradeType = UpgradeButtonController::UpgradeType;
    std::vector<eng::Ref<UpgradeButtonController>> upgradeButtons;
    eng::Ref<UpgradeButtonController> currentlyUpgradingButton;  // its video is in flight
    void InitUpgradeButtons();
    void RefreshUpgradeButtons();
    int GetUpgradeLevel(UpgradeType upgradeType) const;
    void OnUpgradeRVPurchaseRequested(UpgradeButtonController& button);
    void OnUpgradeComplete(UpgradeButtonController& button);
    // The answer to an "Upgrade_*" video: the level when it paid, nothing otherwise.
    void OnUpgradeVideoAnswered(const std::string& placement, bool rewardGiven);

    // The outside services (publisher, ads, analytics, ...) attached to the world.
    platform::Services& services() const;
    eng::KeyValueStore& store() const;

  private:
    bool closingMetaGame = false;  // the visit's way out has been taken
    // The bonus level comes next: offer it (true: the prompt is up) or pass over it.
    bool offerOrPassBonusLevel();
    // Shows the interstitial between levels when one is due (true).
    bool showPostLevelInterstitial();
    // The slider stops and the meter's rays rest: the complete screen is left.
    void leaveCompleteScreen();
    float sceneClock() const;
    float realClock() const;
    void show(const eng::Ref<eng::Node>& node, bool visible);
};
