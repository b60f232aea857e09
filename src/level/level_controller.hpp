#pragma once
// The level: the root component of every level template. It carries the level's layout
// (a LevelPlanner: lengths, curves, zip lines and the ordered list of placed items) and,
// once the level is built, everything generated for it. Layout records are authored data
// and read only; generation never writes into them.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "game/game_manager_types.hpp"
#include "level/zip_line_controller.hpp"
#include "track_items/booster_controller.hpp"
#include "track_items/multiplier_trigger_controller.hpp"
#include "track_items/power_up_controller.hpp"
#include "track_items/target_dropper_controller.hpp"

// Held through checked handles only, so their definitions are not needed here.
class GameManager;
class EndSequenceController;
class MetaGameController;
class TrackSectionController;
class TrackCurvePlotController;
class PlayerController;
class RotatingPlatformController;

class LevelController final : public eng::ComponentBase<LevelController> {
  public:
    using LevelType = GameManagerTypes::LevelType;
    using SkeletonControlMode = GameManagerTypes::SkeletonControlMode;

    enum class EndSequenceType { Default = 0, Pinata = 1, TeamCollection = 2 };
    enum class TrackXPosition { Left = 0, Center = 1, Right = 2 };
    enum class CrossbarType { Full = 0, Left = 1, Right = 2 };

    struct ZipLineProperties {
        float position = 50;
        int itemCount = 30;
        float itemStartingRotation = 30;
        int itemCurveCount = 1;
        float startingItemDistance = 2;
        float endingItemDistance = 2;
        bool enableMovement = false;
        std::vector<ZipLineController::ItemTypeCount> itemTypes;
        float extraHeight = 0;
        float extraLength = 0;
        float extraSpeed = 0;
        bool operator==(const ZipLineProperties&) const = default;
    };

    struct LevelItem {
        enum class ItemType {
            Multiplier = 0,
            BotSpawner = 1,
            Barrier = 2,
            GemGroup = 3,
            JumpPad = 4,
            Bomb = 5,
            Pool = 6,
            PowerUp = 7,
            CollectibleNPC = 8,
            Booster = 9,
            BrickWall = 10,
            TargetDropper = 11,
            // Places nothing: lets a list of item types name zip lines.
            ZipLine_UseForPreventOnly = 12
        };
        enum class MultiplierConfig {
            SingleLeft = 0,
            SingleRight = 1,
            SingleRandomSide = 2,
            SingleMovingFromLeft = 3,
            SingleMovingFromRight = 4,
            SingleMovingFromRandomSide = 5,
            Double = 6,
            RotatingDouble = 7,
            RotatingQuad = 8
        };
        enum class BarrierType {
            RoadBarrierCenter = 0,
            RoadBarrierLeft = 1,
            RoadBarrierRight = 2,
            RoadBarriersBothSides = 3,
            RoadBarrierTwoOnLeft = 4,
            RoadBarrierTwoOnRight = 5,
            Crossbar = 6,
            CrossbarLeft = 7,
            CrossbarRight = 8,
            RotatingBarFullWidth = 9,
            RotatingBarHalfWidthLeftSide = 10,
            RotatingBarHalfWidthCenter = 11,
            RotatingBarHalfWidthRightSide = 12,
            RotatingBarOneSideLeft = 13,
            RotatingBarOneSideCenter = 14,
            RotatingBarOneSideRight = 15,
            RotatingPlatform1 = 16,
            RotatingPlatform2 = 17
        };
        enum class BarrierVerticalSize { Full = 0, ThreeQuarters = 1, Half = 2, OneQuarter = 3 };
        enum class GemGroupType {
            StraightLeft = 0,
            StraightCenter = 1,
            StraightRight = 2,
            LeftToRight = 3,
            RightToLeft = 4,
            RotatingPlatform = 5,
            Stack = 6
        };
        enum class JumpPadPosition { Left = 0, Center = 1, Right = 2 };
        enum class BombType {
            Left = 0,
            Center = 1,
            Right = 2,
            TwoOnLeft = 3,
            TwoOnRight = 4,
            ZigZag1 = 5,
            ZigZag2 = 6,
            ZigZag3 = 7,
            ZigZag4 = 8,
            Rotating1 = 9,
            Rotating2 = 10
        };
        // Patterns of power-ups and of gem stacks; the MixedCombo ones place nothing.
        enum class PowerUpPattern {
            LeftShort = 0,
            CenterShort = 1,
            RightShort = 2,
            LeftToRightShort = 3,
            RightToLeftShort = 4,
            LeftLong = 5,
            CenterLong = 6,
            RightLong = 7,
            LeftToRightLong = 8,
            RightToLeftLong = 9,
            ThreeAcross = 10,
            FiveAcross = 11,
            ZigZag1FromLeft = 12,
            ZigZag1FromRight = 13,
            ZigZag2FromLeft = 14,
            ZigZag2FromRight = 15,
            ZigZag3FromLeft = 16,
            ZigZag3FromRight = 17,
            MixedCombo1 = 18,
            MixedCombo2 = 19,
            MixedCombo3 = 20
        };
        enum class MovementDirection {
            LeftToRight = 0,
            RightToLeft = 1,
            Alternating = 2,
            NotSet = 3
        };
        // Lanes of team-mates and boosters.
        enum class CollectibleNpcPosition {
            Left = 0,
            LeftCenter = 1,
            Center = 2,
            RightCenter = 3,
            Right = 4
        };

