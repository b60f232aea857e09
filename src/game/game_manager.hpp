#pragma once
// The one component that owns the running game: boot, configuration, cohort, the
// state machine, the per-frame timers, and the hub every other component reaches
// sounds, haptics, pools, the wallet and advertising through. Its methods live in one
// source file per concern (boot and state, levels, panels, ads).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/sound_source.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/material.hpp"
#include "engine/tween/ease.hpp"
#include "game/game_manager_types.hpp"
#include "level/level_controller.hpp"
#include "platform/haptics_service.hpp"
#include "player/player_controller.hpp"
#include "track_items/power_up_particles_controller.hpp"
#include "ui/ui_level_progression_controller.hpp"

class PlayerController;
class BoneSegmentController;
class CameraRigController;
class DroppedHeadController;
class AdsController;
class ShopController;
class UpgradeButtonController;
class UiLevelProgressionController;
class MiniGameController;
class SkinProgressionController;
class AndroidInAppReviewController;
class RvDeclineButtonController;
class MetaBuildableItemController;
class MetaRvKioskController;
namespace platform {
class Services;
}
namespace eng {
class KeyValueStore;
class Label;
class Image;
}  // namespace eng

class GameManager final : public eng::ComponentBase<GameManager>, public GameManagerTypes {
  public:
    enum class GameSound {
        UITap = 0,
        UIOpen = 1,
        UIClose = 2,
        UITick = 3,
        UIActionCompletePositive = 4,
        GemHit = 5,
        MultiplierHit = 6,
        MultiplierGrowUp = 7,
        MultiplierGrowOut = 8,
        MultiplierShrinkDown = 9,
        MultiplierShrinkIn = 10,
        PickupHitPositive = 11,
        PickupHitNegative = 12,
        Bomb = 13,
        BarrierHitRoad = 14,
        BarrierHitBar = 15,
        BarrierHitCut = 16,
        EnterWater = 17,
        ExitWater = 18,
        BotActivate = 19,
        BotHit = 20,
        JumpPadStart = 21,
        JumpPadEnd = 22,
        BossTrampolineJump = 23,
        BossHitWindUp = 24,
        BossHit = 25,
        DiedNoWidth = 26,
        DiedFall = 27,
        ConfettiShot = 28,
        Celebrate = 29,
        BonusAward = 30,
        TeamMemberCollected = 31,
        RandomPunch = 32,
        MiniGameDing = 33,
        GemPurchase = 34,
        Fizzle = 35,
        BrickHit = 36,
        TargetHitDing = 37
    };

    struct CamDistanceForMatchCount {
        int matchCount = 0;
        float camDistance = 0;
        float rotation = 0;
    };
    struct PinataScaleProperties {
        float minScale = 0;
        float maxScale = 0;
        int gemRewardCount = 0;
        int glassHitSoundIndex = 0;
    };
    struct PinataColor {
        eng::Color baseColor;
        eng::Color shadowColor;
    };

    // Level catalogue records.
    struct LevelTrack {
        std::vector<eng::Ref<eng::Node>> levels;  // level templates
    };
    struct SpecialLevelTrack {
        LevelType levelType = LevelType::GemCollect;
        std::vector<eng::Ref<eng::Node>> levels;
    };
    struct SpecialLevelPosition {
        int position = 1;  // 1-based position inside the set
        LevelType levelType = LevelType::Default;
    };
    struct LevelSet {
        Environment environment = Environment::Default;
        std::vector<SpecialLevelPosition> specialLevels;
        eng::Ref<GameManager> gameManager;  // found by name on first use

        LevelType GetPositionLevelType(int positionIndex, const GameManager& owner);
    };
    struct ActiveLevelSetProperties {
        int levelSetIndex = 0;
        int positionIndex = 0;
        LevelType positionLevelType = LevelType::Default;
    };
    struct EnvironmentProperties {
        Environment environment = Environment::Default;
        std::shared_ptr<eng::Material> skybox;
        eng::Ref<eng::Node> meshPrefab;
        std::string icon;
    };
    struct EndSequencePrefab {
        LevelController::EndSequenceType endSequenceType =
            LevelController::EndSequenceType::Default;
        int prefabIndex = 0;
    };
    // One move of the pregame camera fly-over; the waypoint is filled when it plays.
    struct AnimationStep {
        float duration = 1;
        float delay = 0;  // before the move; the first step has none
        eng::Ease ease = eng::Ease::InOutQuad;
        bool animateRotation = false;
        eng::Ease rotationEase = eng::Ease::InOutQuad;
        eng::Ref<eng::Node> waypoint;
    };

