/*
 * Fills a meter towards a free skin, one step per display, and offers the skin for a video once it
 * is full. StartProgressionDisplay picks the skin and calls progressBy, which works out and stores
 * the new percentage; a tween then drives UpdateProgress and ends in ProgressComplete, where the
 * claim or the speed-up button may appear. The skin's name and percentage live in the store and
 * are read again for each display, so progress outlasts a session. InitSkinProgression must run
 * first, because the store, the shop and the videos are all reached through the manager.
 */
#include "shop/skin_progression_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/store/key_value_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "game/stored_values.hpp"
#include "shop/shop_controller.hpp"
#include "ui/rv_decline_button_controller.hpp"

namespace {

void setShown(const eng::Ref<eng::Node>& node, bool shown) {
    if (eng::Node* n = node.get()) n->setActive(shown);
}

// Serves references to components, which are shown through their node. A reference to a node
// itself takes the plain overload above, since a non-template wins an equal match.
template <class C>
void setShown(const eng::Ref<C>& component, bool shown) {
    if (C* c = component.get()) c->node().setActive(shown);
}

std::string percentText(int percent) {
    return std::to_string(percent) + "%";
}

}  // namespace

void SkinProgressionController::InitSkinProgression(GameManager& manager) {
    gameManager = eng::Ref<GameManager>(manager);
    if (eng::Image* fill = skinFillImage.get()) fill->setFillAmount(0);
}

// ---- choosing the skin ----

const ShopSkin* SkinProgressionController::skinNamed(const std::string& name) const {
    const GameManager* manager = gameManager.get();
    const ShopController* shop = manager ? manager->ui.shop.get() : nullptr;
    if (!shop) return nullptr;
    // The pointer leads into the shop's own table and holds only while that table is unchanged,
    // which is why GetCurrentlyProgressingSkin hands out a copy.
    for (const ShopSkin& skin : shop->skins)
        if (skin.name == name) return &skin;
    return nullptr;
}

// Looks at the stored unlock flag alone; a skin's isDefaultSkin is not consulted.
bool SkinProgressionController::owned(const std::string& name) const {
    GameManager* manager = gameManager.get();
    return manager && manager->store().getInt(keys::SkinUnlocked(name), 0) == 1;
}

// May write to the store: when no skin is chosen or the chosen one is owned by now, it moves the
// meter to the next skin and sets its progress to 0.
std::optional<ShopSkin> SkinProgressionController::GetCurrentlyProgressingSkin() {
    GameManager* manager = gameManager.get();
    if (!manager) return std::nullopt;
    currentProgressingSkinName = manager->store().getString(keys::ProgressSkin, "");
    // Nothing chosen yet, or bought in the shop meanwhile: on to the next one.
    if (currentProgressingSkinName.empty() || owned(currentProgressingSkinName))
        ResetSavedProgression();
    // Still empty after the reset means the list has no unowned skin left.
    if (currentProgressingSkinName.empty()) return std::nullopt;
    const ShopSkin* skin = skinNamed(currentProgressingSkinName);
    // A stored name that is not in the shop's table yields no skin, and the stored progress is
    // left as it is.
    if (!skin) return std::nullopt;
    return *skin;
}

// Moves on to the next unowned skin in list order. With A, B, C, D, the meter on B and C owned, D
// is next; from D the search starts again at A. When the current skin is the only unowned one, it
// is chosen again from 0.
void SkinProgressionController::ResetSavedProgression() {
    GameManager* manager = gameManager.get();
    if (!manager) return;
    eng::KeyValueStore& store = manager->store();
    // Also drops the copy of the current skin, so a caller that still needs it must copy it
    // beforehand, as ClaimSkin does.
    auto start = [&](const std::string& name) {
        currentProgressingSkinName = name;
        currentProgressingSkin.reset();
        // The name and its restart belong together.
        store.transaction([&] {
            store.setString(keys::ProgressSkin, name);
            store.setInt(keys::CurrentProgressAmount, 0);
        });
    };
    // The next unowned skin after the current one...
    auto current =
        std::find(orderedSkinNames.begin(), orderedSkinNames.end(), currentProgressingSkinName);
    // An empty name, or one no longer in the list, has no successor and goes straight to the
    // search from the front.
    if (!currentProgressingSkinName.empty() && current != orderedSkinNames.end()) {
        auto next = std::find_if(current + 1, orderedSkinNames.end(),
                                 [&](const std::string& name) { return !owned(name); });
        if (next != orderedSkinNames.end()) {
            start(*next);
            return;
        }
    }
    // ... or, wrapping round, the first unowned one of the list (none when all are owned).
    auto first = std::find_if(orderedSkinNames.begin(), orderedSkinNames.end(),
                              [&](const std::string& name) { return !owned(name); });
    // With everything owned an empty name is stored. The next display then searches again, so a
    // skin added to the list later is picked up.
    start(first == orderedSkinNames.end() ? std::string() : *first);
}

