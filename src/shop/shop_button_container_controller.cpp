/*
 * Hands the shop's skins of one type to a row of buttons and keeps a single one of them selected.
 * InitButtonContainer must run first: it sets activeButtonCount, which bounds every walk through
 * forEachButton, and so all the queries. Presses and unlocks come in from the buttons, change
 * selectedButton and end in RefreshButtons, which copies the selection into each button and tells
 * the shop which skin to wear. The price and count queries read what the buttons worked out at
 * their last redraw.
 */
#include "shop/shop_button_container_controller.hpp"

#include "engine/core/node.hpp"
#include "engine/store/key_value_store.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "game/stored_values.hpp"
#include "shop/shop_button_controller.hpp"
#include "shop/shop_controller.hpp"
#include "shop/unlock_button_controller.hpp"

void ShopButtonContainerController::InitButtonContainer(ShopController& owner) {
    shop = eng::Ref<ShopController>(owner);
    GameManager* gm = owner.gameManager.get();
    const std::string& stored = skinType == ShopSkin::SkinType::Body ? owner.selectedBodySkinName
                                                                     : owner.selectedHeadSkinName;
    // If no skin matches the stored name, the selection stays empty and RefreshButtons dresses
    // nobody.
    selectedButton.reset();
    // k counts only skins of this tab's type. With Body, Head, Body in the table, the body tab
    // gives its buttons 0 and 1 to the first and third skins.
    int k = 0;
    for (const ShopSkin& s : owner.skins) {
        if (s.skinType != skinType) continue;
        if (k >= static_cast<int>(buttons.size())) break;  // the checker keeps this from happening
        ShopButtonController* button = buttons[static_cast<size_t>(k)].get();
        // A dead button still uses up its place, so the skins after it keep their own button
        // index.
        if (!button) {
            ++k;
            continue;
        }
        const bool owned = gm && stored::read(gm->store(), keys::SkinUnlocked(s.name)) == 1;
        bool selected = s.name == stored;
        // A default body skin stands for the first-start selection, whatever its name.
        if (s.isDefaultSkin && stored == keys::kSelectedBodySkinDefault) selected = true;
        // A default skin is open without any stored key.
        const bool locked = !s.isDefaultSkin && !owned;
        button->InitButton(*this, selected, locked, s.isRewardVideo, k, s);
        button->node().setActive(true);
        if (selected) selectedButton = eng::Ref<ShopButtonController>(*button);
        ++k;
    }
    activeButtonCount = k;
    for (size_t i = static_cast<size_t>(k); i < buttons.size(); ++i)
        if (ShopButtonController* unused = buttons[i].get()) unused->node().setActive(false);
    // The unlock button starts last, once the count and the lock state of each button are in place
    // for it to query.
    if (UnlockButtonController* u = unlockButton.get()) u->InitUnlockButton(*this);
}

// The button has already stored its skin as the selected one. Pressing the worn skin again changes
// nothing and plays no sound.
void ShopButtonContainerController::OnButtonPressed(ShopButtonController& button) {
    if (selectedButton.get() == &button) return;
    selectedButton = eng::Ref<ShopButtonController>(button);
    RefreshButtons();
    if (ShopController* s = shop.get())
        if (GameManager* gm = s->gameManager.get()) gm->PlaySound(GameManager::GameSound::UITap);
}

// Unlike a press, this refreshes even when the button is already the selected one, because its
// lock state has changed.
void ShopButtonContainerController::OnButtonUnlocked(ShopButtonController& button) {
    selectedButton = eng::Ref<ShopButtonController>(button);
    RefreshButtons();
}

void ShopButtonContainerController::StartRVPurchase(ShopButtonController& button) {
    ShopController* s = shop.get();
    if (!s) return;
    s->StartRVPurchase(*this, button);
    if (GameManager* gm = s->gameManager.get()) gm->PlaySound(GameManager::GameSound::UITap);
}

// UnlockAndSelect stores the ownership and comes back to this tab through RefreshButtons, so
// nothing more is left to do here.
void ShopButtonContainerController::CompleteRVPurchase(ShopButtonController& button) {
    button.UnlockAndSelect();
}

void ShopButtonContainerController::RefreshUnlockUI() {
    if (UnlockButtonController* u = unlockButton.get()) u->Refresh();
}

// isSelected is rewritten on each button in use from the one selectedButton, so a flag set on a
// button alone does not survive this. The shop is told after the redraws, and only if something is
// selected.
void ShopButtonContainerController::RefreshButtons() {
    ShopButtonController* selected = selectedButton.get();
    forEachButton([&](ShopButtonController& b) {
        b.isSelected = &b == selected;
        b.UpdateUI();
    });
    if (selected)
        if (ShopController* s = shop.get()) s->OnSkinChanged(selected->skin);
}

int ShopButtonContainerController::GetLockedButtonCount() const {
    int count = 0;
    forEachButton([&](const ShopButtonController& b) { count += b.isLocked ? 1 : 0; });
    return count;
}

// The list is a snapshot: a button unlocked later stays in it until this runs again.
void ShopButtonContainerController::PopulateUnlockCandidates() {
    randomUnlockCandidates.clear();
    forEachButton([&](ShopButtonController& b) {
        if (b.isLocked && !b.isRewardVideo)
            randomUnlockCandidates.push_back(eng::Ref<ShopButtonController>(b));
    });
}

// Only candidates lose their highlight, so a lit button that has dropped out of the list must be
// cleared by other means.
void ShopButtonContainerController::SetHighlghtedButton(ShopButtonController& button) {
    button.SetRandomHighlight(true);
    for (const eng::Ref<ShopButtonController>& ref : randomUnlockCandidates)
        if (ShopButtonController* other = ref.get();
            other && other != &button && other->randomHighlightActive)
            other->SetRandomHighlight(false);
}

// Returns null with no candidates, and also when the drawn button no longer exists, so callers
// must check. With two live candidates the picks simply alternate: after A, each draw of A is
// thrown away until B comes.
ShopButtonController* ShopButtonContainerController::GetRandomlySelectedButton() {
    const int count = static_cast<int>(randomUnlockCandidates.size());
    if (count == 0) return nullptr;
    ShopButtonController* last = lastRandomlySelectedButton.get();
    eng::Random& random = world().random();
    ShopButtonController* pick = nullptr;
    // Drawn again while it repeats the previous pick; with one candidate it may.
    do {
        pick = randomUnlockCandidates[static_cast<size_t>(random.range(0, count))].get();
    } while (count > 1 && pick == last && last);
    lastRandomlySelectedButton = eng::Ref<ShopButtonController>(pick);
    return pick;
}

void ShopButtonContainerController::RefreshUIState() {
    forEachButton([](ShopButtonController& b) { b.UpdateUI(); });
}

int ShopButtonContainerController::GetPurchasableItemCount() const {
    int count = 0;
    forEachButton(
        [&](const ShopButtonController& b) { count += b.itemPurchasableWithGems ? 1 : 0; });
    return count;
}

// A skin counts as affordable by its last UpdateUI, not by the wallet now; call RefreshUIState
// first if the gems have changed.
int ShopButtonContainerController::GetLeastExpensivePurchasableItemPrice() const {
    int cheapest = kNothingPurchasable;
    forEachButton([&](const ShopButtonController& b) {
        if (b.itemPurchasableWithGems && b.price < cheapest) cheapest = b.price;
    });
    return cheapest;
}
