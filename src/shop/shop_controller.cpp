/*
 * Runs the shop screen between the game manager, which holds the store, the wallet and the game
 * state, and the tabs, button containers and video button that draw it. InitShop must come first,
 * since it sets the manager reference that most methods return early without and passes this
 * controller to the child controls. OpenShop and CloseShop bracket a visit; in between, tab and
 * skin changes end in UpdateUI. A purchase by video takes two steps: StartRVPurchase remembers the
 * container and button and asks for the video, and CompleteRVPurchase hands that pair back to the
 * container.
 */
#include "shop/shop_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "game/stored_values.hpp"
#include "platform/services.hpp"
#include "shop/purchase_rv_button_controller.hpp"
#include "shop/shop_button_container_controller.hpp"
#include "shop/shop_button_controller.hpp"
#include "shop/tab_container_controller.hpp"
#include "shop/tab_controller.hpp"
#include "shop/unlock_button_controller.hpp"

using SkinType = ShopSkin::SkinType;

// The manager reference is set before the selections are read, because storedSelection reaches the
// store through it. Both names are in place before the containers are initialised with this
// controller.
void ShopController::InitShop(GameManager& manager) {
    gameManager = eng::Ref<GameManager>(manager);
    selectedBodySkinName = storedSelection(SkinType::Body);
    selectedHeadSkinName = storedSelection(SkinType::Head);
    if (TabContainerController* t = tabs.get()) t->InitTabs(*this);
    if (ShopButtonContainerController* c = bodyButtons.get()) c->InitButtonContainer(*this);
    if (ShopButtonContainerController* c = headButtons.get()) c->InitButtonContainer(*this);
    if (PurchaseRVButtonController* b = purchaseRVButton.get()) b->InitButton(*this);
    HideUI();
}

// Gives a name that can be worn: it must be in the table with this type and be a default or owned.
// Anything else is logged and replaced by the default. Without a manager it returns the default
// and leaves the store alone.
std::string ShopController::storedSelection(SkinType type) {
    const std::string key = keys::SelectedSkin(skinTypeName(type));
    const std::string fallback =
        type == SkinType::Body ? keys::kSelectedBodySkinDefault : keys::kSelectedHeadSkinDefault;
    GameManager* gm = gameManager.get();
    if (!gm) return fallback;
    eng::KeyValueStore& store = gm->store();
    const std::string name = store.getString(key, fallback);
    // Name and type must both match, so a head skin's name stored under the body key counts as
    // unknown.
    const Skin* named = nullptr;
    for (const Skin& s : skins)
        if (s.name == name && s.skinType == type) named = &s;
    // Only owned skins are worn; a default is always owned.
    if (named && (named->isDefaultSkin || name == fallback ||
                  stored::read(store, keys::SkinUnlocked(name)) == 1))
        return name;
    // A skin that left the table, or damage: the player would otherwise wear nothing, or
    // wear a skin it never bought.
    const std::string what = named ? std::string("a skin the player does not own")
                                   : std::string("no ") + skinTypeName(type) + " skin of the shop";
    eng::logWarning("store: " + key + " names \"" + name + "\", which is " + what +
                    "; it reads as " + fallback);
    // The repair is written back, so whoever reads this key next finds the same name this call
    // returned.
    store.setString(key, fallback);
    return fallback;
}

// Sends the game manager the skin of each container's selected button, body first. Unlike
// OnSkinChanged it leaves the demo player and the screen as they are.
void ShopController::TriggerSkinChangeEvent() {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    for (ShopButtonContainerController* c : {bodyButtons.get(), headButtons.get()})
        if (c)
            if (ShopButtonController* selected = c->selectedButton.get())
                gm->OnSkinChanged(selected->skin);
}