        // One gate.
        struct MultiplierProperties {
            MultiplierTriggerController::MultiplierType multiplierType =
                MultiplierTriggerController::MultiplierType::Width;
            MultiplierTriggerController::MathOperation mathOp =
                MultiplierTriggerController::MathOperation::Add;
            int value = 0;
            bool operator==(const MultiplierProperties&) const = default;
        };

        // One run of a cycle of kinds: `count` consecutive objects take `type` before
        // the cycle moves on (wrapping); a count below 1 acts as 1.
        struct AlternatingPowerupType {
            PowerUpController::PowerUpType type = PowerUpController::PowerUpType::Taller;
            int count = 0;
            bool operator==(const AlternatingPowerupType&) const = default;
        };

        ItemType itemType = ItemType::Multiplier;
        float spaceAfer = 10;  // relative gap to the next item (the key is spelt so)
        MultiplierConfig multiplierConfig = MultiplierConfig::SingleLeft;
        std::vector<MultiplierProperties> multipliers;
        std::vector<eng::Vec2> coordinates;  // bots: x sideways, y ahead of the spawner
        BarrierType barrierType = BarrierType::RoadBarrierCenter;
        BarrierVerticalSize barrierVerticalSize = BarrierVerticalSize::Full;
        float height = 0;
        bool oscillate = false;
        bool reverseOscillation = false;
        bool rotating = false;
        bool reverseRotation = false;
        float startingRotation = 0;
        GemGroupType gemGroupType = GemGroupType::StraightCenter;
        int gemCount = 0;
        float gemHeight = 0;
        float stepSpacing = 0;
        float stepHeightChange = 0;
        PowerUpPattern stackPattern = PowerUpPattern::LeftShort;
        bool enableStackMovement = false;
        MovementDirection stackMoveDirection = MovementDirection::LeftToRight;
        float stackMovementDelay = 0.1f;
        JumpPadPosition padPosition = JumpPadPosition::Left;
        float jumpDistance = 0;
        int jumpGemCount = 0;
        float gemVerticalOffset = 0;
        std::vector<AlternatingPowerupType> jumpAltObjectTypes;
        BombType bombType = BombType::Left;
        bool enableBombMovement = false;
        MovementDirection bombMoveDirection = MovementDirection::LeftToRight;
        float poolLength = 10;
        float poolDepth = 3;
        PowerUpPattern powerUpPattern = PowerUpPattern::LeftShort;
        PowerUpController::PowerUpType powerUpType = PowerUpController::PowerUpType::Taller;
        std::vector<AlternatingPowerupType> powerUpAltTypes;
        float powerUpHeight = 0.5f;
        bool enablePowerupMovement = false;
        MovementDirection powerupMoveDirection = MovementDirection::LeftToRight;
        float powerUpMovementDelay = 0.1f;
        CollectibleNpcPosition collectibleNpcPosition = CollectibleNpcPosition::Left;
        BoosterController::BoosterType boosterType = BoosterController::BoosterType::Shield;
        CollectibleNpcPosition boosterPosition = CollectibleNpcPosition::Left;
        bool enableBoosterMovement = false;
        MovementDirection boosterMoveDirection = MovementDirection::LeftToRight;
        float brickWallAnimationDuration = 0.75f;
        int brickWallHeight = 2;
        float brickWallJumpPadXOffset = 0;
        int brickWallGemCount = 0;
        float brickWallGemDistance = 1;
        TargetDropperController::Side TargetDropperSide = TargetDropperController::Side::Center;
        float targetDropperHeight = 2;
        float targetDropperItemDropHeight = 4;
        bool operator==(const LevelItem&) const = default;
    };

