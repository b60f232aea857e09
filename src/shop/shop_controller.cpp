#include "shop/shop_controller.hpp"

#include "game/game_manager.hpp"

void ShopController::InitShop(GameManager& manager) {
    gameManager = eng::Ref<GameManager>(manager);
}

void ShopController::TriggerSkinChangeEvent() {}
