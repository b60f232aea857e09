#pragma once
// The stage after the finish line, one per level, placed where the last track section
// ends. A Default end sequence launches the runner in a flip jump onto a staircase of
// multiplier steps that ends at a boss (on bonus levels it is only a finish volume); a
// Pinata one uses the same flip and staircase under breakable pinatas; a TeamCollection
// one is an arena where the runner's team fights opponents one against one. It builds its
// stage at InitEndSequence and tells the game manager what was earned
// (earnedMultiplierValue and the team rewards).
#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tweens.hpp"
#include "level/level_controller.hpp"

class BossSequenceController;
class EndSequenceMatch;
class FinalMultiStepController;
class GameManager;
class PlayerController;
class WaypointController;
namespace eng {
class BoxCollider;
class Material;
class SphereCollider;
}  // namespace eng

// Colour keys along 0..1; between keys the colour blends linearly, outside them it holds.
struct ColorGradient {
    struct Key {
        float time = 0;
        eng::Color color;
    };
    std::vector<Key> keys;  // by time
    eng::Color Evaluate(float time) const;
};

class EndSequenceController final : public eng::ComponentBase<EndSequenceController> {
  public:
    using EndSequenceType = LevelController::EndSequenceType;
    using Match = EndSequenceMatch;

    // An arena layout: the match centres for the match counts it serves.
    struct MatchPositions {
        std::vector<int> useForMatchCounts;
        std::vector<eng::Ref<eng::Node>> positions;  // centre of match 0, 1, 2 ...
    };

    EndSequenceType type = EndSequenceType::Default;
    eng::Ref<eng::Node> trampoline;
    eng::Ref<eng::Node> jumpPivot;
    eng::Ref<eng::Node> jumpEndPoint;  // child of the pivot
    eng::Ref<eng::Node> carrierParent;
    eng::Ref<eng::Node> carrier;  // what the player follows through the flip
    eng::Ref<eng::Node> landingPlatform;
    eng::Ref<eng::Node> landingPoint;
    eng::Ref<eng::Node> endPoint;  // where the first step starts
    eng::Ref<eng::Node> multiStepPrefab;
    eng::Ref<eng::Node> bossPrefab;
    eng::Ref<eng::Node> pinataPrefab;
    ColorGradient multiStepColorGradient;
    std::array<std::shared_ptr<eng::Material>, 2> pathMaterials;
    eng::Ref<eng::Node> confetti;
    eng::Ref<eng::Node> confetti2;
    eng::Ref<eng::Node> triggerStartFight;
    eng::Ref<eng::Node> pinataFinalPlatformContainer;
    std::vector<MatchPositions> matchPositions;
    // Every opponent created for the arena's matches, and the matches, in creation order.
    std::vector<eng::Ref<PlayerController>> collectibleMatches;
    std::vector<std::shared_ptr<Match>> matches;
    eng::Ref<eng::SphereCollider> sphereCollider;  // the trampoline
    eng::Ref<eng::BoxCollider> boxCollider;        // the finish of a bonus level
    std::vector<eng::Ref<eng::Node>> cameraAnimationWaypoints;
    eng::Ref<BossSequenceController> bossSequence;
    float jumpDuration = 2;
    eng::Ease jumpEase = eng::Ease::Linear;
    int numberOfSteps = 40;
    float stepValueIncrement = 0.2f;
    float cameraAngleOnJump = 15;
    eng::Ref<LevelController> level;
    std::vector<eng::Ref<FinalMultiStepController>> steps;  // bottom first
    float earnedMultiplierValue = 0;
    float playerDamageInterval = 0.5f;
    float defaultNpcDamageInterval = 0.5f;  // tuning value nothing reads
    float currentNpcDamageInterval = 0.5f;
    float damangeIntervalRandomness = 0.2f;  // tuning value nothing reads
    int defaultTeamCollectionGemReward = 25;
    int teamCollectionGemReward = 25;
    float teamCollectionWinMultiplier = 10;
    int teamCollectionBossGemReward = 0;
    float fightingAnimationSpeed = 1.25f;
    std::vector<eng::Ref<WaypointController>> waypoints;  // the winners' walk-off
    int pinataCount = 5;
    float startingPinataHeight = 1;
    float startingPinataScale = 0.5f;
    float endingPinataHeight = 5;
    float endingPinataScale = 1.5f;
    eng::TweenHandle jumpTween;
    int matchCount = 0;
    int playerCrossedFinishLineCount = 0;
    int readyToFightCount = 0;
    bool isFighting = false;
    bool allMatchesCompleted = false;
    bool allPlayersDefeated = false;
    bool allNpcsDefeated = false;
    bool playersSentToWaypoints = false;

    // Builds the stage for `type`; once per end sequence.
    void InitEndSequence(LevelController& owner);
    // Starts the flip from where the player touched the trampoline; the player follows the
    // returned node until it lands.
    eng::Node* StartJumpMovement(const eng::Vec3& playerPosition);
    void SetEarnedMultiplierValue(float value) { earnedMultiplierValue = value; }
    void ActivateConfetti();
    void OnPinataLevelComplete();
    void OnPlayerCrossedFinishLine() { ++playerCrossedFinishLineCount; }
    void DestroyNpcs();

    void InstantiateSteps();
    void InstantiateBoss();
    // With the meta game on, the town behind the boss (the level's metaGame).
    void InstantiateMetaGame();
    void InstantiatePinatas();
    void UpdatePivotRotation(float angle);
    void OnJumpComplete();

    // Where the staircase ends: the last step's end point, or the first step's start on a
    // staircase without steps.
    eng::Vec3 StaircaseTop() const;

    // ---- the arena (end_sequence_arena.cpp) ----
    // Sends `character` to the first match still waiting for a member, if there is one.
    void GetNextMatch(PlayerController& character);
    void OnMatchReady(Match& match);
    void OnPlayerWonFight(PlayerController& member);
    void OnNpcWonFight(PlayerController& opponent);
    void OnDraw() { CheckForFightingComplete(); }
    // The last layout serving `count`, or none.
    const MatchPositions* GetMatchPositionsForCount(int count) const;
    // The waypoint after `currentWaypointId` on the walk-off, or none.
    WaypointController* GetNextWaypoint(int currentWaypointId) const;
    void CheckForFightingComplete();
    // The walk-off camera pulls back to this distance, centred on the arena.
    static constexpr float kWalkOffCameraDistance = -15;

    GameManager* manager() const;

  private:
    bool initialized_ = false;

    void InstantiateMatches(LevelController& owner);
    // Centres for `count` matches: the layout's, or a grid in front of the end point when
    // the layout is missing or short.
    std::vector<eng::Node*> matchCentres(int count);
    void StartFight();
    void OnAllNpcsDefeated();
    void OnAllPlayersDefeated();
    void SendWinningPlayersToWaypoints();
    // The team reward and the boss bonus after `seconds` of the scene clock.
    void payOutAfter(float seconds);
};

// The end bonus of the current level with what its end sequence earned (the multiplier
// reached, the team rewards); a level without one pays as the manager's defaults say.
void payEndSequenceBonus(GameManager& gm);