void ShopController::OpenShop() {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    gm->EnableShopDemo();
    if (eng::Node* promo = gm->ui.publisherCrossPromo.get()) promo->setActive(false);
    gm->services().publisher().hideCrossPromo();
    gm->state = GameManager::GameState::InShopUI;
    ShowUI();
    // This draws the tab left selected by the last visit; the choice by price further down may
    // still switch it.
    UpdateUI();
    for (ShopButtonContainerController* c : {bodyButtons.get(), headButtons.get()})
        if (c)
            if (ShopButtonController* selected = c->selectedButton.get())
                dressShopDemo(selected->skin);
    // Only levels of a non-default type have their bonus title switched off; CloseShop tests the
    // same condition to bring it back, so the two must change together.
    if (LevelController* level = gm->currentLevel.get();
        level && level->levelType != LevelController::LevelType::Default)
        if (eng::Label* t = gm->ui.bonusLevelTitleText.get()) t->node().setActive(false);
    for (ShopButtonContainerController* c : {bodyButtons.get(), headButtons.get()})
        if (c)
            if (UnlockButtonController* u = c->unlockButton.get()) u->RecoverStoppedRoulette();
    // The tab with the cheaper skin the player can buy now; a tie, or nothing to buy,
    // opens the body tab.
    RefreshButtonUI();
    const int body = bodyButtons ? bodyButtons->GetLeastExpensivePurchasableItemPrice()
                                 : ShopButtonContainerController::kNothingPurchasable;
    const int head = headButtons ? headButtons->GetLeastExpensivePurchasableItemPrice()
                                 : ShopButtonContainerController::kNothingPurchasable;
    if (TabContainerController* t = tabs.get()) {
        // Tab 0 is body and tab 1 is head. A body price of 300 against a head price of 200 gives
        // 1; 200 against 200 gives 0, because the comparison is strict.
        const size_t index = head < body ? 1 : 0;
        if (index < t->tabs.size())
            if (TabController* tab = t->tabs[index].get()) t->OnTabPressedByUser(*tab);
    }
    if (PurchaseRVButtonController* b = purchaseRVButton.get()) b->Refresh();
    RefreshButtonUI();
    gm->PlaySound(GameManager::GameSound::UIOpen);
}

// A press while the screen is hidden is ignored, so the closing sound and state change do not run
// again.
void ShopController::OnUserPressedCloseButton() {
    if (isOpen()) CloseShop();
}

void ShopController::CloseShop() {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    gm->DisableShopDemo();
    // Asked on the way out, after the player's last purchase, so the alert icon reflects what the
    // remaining gems can still buy.
    const bool purchasable = ItemsArePurchasable();
    if (eng::Node* alert = gm->ui.alertIcon.get()) alert->setActive(purchasable);
    if (LevelController* level = gm->currentLevel.get();
        level && level->levelType != LevelController::LevelType::Default)
        if (eng::Label* t = gm->ui.bonusLevelTitleText.get()) t->node().setActive(true);
    HideUI();
    gm->OnShopClosed();
    gm->PlaySound(GameManager::GameSound::UIClose);
    gm->ShowCrossPromo();
    gm->state = GameManager::GameState::WaitingForStart;
}

void ShopController::ShowUI() {
    if (eng::Node* n = mainUIContainer.get()) n->setActive(true);
}

void ShopController::HideUI() {
    if (eng::Node* n = mainUIContainer.get()) n->setActive(false);
}

// The container node's own active flag is the only record of being open, so ShowUI and HideUI have
// nothing else to keep in step. Without a container the shop counts as closed.
bool ShopController::isOpen() const {
    const eng::Node* n = mainUIContainer.get();
    return n && n->activeSelf();
}

int ShopController::selectedTabIndex() const {
    const TabContainerController* t = tabs.get();
    return t ? t->selectedTabIndex : 0;
}

// Shows the container of the selected tab and hides the other. Only the shown one gets its unlock
// button refreshed here; RefreshButtonUI covers the buttons of both.
void ShopController::UpdateUI() {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    if (eng::Label* text = gemCountText.get())
        text->text = std::to_string(gm->wallet.currentGemCount);
    // Any index other than 0 means the head tab; without a tab container the index is 0, so body
    // is shown.
    const bool headTab = selectedTabIndex() != 0;
    ShopButtonContainerController* shown = headTab ? headButtons.get() : bodyButtons.get();
    ShopButtonContainerController* hidden = headTab ? bodyButtons.get() : headButtons.get();
    if (hidden) hidden->node().setActive(false);
    if (shown) {
        shown->node().setActive(true);
        shown->RefreshUnlockUI();
    }
    if (PurchaseRVButtonController* b = purchaseRVButton.get()) b->Refresh();
}

