#pragma once
// The game's part of the driver's snapshot: names of the system's own fields, with
// enumerations given by value name.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/game_manager.hpp"
#include "player/player_controller.hpp"
#include "shop/shop_controller.hpp"

namespace sim {

std::string gameStateName(GameManager::GameState state);
std::string gameModeName(GameManager::GameMode mode);
nlohmann::json gameManagerSnapshot(const GameManager& gm);
nlohmann::json levelSnapshot(const LevelController* level);
// The live character: mode, states, world position, heading (the world yaw of its
// heading node in (-180, 180], positive to the right), size and speed.
nlohmann::json playerSnapshot(const PlayerController* player);
// The shop: open or not, the tab shown, what is worn and owned, the unlock buttons (their
// price and roulette) and the gems-for-a-video offer.
nlohmann::json shopSnapshot(const ShopController* shop);

}  // namespace sim
