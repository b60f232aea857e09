#pragma once
// The templates a level lays its track and items from, and the end sequences and town
// that close it.
#include <array>
#include <vector>

#include "engine/core/object.hpp"
#include "level/level_controller.hpp"

namespace eng {
class Node;
}

struct TrackPrefabs {
    struct EndSequencePrefab {
        LevelController::EndSequenceType endSequenceType =
            LevelController::EndSequenceType::Default;
        int prefabIndex = 0;
    };

    std::vector<eng::Ref<eng::Node>> trackSectionPrefabs;  // only element 0 is laid
    eng::Ref<eng::Node> trackCurvePlotter;
    eng::Ref<eng::Node> zipLinePrefab;
    eng::Ref<eng::Node> multiplierPrefab;
    eng::Ref<eng::Node> rotatingPlatformPrefab;
    eng::Ref<eng::Node> roadBarrierPrefab;
    eng::Ref<eng::Node> crossbarBarrierPrefab, crossbarBarrierLeftPrefab,
        crossbarBarrierRightPrefab;
    eng::Ref<eng::Node> rotatingBarFullWidthPrefab, rotationBarHalfWidthCenterPrefab,
        rotationBarHalfWidthOneSidePrefab;
    eng::Ref<eng::Node> jumpPadPrefab, brickWallPrefab;
    // Closes a track that has no end sequence; nothing lays it yet.
    eng::Ref<eng::Node> finishLinePrefab;
    eng::Ref<eng::Node> gemPrefab, gemStackPrefab;
    eng::Ref<eng::Node> powerupTallerPrefab, powerupShorterPrefab, powerupWiderPrefab,
        powerupThinnerPrefab;
    std::array<eng::Ref<eng::Node>, 2> boosterPrefabs;  // Shield, Time
    eng::Ref<eng::Node> targetDropperPrefab, poolPrefab, bombPrefab, botSpawnerPrefab, botPrefab;
    // End-sequence templates and which one each end-sequence type uses.
    std::vector<eng::Ref<eng::Node>> endSequencePrefabs;
    std::vector<EndSequencePrefab> endSequenceTypePrefabAssignments;
    // Enemy figures (EnemyController); nothing places them yet.
    std::vector<eng::Ref<eng::Node>> enemyPrefabs;
    // The town behind the boss: a MetaGameController with its block templates.
    eng::Ref<eng::Node> metaGamePrefab;
};
