#pragma once
// The level tracks and sets the game walks, and where the player stands in them.
#include <vector>

#include "engine/core/object.hpp"
#include "game/game_manager_types.hpp"
#include "level/level_controller.hpp"

class GameManager;
class UiLevelProgressionController;

struct LevelCatalogue {
    using LevelType = GameManagerTypes::LevelType;
    using Environment = GameManagerTypes::Environment;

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
        eng::Ref<GameManager> gameManager;  // whose switches it reads; kept on first use

        LevelType GetPositionLevelType(int positionIndex, const GameManager& owner);
    };
    struct ActiveLevelSetProperties {
        int levelSetIndex = 0;
        int positionIndex = 0;
        LevelType positionLevelType = LevelType::Default;
    };

    std::vector<LevelTrack> levelTracks;
    int levelTrackIndex = 0;
    std::vector<SpecialLevelTrack> specialLevelTracks;
    std::vector<LevelSet> levelSets;
    // Its markers are the positions of a level set.
    eng::Ref<UiLevelProgressionController> levelProgressBar;
    // No level holding one of these is chosen.
    std::vector<LevelController::LevelItem::ItemType> preventLevelsWithItemTypes;
    // The level numbers after which the store review is asked for; the review joins here.
    std::vector<int> levelsToRequestStoreReview;

    // The level being played, as the saved progress placed it.
    int currentLevelSetIndex = 0;
    int levelSequenceCounter = 0;
    int currentLevelIndex = 0;
    int currentLevelLoopIndex = 0;
    int currentUserFacingLevelNumber = 0;
    int currentGemCollectionLevelIndex = 0;
    int currentTeamCollectionLevelIndex = 0;
    ActiveLevelSetProperties currentLevelSetProps;
    // The saved counter has moved past the bonus position after this level already.
    bool levelSequenceAdvanced = false;
};
