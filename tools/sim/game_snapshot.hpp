#pragma once
// The game's part of the driver's snapshot: names of the system's own fields, with
// enumerations given by value name.
#include <nlohmann/json.hpp>
#include <string>

#include "game/game_manager.hpp"

namespace sim {

std::string gameStateName(GameManager::GameState state);
std::string gameModeName(GameManager::GameMode mode);
nlohmann::json gameManagerSnapshot(const GameManager& gm);
nlohmann::json levelSnapshot(const LevelController* level);

}  // namespace sim