    // ---- 1. game-flow state (runtime) ----
    GameState state = GameState::Preloading;
    GameMode mode = GameMode::Main;
    eng::Ref<LevelController> currentLevel;
    bool pregameAnimationComplete = false;
    bool aLevelHasBeenPlayed = false;
    bool levelSequenceAdvanced = false;
    float levelStartTime = 0;
    float noTouchInterstitialTimerStartTime = 0;
    float lastInterstitialAdTime = 0;
    float timeConnectionLost = 0;
    bool noInternetConnectivity = false;
    bool appLockedForNoInternet = false;
    bool watchRVButtonInProgress = false;
    std::string rewardedVideoType = "skip";
    eng::Ref<UpgradeButtonController> currentlyUpgradingButton;
    eng::Ref<MetaBuildableItemController> activeMetaBuilding;
    eng::Ref<MetaRvKioskController> activeMetaKiosk;
    bool useSavedPlayerSizeForNextLevel = false;
    eng::Vec2 savedPlayerSize{0, 0};
    eng::Vec3 defaultCamRigPosition{0};

    // ---- 2. developer switches (editor) ----
    bool enableTestMode = false;
    float timerStartTime = 0;
    bool overrideLevel = false;
    int overrideLevelNumber = 1;
    bool overrideAbTest = false;
    std::string abTestCohortOverrideValue = "0";
    bool enableDebugText = false;
    eng::Ref<eng::Label> debugText;

    // ---- 3. level catalogue and progress ----
    std::vector<LevelTrack> levelTracks;
    int levelTrackIndex = 0;
    std::vector<SpecialLevelTrack> specialLevelTracks;
    std::vector<LevelSet> levelSets;
    int currentLevelSetIndex = 0;
    int levelSequenceCounter = 0;
    int currentLevelIndex = 0;
    int currentLevelLoopIndex = 0;
    int currentUserFacingLevelNumber = 0;
    int currentGemCollectionLevelIndex = 0;
    int currentTeamCollectionLevelIndex = 0;
    ActiveLevelSetProperties currentLevelSetProps;
    eng::Ref<UiLevelProgressionController> levelProgressBar;
    std::vector<LevelController::LevelItem::ItemType> preventLevelsWithItemTypes;
    std::vector<int> levelsToRequestStoreReview;

    // ---- 4. gameplay configuration ----
    float defaultTimeScale = 1;
    float playerSizeChangeMultiplier = 1;
    SkeletonControlMode skeletonControlMode = SkeletonControlMode::HeightAndWidth;
    bool forceAllLevelsToThisSkeletonControlMode = false;
    bool enableStopOnRelease = false;
    bool enableBoosters = false;
    bool enableFasterPlayerRunSpeed = false;
    bool enableShortEndSequences = false;
    bool forceDefaultEndSequencesToPinata = false;
    bool enableMixedEndSequences = false;
    bool usePinataEndSequenceForGemCollectBonusLevels = false;
    bool forceBonusLevelsToGems = false;
    bool enableEarlySkipOnBossKill = false;
    int numBossKillsBeforeEarlySkip = 3;
    int currentNumberOfBossKills = 0;
    bool disableEnvironments = false;
    bool enableOverrideDefaultEnvironment = false;
    Environment overrideDefaultEnvironment = Environment::BlueClouds;
    EnvironmentProperties defaultEnvironment;
    EnvironmentProperties bonusLevelGemCollectEnvironment;
    EnvironmentProperties bonusLevelTeamCollectEnvironment;
    std::vector<EnvironmentProperties> environments;
    bool enableMetaGame = false;
    bool allLevelsPlayMeta = false;
    bool startMetaAfterInterstitial = false;
    std::vector<CamDistanceForMatchCount> camDistances;
    std::vector<PinataScaleProperties> pinataScaleProperties;
    std::vector<PinataColor> pinataColors;
    float bossBonusMultipler = 100;

    // ---- 5. advertising ----
    eng::Ref<AdsController> ads;
    float interstitialAdFrequency = 20;
    bool disableRVCoolDownTimer = false;
    bool enableMidLevelAds = false;
    bool preventMidLevelAdsDuringEndSequence = true;
    bool temporarilyPreventMidLevelAds = false;
    bool currentlyShowingMidLevelAd = false;
    float midLevelAdTimerDuration = 25;
    int preventMidLevelAdsBeforeLevel = 10;
    bool enableNoTouchInterstitial = false;
    float noTouchInterstitialTimer = 7;
    bool currentlyShowingNoTouchAd = false;
    bool enableInterstitialBeforeWin = false;
    bool currentlyShowingInterstitialBeforeWin = false;
    InterstitialBeforeEventType interstitialBeforeEventType = InterstitialBeforeEventType::Won;
    bool currentlyShowingPostMetaAd = false;
    bool closingMetaGame = false;  // the visit's way out has been taken
    eng::Ref<eng::Node> publisherCrossPromo;

