/*
 * Sells a random locked skin for gems. A press refreshes price and usability, collects the
 * candidates and, with two or more of them, starts a chain of timed rounds in which each round
 * highlights a candidate and schedules the next. The last round pays, unlocks and raises the
 * stored unlock count inside one store transaction. unlockInProgress blocks further presses from
 * the start of a purchase until it completes or is called off, so a path that ends the roulette
 * has to clear it.
 */
#include "shop/unlock_button_controller.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "game/stored_values.hpp"
#include "shop/shop_button_container_controller.hpp"
#include "shop/shop_button_controller.hpp"
#include "shop/shop_controller.hpp"
#include "shop/shop_frame.hpp"

namespace {

// The manager is reached through the container and its shop; a missing link on the way gives null,
// which the callers test for.
GameManager* unlockManagerOf(const ShopButtonContainerController* container) {
    const ShopController* shop = container ? container->shop.get() : nullptr;
    return shop ? shop->gameManager.get() : nullptr;
}

}  // namespace

void UnlockButtonController::InitUnlockButton(ShopButtonContainerController& container) {
    buttonContainer = eng::Ref<ShopButtonContainerController>(container);
    Refresh();
}

// The count is clamped at both ends of the list. With amounts {100, 200, 300}, 0 unlocks give 100,
// 2 give 300, 7 still give 300, and a negative count gives 100.
int UnlockButtonController::PriceAfter(int unlocksDone) const {
    if (purchaseAmounts.empty()) return 0;
    const size_t last = purchaseAmounts.size() - 1;
    return purchaseAmounts[std::min(static_cast<size_t>(std::max(unlocksDone, 0)), last)];
}

void UnlockButtonController::Refresh() {
    ShopButtonContainerController* c = buttonContainer.get();
    GameManager* gm = unlockManagerOf(c);
    if (!c || !gm) return;
    // The count comes from the store on each refresh and is kept per skin type, so each type
    // climbs its own price ladder.
    currentAmountIndex =
        stored::read(gm->store(), keys::CurrentUnlockIndex(skinTypeName(c->skinType)));
    currentPurchaseAmount = PriceAfter(currentAmountIndex);
    // Video skins count as locked but are never picked: with only those left the
    // button has nothing to buy.
    int candidates = 0;
    c->forEachButton(
        [&](const ShopButtonController& b) { candidates += b.isLocked && !b.isRewardVideo; });
    // An empty price list needs its own test, because PriceAfter then returns 0 and a wallet of 0
    // gems would cover it. At a price of 200, 199 gems leave the button disabled and 200 enable
    // it.
    enabled = candidates > 0 && !purchaseAmounts.empty() &&
              gm->wallet.currentGemCount >= currentPurchaseAmount;
    UpdateUI();
}

bool UnlockButtonController::ItemsArePurchasable() {
    // Refreshes first, so the answer follows the present wallet and locks rather than the last
    // drawing.
    Refresh();
    return enabled;
}

void UnlockButtonController::UpdateUI() {
    if (eng::Label* text = amountText.get()) {
        text->text = std::to_string(currentPurchaseAmount);
        text->color = enabled ? enabledTextColor : disabledTextColor;
    }
    if (enabled)
        paintFrame(outline, fill, shadow, enabledOutlineColor, enabledFillColor,
                   enabledShadowColor);
    else
        paintFrame(outline, fill, shadow, disabledOutlineColor, disabledFillColor,
                   disabledShadowColor);
}

void UnlockButtonController::OnUserPressedButton() {
    if (unlockInProgress) return;  // the roulette is rolling
    Refresh();
    if (!enabled)
        DoDeclineAnimation();
    else
        MakePurchase();
}

// Expects a press that found the button enabled. A single candidate is bought at once, since there
// is nothing to roll between; two or more start the roulette at round 0.
void UnlockButtonController::MakePurchase() {
    ShopButtonContainerController* c = buttonContainer.get();
    if (!c) return;
    unlockInProgress = true;
    c->PopulateUnlockCandidates();
    if (c->randomUnlockCandidates.empty()) {
        endRouletteWithoutPurchase();
    } else if (c->randomUnlockCandidates.size() == 1) {
        if (ShopButtonController* only = c->randomUnlockCandidates.front().get())
            UnlockButton(*only);
        else
            endRouletteWithoutPurchase();
    } else {
        currentRandomCycleNumber = 0;
        DoRandomSelectionCycle();
        if (GameManager* gm = unlockManagerOf(c)) gm->PlaySound(GameManager::GameSound::UITap);
    }
}

