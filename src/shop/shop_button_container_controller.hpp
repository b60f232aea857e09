#pragma once
// One tab of the shop: a button per skin of its type, in table order, and its unlock
// button. It knows which skin is worn and runs the queries the screen and the unlock
// roulette ask.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "shop/shop_looks.hpp"
#include "shop/skin.hpp"

class ShopButtonController;
class ShopController;
class UnlockButtonController;

class ShopButtonContainerController final
    : public eng::ComponentBase<ShopButtonContainerController>,
      public ShopButtonColors {
  public:
    ShopSkin::SkinType skinType = ShopSkin::SkinType::Body;
    std::vector<eng::Ref<ShopButtonController>> buttons;  // button k shows the k-th skin
    int activeButtonCount = 0;  // the first buttons show the tab's skins; the rest are hidden
    eng::Ref<UnlockButtonController> unlockButton;
    eng::Ref<ShopController> shop;
    eng::Ref<ShopButtonController> selectedButton;
    std::vector<eng::Ref<ShopButtonController>> randomUnlockCandidates;
    eng::Ref<ShopButtonController> lastRandomlySelectedButton;

    // Ownership from the stored keys, selection from the shop's start-up names.
    void InitButtonContainer(ShopController& owner);
    void OnButtonPressed(ShopButtonController& button);
    void OnButtonUnlocked(ShopButtonController& button);
    void StartRVPurchase(ShopButtonController& button);
    void CompleteRVPurchase(ShopButtonController& button);
    void RefreshUnlockUI();
    // Redraws every button; the selected one is put on (live player and demo figure).
    void RefreshButtons();
    int GetLockedButtonCount() const;
    // The roulette's candidates: locked buttons whose skin is not a video skin.
    void PopulateUnlockCandidates();
    void SetHighlghtedButton(ShopButtonController& button);
    // Uniformly among the candidates, never the previous pick twice in a row.
    ShopButtonController* GetRandomlySelectedButton();
    bool ItemsArePurchasable() const { return GetPurchasableItemCount() > 0; }
    void RefreshUIState();
    int GetPurchasableItemCount() const;
    // The cheapest skin the player can buy with gems now, or kNothingPurchasable.
    int GetLeastExpensivePurchasableItemPrice() const;

    static constexpr int kNothingPurchasable = 10000;

    // The buttons in use (one per skin of the tab), alive.
    template <class Fn>
    void forEachButton(Fn&& fn) const;
};

template <class Fn>
void ShopButtonContainerController::forEachButton(Fn&& fn) const {
    for (int i = 0; i < activeButtonCount && i < static_cast<int>(buttons.size()); ++i)
        if (ShopButtonController* b = buttons[static_cast<size_t>(i)].get()) fn(*b);
}
