/*
 * Offers gems for a rewarded video and keeps the button's look in step with whether a video is
 * ready. InitButton ties the button to the shop and calls Refresh, which works out the amount and
 * the enabled state and passes both to UpdateUI. A press checks the video once more, then either
 * shakes the disabled button or lets MakePurchase ask the shop for a video.
 */
#include "shop/purchase_rv_button_controller.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
#include "shop/shop_button_container_controller.hpp"
#include "shop/shop_controller.hpp"
#include "shop/shop_frame.hpp"

namespace {

GameManager* videoManagerOf(const eng::Ref<ShopController>& shop) {
    const ShopController* s = shop.get();
    return s ? s->gameManager.get() : nullptr;
}

}  // namespace

void PurchaseRVButtonController::InitButton(ShopController& owner) {
    shop = eng::Ref<ShopController>(owner);
    Refresh();
}

// The prices rest on each skin button's last redraw, so after a change of the wallet both tabs
// must be redrawn before this runs. Clearing purchaseInProgress lets the next press ask for a
// video again.
void PurchaseRVButtonController::Refresh() {
    GameManager* gm = videoManagerOf(shop);
    purchaseInProgress = false;
    enabled = gm && gm->RewardedVideoAvailable();
    const ShopController* s = shop.get();
    int price = s && s->bodyButtons ? s->bodyButtons->GetLeastExpensivePurchasableItemPrice()
                                    : ShopButtonContainerController::kNothingPurchasable;
    // Nothing affordable in the body tab: the offer stands for a skin of 800.
    if (price >= kNothingAffordableFrom) price = kOfferWithNothingAffordable;
    // A head skin can only lower the amount. With no body skin affordable and a head skin at 300,
    // min(800, 300) leads to 150 gems; with no head skin affordable either, min(800, 10000) keeps
    // 800 and leads to 400.
    if (s && s->headButtons)
        price = std::min(price, s->headButtons->GetLeastExpensivePurchasableItemPrice());
    // Integer division drops the odd gem: a price of 251 gives 125.
    currentPurchaseCount = price / 2;
    UpdateUI();
}

void PurchaseRVButtonController::UpdateUI() {
    if (eng::Label* text = amountText.get()) {
        text->text = std::to_string(currentPurchaseCount);
        text->color = enabled ? enabledTextColor : disabledTextColor;
    }
    if (enabled)
        paintFrame(outline, fill, shadow, enabledOutlineColor, enabledFillColor,
                   enabledShadowColor);
    else
        paintFrame(outline, fill, shadow, disabledOutlineColor, disabledFillColor,
                   disabledShadowColor);
    if (eng::Image* i = videoIcon.get())
        i->color = enabled ? enabledVideoIconColor : disabledVideoIconColor;
}

void PurchaseRVButtonController::OnUserPressedButton() {
    GameManager* gm = videoManagerOf(shop);
    if (!gm) return;
    if (!enabled) {
        DoDeclineAnimation();
        return;
    }
    if (!gm->RewardedVideoAvailable()) {
        enabled = false;  // the video went away since the last look
        UpdateUI();
        return;
    }
    // One video at a time: its answer is the only one the offer waits for.
    const ShopController* s = shop.get();
    if (!purchaseInProgress && s && !s->awaitingVideoAnswer) MakePurchase();
}

void PurchaseRVButtonController::MakePurchase() {
    GameManager* gm = videoManagerOf(shop);
    ShopController* s = shop.get();
    if (!gm || !s) return;
    // Set before the request, so that a Refresh run from within RequestVideo would still have the
    // last word on the flag.
    purchaseInProgress = true;
    gm->PlaySound(GameManager::GameSound::UITap);
    s->RequestVideo("Shop_Money");
}

void PurchaseRVButtonController::DoDeclineAnimation() {
    if (GameManager* gm = videoManagerOf(shop)) gm->DoHaptic(platform::HapticType::Failure, true);
    eng::Image* frame = outline.get();
    eng::Tweens* tweens = world().system<eng::Tweens>();
    // A press while the frame still shakes gets the haptic but no second punch.
    if (!frame || !tweens || tweens->isActive(declinePunch_)) return;
    declinePunch_ = tweens->punchPosition(frame->node(), eng::Vec3(100, 0, 0), 0.25f, 10, 1);
}
