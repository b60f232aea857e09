#pragma once
// The one component behind every character: the live player, the shop's running figure,
// team-mates and opponents, and the meta-game walkers and kiosk figure. They all come from
// the same character template and differ only in the mode given to InitPlayer. This file
// holds the shared enumerations, the fields, the set-up per mode and the state machine;
// steering, size changes, contacts, death and fights join it later.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tweens.hpp"
#include "player/skeleton_controller.hpp"
#include "shop/skin.hpp"

class EndSequenceMatch;
class GameManager;
class WaypointController;
class JumpPadController;
class HeadMountedSkinController;
class ZipLineController;
class BoosterController;
class PoolController;
class MetaBuildableItemController;
class MetaRvKioskController;
class MetaWalkerWaypointController;
class MultiplierTriggerController;
class PowerUpController;
class RoadBarrierController;
class BarricadeTriggerController;

class PlayerController final : public eng::ComponentBase<PlayerController>, public SkeletonHost {
  public:
    enum class PlayerMode {
        LivePlayer = 0,
        NPC = 1,
        shopDemo = 2,
        Collectible = 3,
        CollectibleMatch = 4,
        MetaWalker = 5,
        MetaKiosk = 6,
    };

    enum class PlayerState {
        Idle = 0,
        Run = 1,
        Sprint = 2,
        Walk = 3,
        Jump = 4,
        Slide = 5,
        Dance = 6,
        Sad = 7,
        Died = 8,
        FinalJumpToEnd = 9,
        EndRun = 10,
        EndFall = 11,
        BossJump = 12,
        BossHit = 13,
        BonusLevelComplete = 14,
        WaitingToFight = 15,
        Fighting = 16,
        SlidingOnIncline = 17,
        PinataLevelComplete = 18,
        PinataLevelCompleteEarly = 19,
        JumpingToZipLine = 20,
        OnZipLine = 21,
        JumpingOffZipLine = 22,
        JumpingOverBrickWall = 23,
        HittingBrickWall = 24,
    };

    enum class CollectibleState {
        Default = 0,
        Following = 1,
        MovingToMatch = 2,
        WaitingToFight = 3,
        Fighting = 4,
        Complete = 5,
        MovingToWaypoint = 6,
    };

    enum class PlayerDiedReason {
        NotSet = 0,
        MinimumHeightReached = 1,
        MinimumWidthReached = 2,
        FellOffEndSequence = 3,
    };

    // How far a falling character drops, and how long it takes.
    static constexpr float kEndFallDrop = 30;
    static constexpr float kEndFallSeconds = 2;
    // Seconds after climbing out of a pool before the runner is back at run speed.
    static constexpr float kWaterExitSpeedUpDelay = 0.75f;
    // Just after the climb out of the water (0.5 s up, 0.25 s down) has landed.
    static constexpr float kWaterExitClimbSeconds = 0.8f;

