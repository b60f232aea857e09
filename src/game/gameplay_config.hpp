#pragma once
// How the game plays: the editor's switches (the ready handler overwrites some of them),
// the environments, and the tables the camera and the pinatas look up.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/game_manager_types.hpp"

namespace eng {
class Material;
class Node;
}  // namespace eng

struct GameplayConfig {
    using Environment = GameManagerTypes::Environment;
    using SkeletonControlMode = GameManagerTypes::SkeletonControlMode;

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
    struct EnvironmentProperties {
        Environment environment = Environment::Default;
        std::shared_ptr<eng::Material> skybox;
        eng::Ref<eng::Node> meshPrefab;
        std::string icon;
    };

    float defaultTimeScale = 1;  // the clock's scale at boot, restored after every pause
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
    bool enableMetaGame = false;
    bool allLevelsPlayMeta = false;
    // Levels with a zip line are played only with this on; otherwise they are passed over.
    bool enableZipLines = false;
    float bossBonusMultipler = 100;

    bool disableEnvironments = false;
    bool enableOverrideDefaultEnvironment = false;
    Environment overrideDefaultEnvironment = Environment::BlueClouds;
    EnvironmentProperties defaultEnvironment;
    EnvironmentProperties bonusLevelGemCollectEnvironment;
    EnvironmentProperties bonusLevelTeamCollectEnvironment;
    std::vector<EnvironmentProperties> environments;

    std::vector<CamDistanceForMatchCount> camDistances;
    std::vector<PinataScaleProperties> pinataScaleProperties;
    std::vector<PinataColor> pinataColors;
};