    // ---- 6. connectivity ----
    bool enableNoInternetAppLock = false;
    float lockAppAfterDisconnectedDuration = 10;

    // ---- 7. wallet ----
    int currentGemCount = 0;
    int gemCountAtStartOfLevel = 0;
    int preEndSequenceGemCount = 0;
    eng::Ref<eng::Label> gemText;
    eng::Ref<eng::Node> gemContainer;

    // ---- 8. end-of-level bonus counting ----
    bool enableCountingBonusGemHits = false;
    int bonusGemHitCount = 0;
    bool playerHitBoss = false;
    int earnedBonusTotal = 0;
    int earnedBossHitTotal = 0;
    eng::Ref<eng::Node> bonusControlsContainer;
    eng::Ref<eng::Node> bossBonusControlsContainer;
    eng::Ref<eng::Label> standardBonusText;
    eng::Ref<eng::Label> bossBonusText;
    // What the end sequence earned, as the bonus counting reads it.
    struct EndSequenceEarnings {
        float earnedMultiplierValue = 1;
        int teamCollectionGemReward = 0;
        int teamCollectionBossGemReward = 0;
    };
    EndSequenceEarnings endSequenceEarnings;
    // A level pays its end bonus once, and decides its outcome once per life: a repeated
    // call (or a second answer from the publisher) must not pay or advance twice.
    eng::Ref<LevelController> bonusPaidForLevel;
    eng::Ref<LevelController> outcomeReportedForLevel;
    bool outcomeReportPending = false;

    // ---- 9. sound and haptics ----
    bool enableSound = true;
    bool enableHaptics = true;
    float minHapticFrequency = 0.05f;
    float timeToAllowNextHaptic = 0;
    float nextBonusAwardSoundTime = 0;
    float minTimeBetweenBonusAwardSounds = 0.1f;
    float nextBotHitSoundTime = 0;
    float minTimeBetweenBotHitSounds = 0.15f;
    using Source = eng::Ref<eng::SoundSource>;
    Source asUITap, asUIOpen, asUIClose, asUITick, asUIActionCompletePositive, asGemHit,
        asMultiplierHit, asMultiplierGrowUp, asMultiplierGrowOut, asMultiplierShrinkDown,
        asMultiplierShrinkIn, asPickupHitPositive, asPickupHitNegative, asBomb, asBarrierHitRoad,
        asBarrierHitBar, asBarrierHitCut, asEnterWater, asExitWater, asBotActivate, asBotHit,
        asJumpPadStart, asJumpPadEnd, asBossTrampolineJump, asBossHitWindUp, asBossHit,
        asDiedNoWidth, asDiedFall, asConfettiShot, asCelebrate, asBonusAward, asTeamMemberCollected,
        asMiniGameDing, asGemPurchase, asFizzle, asBrickHit, asTargetHitDing;
    std::vector<Source> punches;
    std::vector<Source> glassHits;
    Source asZipLine;

    // ---- 10. effect pools ----
    eng::Ref<eng::Node> boneSegmentPrefab;
    std::vector<eng::Ref<BoneSegmentController>> boneSegmentPool;
    eng::Ref<DroppedHeadController> droppedHead;
    // Which ways a dropped head may fly: their forward axes.
    std::vector<eng::Ref<eng::Node>> droppedHeadDirections;
    // Launch directions (their forward axes) of thrown opponents, enemies and end-sequence
    // barricades.
    std::vector<eng::Ref<eng::Node>> npcThrowDirections;
    int boneSegmentPoolSize = 20;
    int currentBoneSegmentIndex = 0;
    eng::Ref<eng::Node> gemParticlesPrefab;
    std::vector<eng::Ref<eng::Node>> gemParticlePool;
    int gemParticlePoolSize = 20;
    int currentGemParticlePoolIndex = 0;
    eng::Ref<eng::Node> deadHeadParticlesPrefab;
    std::vector<eng::Ref<eng::Node>> deadHeadParticlePool;
    int deadHeadParticlePoolSize = 10;
    int currentDeadHeadParticlePoolIndex = 0;
    eng::Ref<eng::Node> powerupParticlesPrefab;
    std::vector<eng::Ref<PowerUpParticlesController>> powerupParticlePool;
    int powerupParticlePoolSize = 10;
    int currentPowerupParticlePoolIndex = 0;
    eng::Ref<eng::Node> collectEffectPrefab;
    std::vector<eng::Ref<eng::Node>> collectEffectPool;
    int collectEffectPoolSize = 10;
    int currentCollectEffectIndex = 0;

