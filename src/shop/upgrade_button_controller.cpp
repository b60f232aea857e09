/*
 * Sells levels of one upgrade type for gems or, when the gems fall short, for a rewarded video.
 * Refresh reads level and price from the store and decides between the gem and the video look; a
 * press then pays in gems or asks the manager for the video, whose payout arrives through
 * CompleteRVPurchase. Both ways save through SaveLevelPurchase, refresh the button and then tell
 * the manager. upgradeType has to be set before InitUpgradeButton, since it selects the icon and
 * the store keys.
 */
#include "shop/upgrade_button_controller.hpp"

#include <climits>
#include <cmath>

#include "engine/core/node.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "game/stored_values.hpp"

namespace {

void setShown(const eng::Ref<eng::Node>& node, bool shown) {
    if (eng::Node* n = node.get()) n->setActive(shown);
}

}  // namespace

// The names go into the store keys and the video placement, so changing one would cut the button
// off from the levels already saved.
const char* UpgradeButtonController::typeName(UpgradeType type) {
    switch (type) {
        case UpgradeType::Speed:
            return "Speed";
        case UpgradeType::Taller:
            return "Taller";
        case UpgradeType::Wider:
            return "Wider";
    }
    return "Speed";
}

std::string UpgradeButtonController::levelKey() const {
    return keys::UpgradeLevel(typeName(upgradeType));
}

std::string UpgradeButtonController::costKey() const {
    return keys::UpgradeCost(typeName(upgradeType));
}

std::string UpgradeButtonController::videoPlacement() const {
    return std::string("Upgrade_") + typeName(upgradeType);
}

int UpgradeButtonController::NextCost(int startingCost, int storedCost) {
    // The first purchase is made at the starting cost, whether that is stored or still 0, and adds
    // a flat 10. From 50 the prices run 60, 66, 73 (from 72.6), 80 (from 80.3) and 88.
    if (storedCost == 0 || storedCost == startingCost) return stored::add(startingCost, 10);
    // Kept apart so no fused multiply-add changes where a half lands.
    volatile float tenth = static_cast<float>(storedCost) * 0.1f;
    const float next = std::nearbyint(tenth + static_cast<float>(storedCost));
    // A price past the largest wallet stays there instead of wrapping round.
    if (next >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(next);
}

void UpgradeButtonController::InitUpgradeButton(GameManager& manager) {
    gameManager = eng::Ref<GameManager>(manager);
    SetActiveIconImage(static_cast<int>(upgradeType));
    Refresh();
}

void UpgradeButtonController::SetActiveIconImage(int index) {
    for (int i = 0; i < kTypeCount; ++i)
        if (eng::Image* icon = iconImages[i].get()) icon->node().setActive(i == index);
}

void UpgradeButtonController::Refresh() {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    eng::KeyValueStore& store = gm->store();
    currentLevel = stored::read(store, levelKey());
    currentCost = stored::read(store, costKey());
    // The starting cost is filled in here without being stored, so 0 in the store keeps meaning
    // never bought.
    if (currentCost == 0) currentCost = startingCost;
    if (eng::Label* t = costText.get()) t->text = std::to_string(currentCost);
    if (eng::Label* t = levelText.get()) t->text = "关卡 " + std::to_string(currentLevel);

    // At the top level there is nothing more to sell: the price greys out.
    const bool forSale = currentLevel < kMostLevel;
    const bool affordable = forSale && gm->wallet.currentGemCount >= currentCost;
    const bool video = forSale && !affordable && gm->RewardedVideoAvailable();
    // One of the two overlays is shown at a time. With a price of 60 and 40 gems, a loaded video
    // shows the video overlay; without one the gem overlay stays, greyed out, and the button is
    // disabled.
    setShown(rvOverlay, video);
    setShown(gemOverlay, !video);
    if (!video) {
        if (eng::Label* t = costText.get())
            t->color = affordable ? costTextEnabled : costTextDisabled;
        if (eng::Image* gem = gemImage.get())
            gem->color = eng::Color{1, 1, 1, affordable ? 1 : 0.5f};
    }
    buttonEnabled = affordable || video;
}

void UpgradeButtonController::OnPlayerPressedButton() {
    GameManager* gm = gameManager.get();
    if (!gm || !buttonEnabled) return;
    gm->PlaySound(GameManager::GameSound::UITap);
    // buttonEnabled dates from the last Refresh, so the wallet is compared again here to choose
    // between gems and video.
    if (gm->wallet.currentGemCount < currentCost) {
        StartRVPurchase();
        return;
    }
    // The gems, the level and the price are kept together or not at all.
    bool paid = false;
    gm->store().transaction([&] {
        paid = gm->MakeGemPurchase(currentCost);
        if (paid) SaveLevelPurchase();
    });
    if (!paid) {
        gm->DoHaptic(platform::HapticType::Failure, true);
        return;
    }
    gm->PlaySound(GameManager::GameSound::GemPurchase);
    Refresh();
    gm->OnUpgradeComplete(*this);
}

void UpgradeButtonController::StartRVPurchase() {
    if (GameManager* gm = gameManager.get()) gm->OnUpgradeRVPurchaseRequested(*this);
}

// No gems are taken here, yet the price rises just as after a gem purchase.
void UpgradeButtonController::CompleteRVPurchase() {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    SaveLevelPurchase();
    Refresh();
    gm->OnUpgradeComplete(*this);
}

void UpgradeButtonController::SaveLevelPurchase() {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    eng::KeyValueStore& store = gm->store();
    // Level and price are worked out from the stored values, not from the fields, which may be
    // older.
    const int level = stored::read(store, levelKey());
    const int cost = NextCost(startingCost, stored::read(store, costKey()));
    // The level stops at kMostLevel: 999 becomes 1000, and 1000 stays.
    const int nextLevel = level < kMostLevel ? level + 1 : level;
    store.transaction([&] {
        store.setInt(levelKey(), nextLevel);
        store.setInt(costKey(), cost);
    });
    currentLevel = nextLevel;
    currentCost = cost;
}