    PlayerMode playerMode = PlayerMode::LivePlayer;
    PlayerState playerState = PlayerState::Idle;
    PlayerDiedReason playerDiedReason = PlayerDiedReason::NotSet;
    CollectibleState collectibleState = CollectibleState::Default;
    eng::Ref<eng::Node> yRotation;
    eng::Ref<eng::Node> zRotation;
    eng::Ref<eng::Node> mainColliderContainer;
    eng::Ref<eng::Node> mainCollider;
    eng::Ref<eng::Node> utilTransform;
    eng::Ref<eng::Node> slideParticles;
    eng::Ref<PlayerController> playerToFollow;
    eng::Ref<eng::Node> positionToFollow;
    std::vector<eng::Ref<PlayerController>> followingNPCs;
    std::vector<eng::Ref<eng::Node>> followingPositions;
    bool isFollowing = false;
    // The arena match this character fights in or walks to; it ends with its arena.
    std::weak_ptr<EndSequenceMatch> match;
    int waypointIndex = 0;
    eng::Ref<WaypointController> currentWaypoint;
    std::array<eng::Ref<eng::Node>, 3> upgradeFx;  // speed, taller, wider
    eng::TweenHandle speedUpgradeFxTween, heightUpgradeFxTween, widthUpgradeFxTween;
    float currentHeight = 0;
    float currentWidth = 0.15f;
    float defaultWidth = 0.15f;
    float defaultWidthForHeightOnlyMode = 0.3f;
    float heightChangeDuration = 0.25f;
    eng::Ease heightChangeEase = eng::Ease::InOutQuad;
    float widthChangeDuration = 0.25f;
    eng::Ease widthChangeEase = eng::Ease::InOutQuad;
    float brokenTorsoDropDuration = 0.25f;
    eng::Ease brokenTorsoDropEase = eng::Ease::InQuad;
    bool heightChangedDueToBrokenTorso = false;
    float endRunChangeDuration = 0.1f;
    eng::Ease endRunChangeEase = eng::Ease::Linear;
    eng::TweenHandle heightChangeTween, widthChangeTween;
    float walkSpeed = 2;
    float runSpeed = 4;
    float sprintSpeed = 7;
    float waterSpeed = 5;
    float slidingOnInclineSpeed = 9;
    float currentSpeed = 0;
    float speedChangeDuration = 0.5f;
    eng::TweenHandle speedChangeTween;
    eng::Ref<SkeletonController> skeleton;
    eng::Ref<GameManager> gameManager;
    float xMovementLerp = 0.1f;
    float yRotationLerp = 0.1f;
    float yRotationClamp = 15;
    float minHeight = -0.25f;
    float maxHeight = 10;
    float minWidth = 0;
    float minWidthPadded = 0.01f;
    float maxWidth = 1;
    float maxXZColliderScale = 1.7f;
    float maxYColliderScale = 6.2f;
    float multiStepHitHeightDamage = 0.25f;
    float multiStepHitWidthDamage = 0.05f;
    eng::Color defaultBaseColor{}, defaultShadowColor{};
    eng::Color damageBaseColor{}, damageShadowColor{};
    eng::Color powerupBaseColor{}, powerupShadowColor{};
    float bombWidthDamage = 0.15f;
    float bombHeightDamage = 2;
    float powerUpHitHeightChangeValue = 5;
    float powerUpHitWidthChangeValue = 2.5f;
    float speedUpgradePerLevel = 0.02f;
    float currentSpeedUpgrade = 0;
    float heightUpgradePerLevel = 0.02f;
    float currentHeightUpgrade = 0;
    float widthUpgradePerLevel = 0.005f;
    float currentWidthUpgrade = 0;
    float allowedDistanceFromCenter = 2.5f;
    float touchStartPosX = 0;
    bool initialized = false;
    bool isDead = false;
    eng::Vec3 touchStartPosMeta{0};
    float minTouchDragDistanceMeta = 0.5f;
    bool boosterShieldEnabled = false;
    bool boosterTimeEnabled = false;
    float timeBoosterTimeScale = 0.4f;
    std::vector<eng::Color> shieldBoosterColors, shieldBoosterShadowColors;
    int currentShieldBoosterColorIndex = 0;
    float shieldBoosterColorCycleDuration = 0.2f;
    eng::Ease shieldBoosterColorCycleEase = eng::Ease::InOutQuad;
    eng::Ref<eng::Node> transformToFollowInJump;
    eng::Ref<JumpPadController> currentJumpPad;
    eng::Ref<eng::Node> headTransform;
    eng::Ref<HeadMountedSkinController> currentHeadMountedSkin;
    float headSkinScale = 1.5f;
    bool inWater = false;
    bool isReviving = false;
    // The body and head skins worn; none before the first of each kind.
    std::optional<ShopSkin> currentBodySkin, currentWearableSkin;
    eng::Ref<eng::Node> currentSlopeTransform;
    bool disableGroundRaycasting = false;
    bool playerHasReachedCheckerboard = false;
    eng::Ref<ZipLineController> activeZipLine;
    uint32_t metaBarrierLayerMask = 0;
    float metaForwardRaycastDistance = 0.5f;
    float metaSideRaycastDistance = 0.5f;
    float metaCounterHeightUnit = 0.15f;
    float metaCounterWidthUnit = 0.01f;
    eng::Ref<eng::Node> metaCounterContainer;
    eng::Ref<eng::TextLabel> metaCounterText;
    int metaSizeUnitsCount = 0;
    float metaWaitDurationBeforeThrowingResources = 0;
    float metaResourceThrowFrequency = 0.1f;
    int metaResourceThrowUnitCount = 1;
    float metaBuildingTriggerEnterTime = 0;
    float metaBuilingTriggerThrowStartTime = 0;
    eng::Ref<MetaBuildableItemController> metaActiveBuilding;
    int metaBuildingRequiredResourceCountToComplete = 0;
    eng::Ref<MetaRvKioskController> metaActiveKiosk;
    eng::Ref<MetaWalkerWaypointController> nextMetaWaypoint;
    float metaDistanceToCompleteWaypoint = 0.15f;
    float metaWaypointDirectionLerp = 0.1f;
    bool metaWalkerCaptured = false;
    bool metaButtonMouseDownComplete = false;

