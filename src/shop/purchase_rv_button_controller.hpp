#pragma once
// Gems for a rewarded video: half the price of the cheapest skin the player can already
// afford, or 400 gems when it can afford none.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tweens.hpp"
#include "shop/shop_looks.hpp"

namespace eng {
class Image;
class Label;
}  // namespace eng
class ShopController;

class PurchaseRVButtonController final : public eng::ComponentBase<PurchaseRVButtonController>,
                                         public PurchaseRVButtonSettings {
  public:
    eng::Ref<eng::Image> outline, fill, shadow, videoIcon;
    eng::Ref<eng::Label> amountText;
    int currentPurchaseCount = 0;  // gems paid for the next video
    bool enabled = false;          // a rewarded video is available
    bool purchaseInProgress = false;
    eng::Ref<ShopController> shop;

    void InitButton(ShopController& owner);
    void Refresh();
    bool ItemsArePurchasable() const { return enabled; }
    void UpdateUI();
    void OnUserPressedButton();
    void MakePurchase();
    void DoDeclineAnimation();

    // Offered when nothing is affordable (the half of it is paid).
    static constexpr int kOfferWithNothingAffordable = 800;
    // A cheapest price this high means the tab has nothing affordable.
    static constexpr int kNothingAffordableFrom = 9001;

  private:
    eng::TweenHandle declinePunch_;
};
