// A character's size is two logical values: currentHeight lengthens the torso and
// currentWidth thickens every bone. They hold the target at once while the skeleton follows
// through a tween. Every change clamps, flashes the body, tweens, and tells the game about
// the live player's new size; running out of width kills, height never does.
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "player/player_controller.hpp"

namespace {

// False for a missing node as well as for one hidden by a parent. Size changes skip the counter
// while it is hidden, which is why MetaGameStartJumpComplete refreshes it after showing it.
bool activeInScene(const eng::Ref<eng::Node>& node) {
    const eng::Node* n = node.get();
    return n && n->activeInHierarchy();
}

}  // namespace

// Hands every bone segment the flash colours paired with the default ones; empty entries in the
// list are skipped.
void PlayerController::flashSegments(eng::Color base, eng::Color shadow, float seconds,
                                     eng::Ease ease) {
    SkeletonController* body = skeleton.get();
    if (!body) return;
    for (auto& segment : body->boneSegments)
        if (BoneSegmentController* s = segment.get())
            s->TweenSegmentColor(base, defaultBaseColor, shadow, defaultShadowColor, seconds, ease);
}

void PlayerController::ChangeHeight(float newHeight) {
    if (newHeight == currentHeight) return;
    newHeight = std::clamp(newHeight, minHeight, maxHeight);
    if (newHeight != currentHeight) {
        bool growing = newHeight > currentHeight;
        // Throwing size into a building shrinks without the damage flash.
        if (growing)
            flashSegments(powerupBaseColor, powerupShadowColor, heightChangeDuration,
                          heightChangeEase);
        else if (!metaActiveBuilding)
            flashSegments(damageBaseColor, damageShadowColor, heightChangeDuration,
                          heightChangeEase);

        eng::Tweens* t = tweens();
        if (t) {
            t->kill(heightChangeTween);
            float seconds = heightChangeDuration;
            eng::Ease ease = heightChangeEase;
            bool afterCut = false;
            if (playerState == PlayerState::EndRun) {
                seconds = endRunChangeDuration;
                ease = endRunChangeEase;
            } else if (heightChangedDueToBrokenTorso) {
                heightChangedDueToBrokenTorso = false;
                seconds = brokenTorsoDropDuration;
                ease = brokenTorsoDropEase;
                afterCut = true;
            }
            // The tween is dropped with its owner, so `this` alone is safe to capture, and
            // keeps the call inside the closure's own storage: every hit of a fight tweens.
            auto tween = t->value(currentHeight, newHeight, seconds,
                                  [this](float v) {
                                      if (SkeletonController* body = skeleton.get())
                                          body->UpdateHeight(v);
                                  })
                             .ease(ease)
                             .owner(eng::ObjectRef(this));
            if (afterCut) {
                eng::CallbackRef<PlayerController> me(*this);
                tween.onComplete([me] {
                    if (PlayerController* p = me.get()) p->OnBrokenTorsoComplete();
                });
            }
            heightChangeTween = tween;
        } else if (SkeletonController* body = skeleton.get()) {
            body->UpdateHeight(newHeight);  // no tween facility: apply at once
        }
        currentHeight = newHeight;
        if (isLivePlayer())
            if (GameManager* gm = gameManager.get()) gm->OnLivePlayerHeightChange(newHeight);
    }
    if (activeInScene(metaCounterContainer)) UpdateMetaCounter();
}

void PlayerController::ChangeWidth(float newWidth) {
    if (newWidth == currentWidth) return;
    // Repeated damage at the minimum and growth at the maximum still flash, tween and report.
    newWidth = std::clamp(newWidth, minWidth, maxWidth);
    // The shield cycles the colours itself.
    if (!boosterShieldEnabled) {
        if (newWidth >= currentWidth)
            flashSegments(powerupBaseColor, powerupShadowColor, widthChangeDuration,
                          widthChangeEase);
        else if (!metaActiveBuilding)
            flashSegments(damageBaseColor, damageShadowColor, widthChangeDuration, widthChangeEase);
    }

    bool endRun = playerState == PlayerState::EndRun;
    float seconds = endRun ? endRunChangeDuration : widthChangeDuration;
    eng::Ease ease = endRun ? endRunChangeEase : widthChangeEase;
    eng::Tweens* t = tweens();
    if (t) {
        t->kill(widthChangeTween);
        // Dropped with its owner, as the height tween is.
        widthChangeTween = t->value(currentWidth, newWidth, seconds,
                                    [this](float v) {
                                        if (SkeletonController* body = skeleton.get())
                                            body->UpdateSegmentWidths(v);
                                    })
                               .ease(ease)
                               .owner(eng::ObjectRef(this));
    } else if (SkeletonController* body = skeleton.get()) {
        body->UpdateSegmentWidths(newWidth);
    }
    currentWidth = newWidth;
    if (isLivePlayer())
        if (GameManager* gm = gameManager.get()) gm->OnLivePlayerWidthChange(newWidth);

    // A later gain does not cancel the death; OnPlayerDied ignores the repeats.
    if (playerMode != PlayerMode::MetaKiosk && currentWidth <= minWidthPadded && !isDead && t) {
        eng::CallbackRef<PlayerController> me(*this);
        t->after(widthChangeDuration + 0.1f, [me] {
             if (PlayerController* p = me.get())
                 p->OnPlayerDied(PlayerDiedReason::MinimumWidthReached);
         }).owner(eng::ObjectRef(this));
    }

    if (eng::Node* collider = mainCollider.get()) {
        eng::Vec3 scale = collider->localScale();
        float xz = eng::math::lerp(1, maxXZColliderScale, currentWidth);
        collider->setLocalScale({xz, scale.y, xz});
    }
    if (activeInScene(metaCounterContainer)) UpdateMetaCounter();
}