    struct LevelPlanner {
        float levelLength = 100;
        float startingSpace = 10;
        float endingSpace = 10;
        std::vector<float> curvePositions;        // ascending
        std::vector<ZipLineProperties> zipLines;  // ascending by position
        std::vector<LevelItem> items;             // in track order
        bool operator==(const LevelPlanner&) const = default;
    };

    // Paired up at generation: a target dropper and one item it will drop.
    struct TargetDropperAssignedItem {
        eng::Ref<TargetDropperController> targetDropper;
        eng::Ref<eng::Node> assignedItem;
    };

    EndSequenceType endSequenceType = EndSequenceType::Default;
    eng::Vec2 collectibleMatchWidthHeight{0.15f, 0.0f};
    eng::Ref<GameManager> gameManager;
    LevelType levelType = LevelType::Default;
    eng::Ref<EndSequenceController> endSequence;
    int nextCurveIndex = 0;
    int curveCount = 0;
    bool nextCurveUp = true;
    int nextZipLineIndex = 0;
    int zipLineCount = 0;
    LevelPlanner levelPlanner;
    int endSequenceStepCount = 20;
    float stepValueIncrement = 0.2f;
    SkeletonControlMode skeletonControlMode = SkeletonControlMode::HeightAndWidth;
    int currentLevelPlannerItemElementID = 0;
    std::vector<eng::Ref<TrackSectionController>> trackSections;
    std::vector<eng::Ref<TrackCurvePlotController>> trackCurves;
    std::vector<eng::Ref<PlayerController>> npcs;
    float totalDistance = 0;
    eng::Ref<eng::Node> lastEndPoint;
    float levelStartPadding = 5;
    // Where the finish line stands before the end of the track, while levels end there.
    static constexpr float kFinishLineBeforeEnd = 5;
    float curveElevationChange = 0;
    eng::Ref<MetaGameController> metaGame;
    bool levelCompleteForMetaGame = false;

    // Zip lines are asked about through ZipLine_UseForPreventOnly: true when the planner
    // has any. Every other type looks at the items (boosters count even when disabled).
    bool LevelContainsItemType(LevelItem::ItemType type) const;

    // Track generation (level_track_generation.cpp).
    // Sets the level up from the game manager's configuration and lays its track.
    void InitLevel(GameManager& manager);
    void GenerateTrack();
    // At a piece boundary: true (and one step further along the curve positions, the
    // curve direction toggled) when a planned curve position has been reached.
    bool CheckPositionForCurveInsert();
    // The same for the planned zip lines, without a direction.
    bool CheckPositionForZipLineInsert();
    // The pose of the track at a distance on a straight section or a curve: a scratch
    // node of the answering piece, overwritten by the next query landing there. Null
    // inside a zip line or the extra closing curve, before 0 and past the end.
    eng::Node* GetTrackPositionFromDistance(float distance) const;
    // Hands the level's characters' rigs back before the level goes (end-sequence
    // characters join with the end sequence), and a rider still on a zip line its place.
    void DestroyNpcs();
    // The town starts on this level: every tween stops where it is, and everything but the
    // boss and the town goes.
    void PrepareLevelForMetaGame();
    // The live player's skeleton changed height; nothing in the level depends on it.
    void OnPlayerSkeletonHeightChanged() {}

