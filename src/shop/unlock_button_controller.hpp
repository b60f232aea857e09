#pragma once
// A tab's unlock button: buys a random locked gem skin of the tab for a price that rises
// with every unlock, after a roulette that highlights one candidate after another.
//
// The roulette always ends. Candidates bought some other way while it rolls drop out; if
// none is left, or the gems were spent meanwhile so the price cannot be paid, it ends
// without buying and declines. With only video skins locked the button is not usable
// (they are never picked), so a press declines. Past the end of `purchaseAmounts` the last
// price holds.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tweens.hpp"
#include "shop/shop_looks.hpp"

namespace eng {
class Image;
class Label;
}  // namespace eng
class ShopButtonContainerController;
class ShopButtonController;

class UnlockButtonController final : public eng::ComponentBase<UnlockButtonController>,
                                     public UnlockButtonSettings {
  public:
    eng::Ref<eng::Image> outline, fill, shadow;
    eng::Ref<eng::Label> amountText;
    int currentRandomCycleNumber = 0;
    int currentAmountIndex = 0;  // unlocks done in this tab, from the store
    int currentPurchaseAmount = 0;
    bool enabled = false;  // something of the tab is locked and the price is in the wallet
    bool unlockInProgress = false;
    eng::Ref<ShopButtonContainerController> buttonContainer;
    eng::Ref<ShopButtonController> currentRandomlySelectedButton;

    void InitUnlockButton(ShopButtonContainerController& container);
    void Refresh();
    bool ItemsArePurchasable();
    void UpdateUI();
    void OnUserPressedButton();
    void MakePurchase();
    void DoRandomSelectionCycle();
    void UnlockButton(ShopButtonController& button);
    void OnPurchaseComplete();
    void DoDeclineAnimation();
    // The shop opens: a roulette whose timer was stopped from outside (every tween of a
    // new level is killed) is over; the button is usable again.
    void RecoverStoppedRoulette();
    bool RouletteRunning() const;

    // The price of the unlock after `unlocksDone` unlocks.
    int PriceAfter(int unlocksDone) const;

  private:
    void endRouletteWithoutPurchase();
    void clearHighlights();
    eng::TweenHandle nextCycle_;
    eng::TweenHandle declinePunch_;
};
