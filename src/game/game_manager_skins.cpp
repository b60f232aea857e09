// Skins on the pooled pieces and the dropped head, and the shop's display figure.
#include "game/game_manager.hpp"

void GameManager::CreateShopDemoPlayer() {}

void GameManager::EnableShopDemo() {}

void GameManager::DisableShopDemo() {}

void GameManager::OnSkinChanged(const ShopSkin&) {}