// Sets both values directly, with no clamp, flash, tween, report, death check or counter update,
// so the caller must pass values within the limits.
void PlayerController::SetWidthHeight(float width, float height) {
    currentHeight = height;
    currentWidth = width;
    if (SkeletonController* body = skeleton.get()) {
        body->UpdateSegmentWidths(width);
        body->UpdateHeight(height);
    }
}

// Measures width and height as one sum, so height can make up for width. With width from 0 to 1
// and height from 0 to 3, a character of width 0 and height 3 still reads 0.75, although width
// alone decides death.
float PlayerController::GetNormalizedHealthLevel() const {
    float health = eng::math::inverseLerp(minWidth + minHeight, maxWidth + maxHeight,
                                          currentWidth + currentHeight);
    return std::clamp(health, 0.0f, 1.0f);
}

// Measured in the scene as the straight line from the character's node to its head, unlike the
// logical currentHeight; 0 without a head.
float PlayerController::GetPlayerRealHeight() const {
    const eng::Node* head = headTransform.get();
    if (!head) return 0;
    return glm::length(head->position() - node().position());
}

int PlayerController::wholeUnits(float amount, float unit) {
    // A hair of tolerance so that 0.16 − 0.15 counts as the whole width unit it is meant to be.
    constexpr float kTolerance = 1e-4f;
    // An amount below zero, such as a width under the default, counts as no units instead of a
    // negative number, and a zero unit never reaches the division.
    if (amount <= 0 || unit <= 0) return 0;
    // The tolerance is added to the quotient, so it is a fraction of a unit whatever the unit's
    // size. With a unit of 0.01, 0.16 − 0.15 divides to about 0.999999 and would floor to 0; the
    // tolerance lifts it to 1.
    return static_cast<int>(std::floor(amount / unit + kTolerance));
}

// Width counts only above defaultWidth, and each part is rounded down by itself: 1.7 width units
// and 1.6 height units make 2, not 3. ThrowResourceToBuilding splits a throw the same way, so the
// two must stay in agreement. The count is also stored in metaSizeUnitsCount.
int PlayerController::GetMetaSizeUnitCount() {
    int units = wholeUnits(currentWidth - defaultWidth, metaCounterWidthUnit) +
                wholeUnits(currentHeight, metaCounterHeightUnit);
    metaSizeUnitsCount = units;
    return units;
}

// The stored count is refreshed even when there is no label to show it.
void PlayerController::UpdateMetaCounter() {
    int units = GetMetaSizeUnitCount();
    if (eng::TextLabel* label = metaCounterText.get()) label->text = std::to_string(units);
}

void PlayerController::GetUpgrades() {
    const GameManager* manager = gameManager.get();
    if (!manager) return;  // only the live player is reset for a level
    using Type = UpgradeButtonController::UpgradeType;
    for (const eng::Ref<UpgradeButtonController>& b : manager->upgradeButtons) {
        const UpgradeButtonController* button = b.get();
        if (!button) continue;
        const float steps = static_cast<float>(button->currentLevel - 1);
        switch (button->upgradeType) {
            case Type::Speed:
                currentSpeedUpgrade = speedUpgradePerLevel * steps;
                break;
            case Type::Taller:
                currentHeightUpgrade = heightUpgradePerLevel * steps;
                break;
            case Type::Wider:
                currentWidthUpgrade = widthUpgradePerLevel * steps;
                break;
        }
    }
}

void PlayerController::ShowUpgradeFx(int upgradeType) {
    if (upgradeType < 0 || upgradeType > 2) return;
    // The order here must match upgradeFx, as one index picks both: 0 is speed, 1 height and 2
    // width.
    eng::TweenHandle* handles[] = {&speedUpgradeFxTween, &heightUpgradeFxTween,
                                   &widthUpgradeFxTween};
    // A reference, so that the new timer assigned below lands in the member and the next call can
    // cancel it.
    eng::TweenHandle& handle = *handles[upgradeType];
    eng::Node* fx = upgradeFx[upgradeType].get();
    eng::Tweens* t = tweens();
    // Without tweens nothing could hide the effect again, so it is not shown at all.
    if (!fx || !t) return;
    // Cancels the earlier hiding. Otherwise an effect shown again after 3 seconds would vanish 1
    // second later instead of lasting its full 4.
    t->kill(handle);
    // Hiding and showing restarts the effect.
    fx->setActive(false);
    fx->setActive(true);
    eng::Ref<eng::Node> shown(fx);
    handle = t->after(4, [shown] {
                  if (eng::Node* n = shown.get()) n->setActive(false);
              }).owner(eng::ObjectRef(fx));
}

// Runs when the shortened-torso tween started by ChangeHeight ends, and passes the news to the
// skeleton if there still is one.
void PlayerController::OnBrokenTorsoComplete() {
    if (SkeletonController* body = skeleton.get()) body->OnBrokenTorsoComplete();
}
