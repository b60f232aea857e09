// The hand-over between the start screen and the shop.
#include "game/game_manager.hpp"

void GameManager::OnUserPressedShopButton() {}

void GameManager::OnShopClosed() {}
