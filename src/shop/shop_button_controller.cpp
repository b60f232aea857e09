/*
 * Draws one skin's button from its lock, selection and wallet state, and turns a press into a
 * selection, a video request or a gem purchase. InitButton copies the skin and its state in, and
 * UpdateUI derives the whole look from them, so each change of state is followed by a redraw.
 * Purchases end in unlockAndSelect, which writes the store, moves the tab's selection and redraws
 * the tab. The game manager is reached through the tab and its shop, and a broken link in that
 * chain reads as no manager.
 */
#include "shop/shop_button_controller.hpp"

#include "engine/core/node.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "shop/shop_button_container_controller.hpp"
#include "shop/shop_controller.hpp"
#include "shop/shop_frame.hpp"

namespace {

GameManager* managerOf(const ShopButtonContainerController* container) {
    const ShopController* shop = container ? container->shop.get() : nullptr;
    return shop ? shop->gameManager.get() : nullptr;
}

void showElement(const eng::Ref<eng::Image>& image, bool visible) {
    if (eng::Image* i = image.get()) i->node().setActive(visible);
}

}  // namespace

void ShopButtonController::InitButton(ShopButtonContainerController& container, bool selected,
                                      bool locked, bool rewardVideo, int index,
                                      const ShopSkin& buttonSkin) {
    // The container comes first because the UpdateUI at the end takes its colours and the wallet
    // through it.
    buttonContainer = eng::Ref<ShopButtonContainerController>(container);
    isSelected = selected;
    isLocked = locked;
    isRewardVideo = rewardVideo;
    buttonIndex = index;
    skin = buttonSkin;
    randomHighlightActive = false;
    price = buttonSkin.price;
    isDefaultSkin = buttonSkin.isDefaultSkin;
    if (eng::Image* i = itemImage.get()) i->sprite = buttonSkin.shopImage;
    itemPurchasableWithGems = false;
    UpdateUI();
}

// Every overlay is hidden and the purchasable flag cleared before a look is chosen, so each branch
// turns on only what it needs and nothing lingers from the previous look. Without a container it
// stops after that reset.
void ShopButtonController::UpdateUI() {
    const ShopButtonContainerController* c = buttonContainer.get();
    GameManager* gm = managerOf(c);
    showElement(rvOverlay, false);
    showElement(gemOverlay, false);
    showElement(questionMarkImage, false);
    showElement(itemImage, true);
    itemPurchasableWithGems = false;
    if (!c) return;
    // A default skin counts as owned even if isLocked is set.
    if (!isLocked || isDefaultSkin) {
        if (isSelected)
            paintFrame(outline, fill, shadow, c->selectedOutlineColor, c->selectedFillColor,
                       c->selectedShadowColor);
        else
            paintFrame(outline, fill, shadow, c->unselectedOutlineColor, c->unselectedFillColor,
                       c->unselectedShadowColor);
    } else if (isRewardVideo) {
        paintFrame(outline, fill, shadow, c->lockedOutlineColor, c->lockedFillColor,
                   c->lockedShadowColor);
        showElement(rvOverlay, true);
        const bool available = gm && gm->RewardedVideoAvailable();
        const eng::Color& tint = available ? c->videoIconEnabled : c->videoIconDisabled;
        if (eng::Image* i = videoIcon.get()) i->color = tint;
        if (eng::Label* l = videoText.get()) l->color = tint;
    } else {
        paintFrame(outline, fill, shadow, c->lockedOutlineColor, c->lockedFillColor,
                   c->lockedShadowColor);
        showElement(gemOverlay, true);
        const std::string priceText = std::to_string(price);
        for (const eng::Ref<eng::Label>& ref : {gemPriceTextFill, gemPriceTextShadow})
            if (eng::Label* l = ref.get()) l->text = priceText;
        // Having exactly the price is enough: 250 gems buy a skin of 250, 249 do not.
        const bool affordable = gm && gm->wallet.currentGemCount >= price;
        if (eng::Image* i = gemFill.get()) i->sprite = affordable ? gemEnabled : gemDisabled;
        if (eng::Label* l = gemPriceTextFill.get())
            l->color = affordable ? c->gemTextEnabled : c->gemTextDisabled;
        itemPurchasableWithGems = affordable;
    }
    // Painted last, so the roulette's highlight covers the frame of whichever look was chosen; the
    // overlays stay as they are.
    if (randomHighlightActive)
        paintFrame(outline, fill, shadow, c->randomHighlightOutlineColor,
                   c->randomHighlightFillColor, c->randomHighlightShadowColor);
}

void ShopButtonController::OnUserPressedButton() {
    ShopButtonContainerController* c = buttonContainer.get();
    GameManager* gm = managerOf(c);
    if (!c || !gm) return;
    if (!isLocked || isDefaultSkin) {
        // Stored before the tab is told, since OnButtonPressed returns early when this button is
        // already selected.
        gm->store().setString(keys::SelectedSkin(skinTypeName(skin.skinType)), skin.name);
        c->OnButtonPressed(*this);
        return;
    }
    if (isRewardVideo && gm->RewardedVideoAvailable()) {
        // One video at a time: its answer is the only one the skin waits for.
        const ShopController* shop = c->shop.get();
        if (shop && !shop->awaitingVideoAnswer) c->StartRVPurchase(*this);
        return;
    }
    // The price and the skin are stored together, or neither is.
    if (gm->wallet.currentGemCount < price) return;
    // UnlockAndSelect opens a transaction of its own inside this one, so the store has to accept
    // nested transactions.
    gm->store().transaction([&] {
        if (gm->MakeGemPurchase(price)) UnlockAndSelect();
    });
}

// Changes this button and its look only. Ownership in the store is untouched, and
// InitButtonContainer reads it afresh.
void ShopButtonController::Lock() {
    isLocked = true;
    UpdateUI();
}

void ShopButtonController::Unlock() {
    isLocked = false;
    UpdateUI();
}

// The tab's selectedButton is not moved, so the next RefreshButtons overrides this flag.
void ShopButtonController::Select() {
    isSelected = true;
    UpdateUI();
}

void ShopButtonController::UnSelect() {
    isSelected = false;
    UpdateUI();
}

void ShopButtonController::SetRandomHighlight(bool on) {
    randomHighlightActive = on;
    UpdateUI();
}

void ShopButtonController::UnlockAndSelect() {
    unlockAndSelect(true);
}

void ShopButtonController::UnlockAndSelectSilent() {
    unlockAndSelect(false);
}

// The flags are set even without a manager, in which case nothing is stored and no sound is
// played.
void ShopButtonController::unlockAndSelect(bool withSound) {
    ShopButtonContainerController* c = buttonContainer.get();
    GameManager* gm = managerOf(c);
    isLocked = false;
    isSelected = true;
    // Both keys go in one transaction, so the store never names a selected skin whose unlock was
    // lost.
    if (gm)
        gm->store().transaction([&] {
            gm->store().setInt(keys::SkinUnlocked(skin.name), 1);
            gm->store().setString(keys::SelectedSkin(skinTypeName(skin.skinType)), skin.name);
        });
    if (c) {
        // Must precede RefreshButtons, which recomputes isSelected from selectedButton and would
        // otherwise deselect this button again.
        c->selectedButton = eng::Ref<ShopButtonController>(*this);
        c->RefreshButtons();
    }
    // The tab's refresh reaches only its buttons in use; this redraw covers a button outside them
    // or without a tab.
    UpdateUI();
    if (gm && withSound) gm->PlaySound(GameManager::GameSound::GemPurchase);
}