    void onCreate() override;

    // One-time set-up; false (with a logged reason) when the character cannot be built,
    // e.g. without a manager or with an incomplete template.
    bool InitPlayer(GameManager* gameManager, PlayerMode playerMode);
    void SetPlayerState(PlayerState newState);
    void ResetForNewLevel();
    void ResetPlayerToDefaultSize();
    // The bonuses of the bought upgrades: each level past the first adds one step.
    void GetUpgrades();
    void CleanupForDestroy();
    void ChangeSpeed(float newSpeed);

    // ---- size (player_size.cpp) ----
    void ChangeHeight(float newHeight);
    void ChangeWidth(float newWidth);
    // Straight onto the skeleton: no clamp, flash, tween, report or death check.
    void SetWidthHeight(float width, float height);
    float GetNormalizedHealthLevel() const;
    float GetPlayerRealHeight() const;
    int GetMetaSizeUnitCount();
    void UpdateMetaCounter();
    // 0 speed, 1 taller, 2 wider (the upgrade button's type); other values do nothing.
    void ShowUpgradeFx(int upgradeType);
    void OnBrokenTorsoComplete();

    // ---- contacts (player_contacts.cpp) ----
    void onTriggerEnter(eng::Collider& other) override;
    // The leader collects this team-mate into `followingPosition`.
    void CollectNPC(PlayerController& leader, eng::Node* followingPosition);

    // ---- barriers and damage (player_contacts.cpp, player_damage.cpp) ----
    // One hit of a staircase step, bot, road barrier or bar: height goes first, width only
    // once no height is left. The shield turns the live player's hits into a fizzle.
    void OnEndSequenceMultiStepHit();
    // A bomb takes height and width at once.
    void DoBombHitDamage();
    void OnRoadBarrierHit(RoadBarrierController& barrier);
    // A bar low enough to pass through the chest cuts its thickness out of the torso; a
    // higher one only hits. Shielded, the bar breaks instead.
    void OnBarricadeHit(BarricadeTriggerController& bar);
    // How far below the chest a bar's bottom edge must be to cut the torso.
    static constexpr float kTorsoCutDepth = 0.5f;
    static constexpr float kCutPieceLifetime = 5;
    static constexpr float kTownCloseAfterDeath = 2;

