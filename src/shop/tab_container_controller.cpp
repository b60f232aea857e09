/*
 * Keeps one tab of the list selected: InitTabs gives the tabs their index and first state, and a
 * press selects that tab and unselects the others before the shop is asked to update.
 */
#include "shop/tab_container_controller.hpp"

#include "game/game_manager.hpp"
#include "shop/shop_controller.hpp"
#include "shop/tab_controller.hpp"

void TabContainerController::InitTabs(ShopController& owner) {
    shop = eng::Ref<ShopController>(owner);
    selectedTabIndex = 0;
    selectedTab = tabs.empty() ? eng::Ref<TabController>() : tabs.front();
    for (size_t i = 0; i < tabs.size(); ++i)
        if (TabController* tab = tabs[i].get()) tab->InitTab(*this, i == 0, static_cast<int>(i));
    if (TabController* first = selectedTab.get()) OnTabPressedByUser(*first);
}

void TabContainerController::OnTabPressedByUser(TabController& tab) {
    // Pressing the selected tab again does nothing, not even the tap sound.
    if (selectedTab.get() == &tab) return;
    for (const eng::Ref<TabController>& ref : tabs)
        if (TabController* t = ref.get()) {
            if (t == &tab)
                t->Select();
            else
                t->Unselect();
        }
    // The selection is stored before the shop updates, so code reading it there sees the new tab.
    selectedTab = eng::Ref<TabController>(tab);
    selectedTabIndex = tab.tabIndex;
    if (ShopController* s = shop.get()) {
        s->UpdateUI();
        s->RefreshButtonUI();
        if (GameManager* gm = s->gameManager.get()) gm->PlaySound(GameManager::GameSound::UITap);
    }
}
