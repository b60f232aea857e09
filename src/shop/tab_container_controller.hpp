#pragma once
// The shop's two tabs, body (0) and head (1): one is selected, and pressing the other
// switches the screen to its skins.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "shop/shop_looks.hpp"

class ShopController;
class TabController;

class TabContainerController final : public eng::ComponentBase<TabContainerController>,
                                     public ShopTabColors {
  public:
    eng::Ref<ShopController> shop;
    std::vector<eng::Ref<TabController>> tabs;  // index 0 body, 1 head
    eng::Ref<TabController> selectedTab;
    int selectedTabIndex = 0;

    void InitTabs(ShopController& owner);
    void OnTabPressedByUser(TabController& tab);
};