    // ---- the arena (player_fights.cpp) ----
    // Leaves the current match and walks to the new one's stand point; the runner becomes
    // a team member for the rest of the level, and the camera frames the arena.
    void AssignPlayerToMatch(EndSequenceMatch& newMatch);
    void RemoveFromMatch(EndSequenceMatch& removedMatch);
    void AssignNpcToMatch(EndSequenceMatch& newMatch);
    // On the stand point: settles there, facing the opponent, and reports ready.
    void PrepareToFight();
    void StartFighting();
    void OnPlayerWonFight();
    void GotoWaypoint(WaypointController& waypoint);
    void StopWaypoints();
    // How close to its stand point a walking member settles there.
    static constexpr float kFightPositionReach = 0.25f;
    static constexpr float kSettleSeconds = 0.15f;

    // ---- death (player_death.cpp) ----
    void OnPlayerDied(PlayerDiedReason reason);
    // Back into the same level: the figure shows, the width is restored and it runs again.
    void Revive();
    // The live player, fresh for the town after a lost level.
    void ReviveForMeta();
    void OnFollowingNpcDied(PlayerController* deadNpc);

    // ---- the town (player_town.cpp) ----
    // The live player into the town: a flip over a pivot halfway to the target, or
    // straight there without the jump.
    void DoMetaGameStartJump(bool doJump, const eng::Vec3& jumpTarget);
    void MetaGameStartJumpComplete(bool includeJump, const eng::Vec3& jumpTarget);
    void OnPlayerEnteredBuildableTrigger(MetaBuildableItemController& building);
    void OnPlayerExitedBuildableTrigger();
    // One throw of at most the building's units per throw: size units from the height
    // first and then from the width above the default, or gems.
    void ThrowResourceToBuilding();
    void onTriggerExit(eng::Collider& other) override;
    static constexpr float kMetaJumpSeconds = 1.5f;
    // ---- kiosks (player_kiosk.cpp) ----
    void OnPlayerEnteredKioskTrigger(MetaRvKioskController& kiosk);
    void OnPlayerExitedKioskTrigger();
    // The kiosk's figure shows the offer: a boost kiosk's grows by it in the shop's first
    // skin and stands idle; the keep-size one looks like the live player and runs on the spot.
    void ConfigureForKiosk(const MetaRvKioskController& kiosk);
    void SetSizeToZeroForKiosk();

    // ---- the town's walkers (player_town_walkers.cpp) ----
    // A walker of that many size units wearing `skin`, on its way to `initialWayPoint`.
    void ConfigureMetaWalker(int heightUnitCount, int widthUnitCount, const ShopSkin& skin,
                             MetaWalkerWaypointController* initialWayPoint);
    void OnMetaWalkerCaptured() { metaWalkerCaptured = true; }
    // The live player takes in a walker it ran into, growing by the walker's size; the
    // walker vanishes and is destroyed a moment later. Only once per walker.
    void AbsorbMetaWalker(PlayerController& walker);
    static constexpr float kAbsorbedWalkerLifetime = 1;
    // The head's look: the dead head's debris and the town's thrown pieces wear it.
    std::shared_ptr<eng::Material> headMaterial() const;

    // ---- boosters (player_boosters.cpp) ----
    // The booster whose effect runs: one that ends while a newer one of its kind runs ends
    // nothing, and repeated ends do nothing more.
    eng::Ref<BoosterController> shieldBoosterInCharge, timeBoosterInCharge;
    eng::TweenHandle shieldBoosterColorCycleCall;
    void OnPlayerPickedUpBooster(BoosterController* booster);
    void OnBoosterComplete(BoosterController* booster);
    void DoShieldBoosterColorCycle();
    void EndBoosters();

    // ---- skins (player_skins.cpp) ----
    // A body skin dresses every bone segment and becomes the colours flashes fade back to;
    // a head skin replaces the object worn on the head (none: a bare head).
    void ApplySkin(const ShopSkin& skin);
    // Team-mates wear the manager's waiting look, or its following look once collected.
    void ApplyCollectibleMaterial(CollectibleState state);
    // Arena opponents wear the manager's match look.
    void ApplyCollectibleMatchMaterial();