// ---- the screen ----

void SkinProgressionController::showMeter(bool shown) {
    // Without a skin to fill the rays would turn round nothing.
    setShown(sunburst, shown);
    setShown(itemTitleText, shown);
    setShown(progressPercentText, shown);
    setShown(skinBackgroundImage, shown);
    setShown(skinFillImage, shown);
    if (!shown) return;
    // The picture comes from currentProgressingSkin, which must be set before the meter is shown.
    const std::string picture = currentProgressingSkin ? currentProgressingSkin->shopImage : "";
    if (eng::Image* background = skinBackgroundImage.get()) {
        background->sprite = picture;
        // A punch from an earlier completion may have been cut short, so the scale starts again
        // from 1.
        background->node().setLocalScale(eng::Vec3(1));
    }
    if (eng::Image* fill = skinFillImage.get()) fill->sprite = picture;
}

void SkinProgressionController::StartProgressionDisplay() {
    if (eng::Image* fill = skinFillImage.get()) fill->setFillAmount(0);
    setShown(speedProgressButton, false);
    setShown(claimButtonControlsContainer, false);
    speedProgressComplete = false;
    eng::Tweens& tweens = eng::Tweens::install(world());
    if (eng::Node* rays = sunburst.get()) {
        // The rotation loops without end; an earlier one left running would turn the rays together
        // with the new one.
        tweens.killTarget(*rays);
        tweens.rotateBy(*rays, {0, 0, 360}, 20)
            .ease(eng::Ease::Linear)
            .loop(-1, eng::LoopMode::Incremental);
    }
    currentProgressingSkin = GetCurrentlyProgressingSkin();
    if (!currentProgressingSkin) {
        enableProgression = false;
        showMeter(false);
        // With no skin there is no animation to wait for, so completion is reported at once and
        // the game can go on.
        reportComplete(true);
        return;
    }
    enableProgression = true;
    showMeter(true);
    progressBy(incrementalProgressionPercent);
}

// Takes the meter from the stored percentage to its next value. A stored 0 goes to the starting
// percent whatever the step is; 22 with a step of 13 gives 35; 95 gives 108, which completes and
// is capped at 100. A stored 100 completes again, which is how an unanswered offer returns.
void SkinProgressionController::progressBy(int step) {
    GameManager* manager = gameManager.get();
    if (!manager) return;
    eng::KeyValueStore& store = manager->store();
    currentProgressAmount = stored::read(store, keys::CurrentProgressAmount);
    targetProgressAmount = currentProgressAmount == 0 ? startingProgressionPercent
                                                      : stored::add(currentProgressAmount, step);
    targetProgressWillComplete = targetProgressAmount >= 100;
    targetProgressAmount = std::min(targetProgressAmount, 100);
    if (eng::Label* label = progressPercentText.get())
        label->text = percentText(currentProgressAmount);
    if (eng::Image* fill = skinFillImage.get())
        fill->setFillAmount(static_cast<float>(currentProgressAmount) / 100);
    DoProgressAnimation();
    // Stored at once: the screen's progress counts even if the game ends mid-animation.
    store.setInt(keys::CurrentProgressAmount, targetProgressAmount);
}

void SkinProgressionController::StopProgressionDisplay() {
    // Looks the tween system up instead of installing it, since without one nothing is turning.
    // Only the rays are stopped here, not the meter's tween.
    if (eng::Tweens* tweens = world().system<eng::Tweens>())
        if (eng::Node* rays = sunburst.get()) tweens->killTarget(*rays);
}

void SkinProgressionController::DoProgressAnimation() {
    eng::Tweens& tweens = eng::Tweens::install(world());
    // Two running meter tweens would both write the fill and each call ProgressComplete.
    tweens.kill(meterTween_);
    meterTween_ = tweens
                      .value(static_cast<float>(currentProgressAmount) / 100,
                             static_cast<float>(targetProgressAmount) / 100, animationDuration,
                             [this](float v) { UpdateProgress(v); })
                      .delay(preAnimationDelay)
                      .ease(eng::Ease::Linear)
                      .onComplete([this] { ProgressComplete(); })
                      .owner(node())
                      .handle();
}