void ShopController::RefreshButtonUI() {
    if (ShopButtonContainerController* c = bodyButtons.get()) c->RefreshUIState();
    if (ShopButtonContainerController* c = headButtons.get()) c->RefreshUIState();
    if (PurchaseRVButtonController* b = purchaseRVButton.get()) b->Refresh();
}

// The index is not used: UpdateUI reads it from the tab container, which must therefore have
// stored the new selectedTabIndex before calling this.
void ShopController::OnTabSelected(int) {
    UpdateUI();
    RefreshButtonUI();
}

void ShopController::OnSkinChanged(const Skin& skin) {
    if (GameManager* gm = gameManager.get()) gm->OnSkinChanged(skin);
    dressShopDemo(skin);
    UpdateUI();
}

void ShopController::dressShopDemo(const Skin& skin) {
    if (GameManager* gm = gameManager.get())
        if (PlayerController* demo = gm->cast.shopDemoPlayer.get()) demo->ApplySkin(skin);
}

// Not a plain query: it refreshes the buttons of both tabs first, so the answer does not rest on
// an outdated state.
bool ShopController::ItemsArePurchasable() {
    RefreshButtonUI();
    return (bodyButtons && bodyButtons->ItemsArePurchasable()) ||
           (headButtons && headButtons->ItemsArePurchasable());
}

// True until the stored head-skin flag is 1; a missing flag reads as 0 and a missing manager also
// gives true.
bool ShopController::AutoPromptEnabled() const {
    const GameManager* gm = gameManager.get();
    return !gm || gm->store().getInt(keys::HeadSkinPurchased, 0) != 1;
}

void ShopController::StartRVPurchase(ShopButtonContainerController& container,
                                     ShopButtonController& button) {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    // Checked before the pair is recorded: a second tap would otherwise replace the button that
    // the awaited video is to pay for.
    if (awaitingVideoAnswer) return;
    currentlyPurchasingButtonContainer = eng::Ref<ShopButtonContainerController>(container);
    currentlyPurchasingButton = eng::Ref<ShopButtonController>(button);
    RequestVideo("Shop_Skin");
}

// True means only that the request was made, not that the video was watched. Further requests are
// refused until OnVideoAnswered clears the flag.
bool ShopController::RequestVideo(const std::string& placement) {
    GameManager* gm = gameManager.get();
    if (!gm || awaitingVideoAnswer) return false;
    awaitingVideoAnswer = true;  // before the request: an answer may come inside it
    gm->ShowRewardedVideo(placement);
    return true;
}

// Both references must still resolve; if either object is gone, nothing is bought.
void ShopController::CompleteRVPurchase() {
    ShopButtonContainerController* container = currentlyPurchasingButtonContainer.get();
    ShopButtonController* button = currentlyPurchasingButton.get();
    if (container && button) container->CompleteRVPurchase(*button);
}

// Repeats the store-dependent part of InitShop, names before containers, and leaves the tabs and
// the screen's visibility alone.
void ShopController::ReloadButtons() {
    // What was bought or claimed since start-up is worn: the buttons follow the store.
    selectedBodySkinName = storedSelection(SkinType::Body);
    selectedHeadSkinName = storedSelection(SkinType::Head);
    if (ShopButtonContainerController* c = bodyButtons.get()) c->InitButtonContainer(*this);
    if (ShopButtonContainerController* c = headButtons.get()) c->InitButtonContainer(*this);
    if (PurchaseRVButtonController* b = purchaseRVButton.get()) b->InitButton(*this);
}

// Returns an index into the whole skin table, not a position among the body skins.
int ShopController::GetRandomBodySkinIndex() {
    int bodies = 0;
    for (const Skin& s : skins)
        if (s.skinType == SkinType::Body) ++bodies;
    if (bodies == 0) return 0;  // content always has one
    // The pick-th body skin in table order.
    int pick = world().random().range(0, bodies);
    // The type test comes first, so pick counts down on body skins only. In a table of body, head,
    // body with pick 1, index 0 lowers it to 0, index 1 is passed over and index 2 is returned.
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i].skinType == SkinType::Body && pick-- == 0) return static_cast<int>(i);
    return 0;
}