    // Item placement (level_item_placement.cpp).
    void GenerateLevelItem(float position, const LevelItem& item, float zPosConversion);
    void InstantiateMultiplier(float position, const LevelItem& item);
    void InstantiateGemGroup(float position, const LevelItem& item, float zPosConversion);
    void InstantiatePowerUpGroup(float position, const LevelItem& item, float zPosConversion);
    void InstantiateGemStackGroup(float position, const LevelItem& item, float zPosConversion);
    void InstantiateCollectibleNPC(float position, const LevelItem& item);
    void InstantiateBooster(float position, const LevelItem& item);
    // `at.z` is a track distance and `at.y` a height above the track when converting.
    eng::Node* InstantiatePowerUp(const eng::Vec3& at, PowerUpController::PowerUpType type,
                                  bool convertToTrackPosiion);
    // `at.z` is a track distance.
    eng::Node* InstantiateGemStack(const eng::Vec3& at, int gemCount, float startHeight,
                                   float stepHeight);

    // Barriers and rotating platforms (level_barrier_placement.cpp). Bars and road barriers
    // stand at the track's height and forward coordinate plus their lane's x.
    void InstantiateBarrier(float position, const LevelItem& item);
    void InstantiateRoadBarrier(float position, TrackXPosition lane);
    void InstantiateRoadBarrierOnPlatform(RotatingPlatformController& platform,
                                          const eng::Node& slot);
    // The bar's size, height, bobbing and (for rotating bars) spin come from the item.
    void InstantiateCrossbarBarrier(float position, CrossbarType type, const LevelItem& item);
    void InstantiateRotatingBarFullWidth(float position, const LevelItem& item);
    void InstantiateRotatingBarHalfWidthCentered(float position, TrackXPosition lane,
                                                 const LevelItem& item);
    void InstantiateRotatingBarHalfWidthOneSide(float position, TrackXPosition lane,
                                                const LevelItem& item);
    // A platform at (0, track height, track z); null without track or template.
    RotatingPlatformController* InstantiateRotatingPlatform(float position);
    // Gates on a new platform's slots: two on slots 0 and 2, four on 0 to 3.
    std::vector<MultiplierTriggerController*> InstantiateRotatingMultipliers(float position,
                                                                             size_t gateCount);
    void InstantiateRotatingGemGroup(float position, const LevelItem& item);

    // Jump pads and brick walls (level_jump_placement.cpp).
    // A pad in its lane, stretched to the item's jump (scaled by `zPosConversion`).
    void InstantiateJumpPad(float position, const LevelItem& item, float zPosConversion);
    // A wall across the track, turned with it, built to the item's height.
    void InstantiateBrickWall(float position, const LevelItem& item);
    // Hazards (level_hazard_placement.cpp): bombs, pools, target droppers, bot spawners.
    void InstantiateBomb(float position, const LevelItem& item, float zPosConversion);
    void InstantiatePool(float position, const LevelItem& item, float zPosConversion);
    void InstantiateTargetDropper(float position, const LevelItem& item);
    void InstantiateBotSpawner(float position, const LevelItem& item, float zPosConversion);
    // Hands every pickup that directly follows a target dropper among the level's objects
    // to that dropper.
    void PairTargetDroppers();

  private:
    eng::Node* trackPoseAt(float distance) const;
    eng::Node* placeCopy(const eng::Ref<eng::Node>& prefab, const eng::Vec3& at);
    template <class Spawn>
    std::vector<eng::Node*> layPattern(LevelItem::PowerUpPattern pattern, float position,
                                       float zPosConversion, bool diagonalThree, Spawn spawn);
    template <class Spawn, class Move>
    void layZigZag(int sweeps, int itemsPerCurve, bool startDirection, float sideOffset,
                   float stepDistance, float position, float zPosConversion, bool movement,
                   LevelItem::MovementDirection direction, float movementDelay, Spawn spawn,
                   Move move);
    template <class Move>
    void startGroupMovement(const std::vector<eng::Node*>& placed,
                            LevelItem::MovementDirection direction, float movementDelay, Move move);
    bool laySection(const eng::Node& sectionTemplate, const eng::Node& start);
    TrackCurvePlotController* plotCurve(const eng::Node& curveTemplate);
    bool layZipLine(const eng::Node& zipLineTemplate);
    void reportGenerationError(const std::string& message);
};
