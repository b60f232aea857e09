#pragma once
// Value names of the game-flow enumerations that content files use.
#include "game/content/enum_names.hpp"
#include "game/game_manager_types.hpp"

content::EnumNames<GameManagerTypes::LevelType> enumNames(GameManagerTypes::LevelType);
content::EnumNames<GameManagerTypes::Environment> enumNames(GameManagerTypes::Environment);
content::EnumNames<GameManagerTypes::SkeletonControlMode> enumNames(
    GameManagerTypes::SkeletonControlMode);
