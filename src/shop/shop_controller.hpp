#pragma once
// The shop screen: the skin table, the player's selection, the two tabs of skin buttons,
// the unlock roulette and the gems-for-a-video button.
#include <vector>

#include "engine/core/component.hpp"
#include "shop/skin.hpp"

class GameManager;

class ShopController final : public eng::ComponentBase<ShopController> {
  public:
    using Skin = ShopSkin;

    std::vector<Skin> skins;  // shop order, body and head skins in one table
    eng::Ref<GameManager> gameManager;

    void InitShop(GameManager& manager);
    void TriggerSkinChangeEvent();
};