// Runs one round of the roulette and is called again by its own timer. The candidate list is
// filled once in MakePurchase, and later rounds can only shrink it.
void UnlockButtonController::DoRandomSelectionCycle() {
    ShopButtonContainerController* c = buttonContainer.get();
    GameManager* gm = unlockManagerOf(c);
    if (!c || !gm) {
        unlockInProgress = false;
        return;
    }
    // A candidate bought some other way while the roulette rolls is no longer one.
    std::erase_if(c->randomUnlockCandidates, [](const eng::Ref<ShopButtonController>& ref) {
        const ShopButtonController* b = ref.get();
        return !b || !b->isLocked;
    });
    if (c->randomUnlockCandidates.empty()) {
        endRouletteWithoutPurchase();
        return;
    }
    // The test is made before the count goes up, so rounds 0 to randomCycleCount each highlight a
    // button. With a count of 3 there are four highlights, and the fifth call buys.
    if (currentRandomCycleNumber > randomCycleCount) {
        gm->DoHaptic(platform::HapticType::Success);
        currentRandomCycleNumber = 0;
        // The skin bought is the one highlighted last, so the player gets what the roulette
        // stopped on; if it was unlocked in the meantime, another candidate is drawn.
        ShopButtonController* pick = currentRandomlySelectedButton.get();
        if (!pick || !pick->isLocked) pick = c->GetRandomlySelectedButton();
        if (pick)
            UnlockButton(*pick);
        else
            endRouletteWithoutPurchase();
        return;
    }
    gm->DoHaptic(platform::HapticType::Selection);
    ShopButtonController* pick = c->GetRandomlySelectedButton();
    currentRandomlySelectedButton = eng::Ref<ShopButtonController>(pick);
    if (pick) c->SetHighlghtedButton(*pick);
    nextCycle_ = eng::Tweens::install(world())
                     .after(randomCycleDuration, [this] { DoRandomSelectionCycle(); })
                     .scaled()
                     .owner(eng::ObjectRef(this));
    ++currentRandomCycleNumber;
    gm->PlaySound(GameManager::GameSound::UITick);
}

void UnlockButtonController::UnlockButton(ShopButtonController& button) {
    ShopButtonContainerController* c = buttonContainer.get();
    GameManager* gm = unlockManagerOf(c);
    if (!c || !gm) {
        unlockInProgress = false;
        return;
    }
    clearHighlights();
    // The gems, the skin, the selection and the next price land in one commit.
    bool bought = false;
    gm->store().transaction([&] {
        if (!gm->MakeGemPurchase(currentPurchaseAmount)) return;
        button.UnlockAndSelect();
        OnPurchaseComplete();
        bought = true;
    });
    // The gems went elsewhere while the roulette rolled.
    if (!bought) endRouletteWithoutPurchase();
}

// Runs inside the transaction of UnlockButton, after the gems are paid and the skin is unlocked.
// The stored count goes up before Refresh, which reads it back to show the next price.
void UnlockButtonController::OnPurchaseComplete() {
    ShopButtonContainerController* c = buttonContainer.get();
    GameManager* gm = unlockManagerOf(c);
    unlockInProgress = false;
    if (!c || !gm) return;
    eng::KeyValueStore& store = gm->store();
    const std::string key = keys::CurrentUnlockIndex(skinTypeName(c->skinType));
    store.setInt(key, stored::add(stored::read(store, key), 1));
    if (c->skinType == ShopSkin::SkinType::Head) store.setInt(keys::HeadSkinPurchased, 1);
    Refresh();
    gm->PlaySound(GameManager::GameSound::UIActionCompletePositive);
}

void UnlockButtonController::endRouletteWithoutPurchase() {
    // A round still waiting on the timer would otherwise fire after the reset and roll on without
    // a press.
    if (eng::Tweens* tweens = world().system<eng::Tweens>()) tweens->kill(nextCycle_);
    nextCycle_ = {};
    unlockInProgress = false;
    currentRandomCycleNumber = 0;
    clearHighlights();
    Refresh();
    DoDeclineAnimation();
}

void UnlockButtonController::clearHighlights() {
    if (ShopButtonContainerController* c = buttonContainer.get())
        c->forEachButton([](ShopButtonController& b) {
            if (b.randomHighlightActive) b.SetRandomHighlight(false);
        });
}

bool UnlockButtonController::RouletteRunning() const {
    const eng::Tweens* tweens = world().system<eng::Tweens>();
    return tweens && tweens->isActive(nextCycle_);
}

void UnlockButtonController::RecoverStoppedRoulette() {
    // The flag set with no timer running means the chain was cut off and no later round will clear
    // it. A roulette that is still rolling is left alone, and unlike a failed purchase this reset
    // plays no decline.
    if (!unlockInProgress || RouletteRunning()) return;
    unlockInProgress = false;
    currentRandomCycleNumber = 0;
    clearHighlights();
    Refresh();
}

void UnlockButtonController::DoDeclineAnimation() {
    ShopButtonContainerController* c = buttonContainer.get();
    if (GameManager* gm = unlockManagerOf(c)) gm->DoHaptic(platform::HapticType::Failure, true);
    eng::Image* frame = outline.get();
    eng::Tweens* tweens = world().system<eng::Tweens>();
    // A punch still swinging is not doubled: it would leave the frame off its rest.
    if (!frame || !tweens || tweens->isActive(declinePunch_)) return;
    declinePunch_ = tweens->punchPosition(frame->node(), eng::Vec3(1, 0, 0), 0.25f, 10, 1);
}