    // ---- 11. characters and camera ----
    eng::Ref<PlayerController> player;
    eng::Ref<eng::Node> playerPrefab;
    eng::Ref<PlayerController> shopDemoPlayer;
    eng::Ref<eng::Node> shopDemoContainer;
    eng::Ref<eng::Node> playerParentTransform;
    float shopDemoPlayerRotationSpeed = 50;
    bool shopDemoActive = false;
    eng::Ref<CameraRigController> camRig;
    eng::Ref<eng::Node> animationCamera;
    std::vector<AnimationStep> pregameAnimationSteps;
    std::vector<eng::Ref<eng::Node>> animationTransforms;
    eng::Ref<eng::Node> trackStartPosition;

    // ---- 12. track templates ----
    std::vector<eng::Ref<eng::Node>> trackSectionPrefabs;  // only element 0 is laid
    eng::Ref<eng::Node> trackCurvePlotter;
    eng::Ref<eng::Node> multiplierPrefab;
    eng::Ref<eng::Node> rotatingPlatformPrefab;
    eng::Ref<eng::Node> roadBarrierPrefab;
    eng::Ref<eng::Node> crossbarBarrierPrefab, crossbarBarrierLeftPrefab,
        crossbarBarrierRightPrefab;
    eng::Ref<eng::Node> rotatingBarFullWidthPrefab, rotationBarHalfWidthCenterPrefab,
        rotationBarHalfWidthOneSidePrefab;
    // Closes a track that has no end sequence.
    eng::Ref<eng::Node> finishLinePrefab;
    eng::Ref<eng::Node> gemPrefab, gemStackPrefab;
    eng::Ref<eng::Node> powerupTallerPrefab, powerupShorterPrefab, powerupWiderPrefab,
        powerupThinnerPrefab;
    std::array<eng::Ref<eng::Node>, 2> boosterPrefabs;  // Shield, Time
    eng::Ref<eng::Node> zipLinePrefab;
    // End-sequence templates and which one each end-sequence type uses.
    std::vector<eng::Ref<eng::Node>> endSequencePrefabs;
    std::vector<EndSequencePrefab> endSequenceTypePrefabAssignments;
    // Enemy figures (EnemyController); nothing places them yet.
    std::vector<eng::Ref<eng::Node>> enemyPrefabs;
    // The town behind the boss: a MetaGameController with its block templates.
    eng::Ref<eng::Node> metaGamePrefab;

    // ---- 13. UI ----
    eng::Ref<eng::Node> mainCanvas, loadingCanvas, spinnerCanvas;
    eng::Ref<eng::Node> panelHUD, panelStart, panelComplete, panelFail, panelBonusLevelPrompt,
        panelRevive, panelLockedForNoInternet, panelMetaItemsComplete, panelSettings;
    float panelBackgroundOpacity = 0.5f;
    float panelBackgroundFadeDuration = 1;
    eng::Ref<eng::Label> levelText, timerText, bonusLevelTitleText;
    eng::Ref<eng::Node> shopButton, settingsButton, alertIcon, upgradeButtonsContainer,
        miniGameControlsContainer, closeMetaGameButton;
    eng::Ref<eng::Node> getWinningsMultipledButton, skipLevelButton, reviveButton;
    eng::Ref<RvDeclineButtonController> declineWinningsMultipliedButton, declineSkipLevelButton,
        declineBonusLevelButton;
    eng::Ref<eng::Image> bonusLevelPromptImage;
    eng::Ref<eng::Node> hapticOnImage, hapticOffImage, soundOnImage, soundOffImage;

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
    // The sound's name ("UITap", ...), which is also the name of its clip; empty for a
    // value outside the table.
    static const char* GameSoundName(GameSound sound);
    // The source that plays a sound (none for RandomPunch, which picks from punches).
    Source* SourceFor(GameSound sound);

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
    // Shows the interstitial between levels when one is due (true) and marks its purpose.
    bool showPostLevelInterstitial(bool afterTown);
    float sceneClock() const;
    float realClock() const;
    void show(const eng::Ref<eng::Node>& node, bool visible);
};