// Runs for every tween value, but changes the text and plays the sound only when the whole percent
// changes: 0.221 and 0.228 both show 22%, so the second is silent.
void SkinProgressionController::UpdateProgress(float value) {
    if (eng::Image* fill = skinFillImage.get()) fill->setFillAmount(value);
    eng::Label* label = progressPercentText.get();
    if (!label) return;
    const std::string shown =
        percentText(static_cast<int>(std::floor(std::clamp(value, 0.0f, 1.0f) * 100)));
    if (shown == label->text) return;
    label->text = shown;
    if (GameManager* manager = gameManager.get())
        manager->PlaySound(GameManager::GameSound::BonusAward);
}

void SkinProgressionController::ProgressComplete() {
    // Sets the exact end value, because rounding down in UpdateProgress can leave the text one
    // percent short.
    const int target = std::clamp(targetProgressAmount, 0, 100);
    if (eng::Image* fill = skinFillImage.get())
        fill->setFillAmount(static_cast<float>(target) / 100);
    if (eng::Label* label = progressPercentText.get()) label->text = percentText(target);
    GameManager* manager = gameManager.get();
    const bool video = manager && manager->RewardedVideoAvailable();
    if (targetProgressWillComplete) {
        if (eng::Image* background = skinBackgroundImage.get())
            eng::Tweens::install(world()).punchScale(
                background->node(), eng::Vec3(punchScaleAmount), punchScaleDuration, 1, 0.5f);
        // Without a video the stored 100 % brings the offer back on a later screen.
        setShown(claimButtonControlsContainer, video);
        // The claim is the offer; its pass-over fades in late, as under every offer.
        if (RvDeclineButtonController* decline = noThanksButton.get(); decline && video)
            decline->ShowButton(true);
        // While the claim offer is up this reports false; ClaimSkin or
        // OnPlayerTappedNoThanksButton reports true once the player has decided. Without a video
        // there is no offer to wait for.
        reportComplete(!video);
        return;
    }
    reportComplete(true);
    // One speed-up per display: speedProgressComplete keeps the button away after
    // AddProgressFromRV has run.
    if (!speedProgressComplete && video) setShown(speedProgressButton, true);
}

// Can run more than once in a display, for example after the normal step and again after a
// speed-up, so the manager's handler has to cope with repeats.
void SkinProgressionController::reportComplete(bool showMiniGame) {
    if (GameManager* manager = gameManager.get())
        manager->OnSkinProgressionAnimationComplete(showMiniGame);
}

// ---- the videos and the decline ----

void SkinProgressionController::askForVideo(const char* placement) {
    // Only asks for the video. The reward itself is given by AddProgressFromRV or ClaimSkin.
    GameManager* manager = gameManager.get();
    if (!manager) return;
    manager->PlaySound(GameManager::GameSound::UITap);
    manager->ShowRewardedVideo(placement);
}

void SkinProgressionController::OnPlayerTappedSpeedProgressButton() {
    askForVideo("Accelerate_Prize");
}

void SkinProgressionController::AddProgressFromRV() {
    if (eng::Image* fill = skinFillImage.get()) fill->setFillAmount(0);
    setShown(speedProgressButton, false);
    // Set before progressBy starts the animation, whose end checks it.
    speedProgressComplete = true;
    if (!currentProgressingSkin) {
        showMeter(false);
        return;
    }
    showMeter(true);
    progressBy(kSpeedUpPercent);
}

void SkinProgressionController::OnPlayerTappedClaimSkinButton() {
    askForVideo("Unlock_Gift");
}

void SkinProgressionController::ClaimSkin() {
    GameManager* manager = gameManager.get();
    if (!manager || !currentProgressingSkin) return;
    // A copy, because ResetSavedProgression clears currentProgressingSkin before the skin is used
    // below.
    const ShopSkin skin = *currentProgressingSkin;
    eng::KeyValueStore& store = manager->store();
    // Owned and worn together, and the meter moves on in the same commit.
    store.transaction([&] {
        // Ownership is written before the reset, whose search passes over owned skins; otherwise a
        // wrap round the list could choose the claimed skin again. The reset opens its own
        // transaction inside this one.
        store.setInt(keys::SkinUnlocked(skin.name), 1);
        store.setString(keys::SelectedSkin(skinTypeName(skin.skinType)), skin.name);
        ResetSavedProgression();
    });
    manager->OnSkinChanged(skin);
    // The shop shows the claimed skin owned and worn, not locked until the next start.
    if (ShopController* shop = manager->ui.shop.get()) shop->ReloadButtons();
    setShown(claimButtonControlsContainer, false);
    reportComplete(true);
}

// Declining gives up the full meter: the next unowned skin starts from 0, and this one comes round
// again only when the list wraps.
void SkinProgressionController::OnPlayerTappedNoThanksButton() {
    ResetSavedProgression();
    setShown(claimButtonControlsContainer, false);
    reportComplete(true);
}
