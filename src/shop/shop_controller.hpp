#pragma once
// The shop screen: the skin table, the player's selection, the two tabs of skin buttons,
// the unlock roulette and the gems-for-a-video button.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "shop/skin.hpp"

namespace eng {
class Label;
class Node;
}  // namespace eng
class GameManager;
class PurchaseRVButtonController;
class ShopButtonContainerController;
class ShopButtonController;
class TabContainerController;

class ShopController final : public eng::ComponentBase<ShopController> {
  public:
    using Skin = ShopSkin;

    eng::Ref<eng::Node> mainUIContainer;
    eng::Ref<eng::Label> gemCountText;
    eng::Ref<TabContainerController> tabs;
    eng::Ref<ShopButtonContainerController> bodyButtons;
    eng::Ref<ShopButtonContainerController> headButtons;
    eng::Ref<PurchaseRVButtonController> purchaseRVButton;
    // The selection as read from the store at start-up and by ReloadButtons.
    std::string selectedBodySkinName;
    std::string selectedHeadSkinName;
    std::vector<Skin> skins;  // shop order, body and head skins in one table
    // The skin being bought by video.
    eng::Ref<ShopButtonContainerController> currentlyPurchasingButtonContainer;
    eng::Ref<ShopButtonController> currentlyPurchasingButton;
    eng::Ref<GameManager> gameManager;
    // A shop video was asked for and its answer has not come: one video at a time.
    bool awaitingVideoAnswer = false;

    void InitShop(GameManager& manager);
    // The live player starts dressed in the selection.
    void TriggerSkinChangeEvent();
    void OpenShop();
    void OnUserPressedCloseButton();
    void CloseShop();
    void ShowUI();
    void HideUI();
    void UpdateUI();
    void RefreshButtonUI();
    void OnTabSelected(int index);
    void OnSkinChanged(const Skin& skin);
    bool ItemsArePurchasable();
    bool AutoPromptEnabled() const;
    void StartRVPurchase(ShopButtonContainerController& container, ShopButtonController& button);
    void CompleteRVPurchase();
    // Asks for a video for the shop unless one is awaited; false when not asked.
    bool RequestVideo(const std::string& placement);
    // The rewarded dispatch's answer to a shop video, paid or not.
    void OnVideoAnswered() { awaitingVideoAnswer = false; }
    // Ownership and selection from the store again (after a skin was claimed elsewhere).
    void ReloadButtons();
    int GetRandomBodySkinIndex();

    bool isOpen() const;
    // The tab shown now: 0 body, 1 head.
    int selectedTabIndex() const;

  private:
    // The stored selection of that type, or the default when it names no skin of the type.
    std::string storedSelection(Skin::SkinType type);
    void dressShopDemo(const Skin& skin);
};