    // ---- movement and input (player_movement.cpp) ----
    // Characters move before their skeletons copy the pose.
    int frameOrder() const override { return -100; }
    void onFrame() override;
    void ProcessTouchInput();
    void ProcessMovement();
    float GetCurrentSpeedWithDeltaTime() const;
    void JumpToHeight(float height);
    // `depth` is the height change: negative into a pool.
    void OnPlayerEnteringWater(float depth);
    // Climbs back up by the pool's depth; a runner still running speeds up again a moment
    // later.
    void OnPlayerExitingWater(const PoolController& pool);
    void UpdateSpeed(float value) { currentSpeed = value; }

    void OnPlayerEnteredIncline();
    void OnPlayerExitedIncline();
    void OnJumpComplete();
    void OnFollowingPlayerStateChange(PlayerState newState) { SetPlayerState(newState); }
    void OnLivePlayerReachedFinalWaypoint() {}

    // Skeleton notices; every size change also reaches a zip line being ridden.
    void OnSkeletonWidthChanged() override;
    void OnSkeletonHeightChanged() override;
    void OnSkeletonSizeChanged() override;

  private:
    // What dying does by its cause (player_death.cpp); the zip-line notice follows it.
    void dieOf(PlayerDiedReason reason);
    // The arena's part of the per-frame step: a member heading for its stand point, or a
    // winner for the next waypoint of the walk-off (player_fights.cpp).
    void walkToMatch();
    void walkToWaypoint();
    // The live player's or a team-mate's settings for the state, from one table row per
    // state.
    void enterTrackState(PlayerState state);
    void enterMetaWalkerState(PlayerState state);
    void enterMetaKioskState(PlayerState state);
    void setAnimation(SkeletonController::PlayerAnimation animation);
    void showSlideParticles(bool shown);
    bool isLivePlayer() const { return playerMode == PlayerMode::LivePlayer; }
    // Every segment from these colours back to the default ones.
    void flashSegments(eng::Color base, eng::Color shadow, float seconds, eng::Ease ease);
    void dropHead(GameManager& gm, const eng::Node& head);
    void OnGateHit(MultiplierTriggerController& gate);
    void OnPowerUpHit(PowerUpController& powerUp);
    void OnTeamMateTouched(PlayerController& mate);
    void startEndFall();
    // A win's dance settles into Idle after a moment while the figure turns to face the
    // camera.
    void settleAndFaceTheCamera();
    // Run with a finger down (or without stop-on-release), else Idle.
    void resumeAfterManoeuvre();
    // Back onto the track surface after a flight that ended off it: a landing worked out
    // on the flat lands above or below a slope, too far for the per-frame ground snap.
    void settleOnTrack();
    // How far above and below the runner the track is looked for, the gap the ground snap
    // takes in its stride, and how long a drop onto a fallen-away slope lasts.
    static constexpr float kSettleReach = 6;
    static constexpr float kSettleDrop = 40;
    static constexpr float kSettleStep = 0.5f;
    static constexpr float kSettleFallSeconds = 0.35f;
    eng::Tweens* tweens() const;

    // ---- the town (player_town.cpp) ----
    // The town's part of the per-frame step: the head counter, the live player's throws
    // and the walkers' movement.
    void townFrame();
    // Every `metaResourceThrowFrequency` seconds while standing at a building and not
    // steering: a throw, the finishing video offer once nothing is left to give, or away.
    void processBuildingThrows();
    // The popup cards take the touch before the joystick; true when the touch went to a card.
    bool processTownButtonTouch();
    // Whole town units in `amount`, with the counter's tolerance.
    static int wholeUnits(float amount, float unit);
    // The virtual joystick, anchored where the finger touched down.
    void processTownTouchInput();
    // Forward unless a barrier is close ahead, pushed off walls on either side.
    void processTownMovement();
    // A walker heads for its next waypoint, turning smoothly, and asks it for the next.
    void walkTowardsMetaWaypoint();
};
