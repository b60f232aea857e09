// The hand-over between the start screen and the shop.
#include "game/game_manager.hpp"
#include "shop/shop_controller.hpp"

void GameManager::OnUserPressedShopButton() {
    // Only from the start screen: anywhere else it would leave a run or a panel behind.
    if (state != GameState::WaitingForStart) return;
    ShopController* shop = ui.shop.get();
    if (!shop) return;
    PlaySound(GameSound::UITap);
    show(ui.panelHUD, false);
    shop->OpenShop();
}

void GameManager::OnShopClosed() {
    wallet.gemCountAtStartOfLevel = wallet.currentGemCount;
    RefreshUpgradeButtons();  // gems may have come from the shop's video
    show(ui.panelHUD, true);
}
