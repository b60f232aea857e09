/*
 * Hangs a gem or power-up at the end of a zip line's arm and can swing that arm to and fro.
 * `InitItem` picks a prefab from the game manager, instantiates it under the holder, sets the
 * arm's angle and length, then starts `swing`, whose completion callback starts the next leg.
 * While movement is on, `onFrame` sets the holder upright again, because the turning arm carries
 * it along.
 */
#include "level/zip_line_item_controller.hpp"

#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "level/zip_line_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/power_up_controller.hpp"

namespace {

// Points at the manager's own prefab reference, or is null for `None`. The reference itself may be
// empty too, so `InitItem` tests both before it dereferences.
const eng::Ref<eng::Node>* templateFor(const GameManager& gm,
                                       ZipLineItemController::ItemType type) {
    using Type = ZipLineItemController::ItemType;
    // Unlike the track's power-ups, no kind stands in for another on a height-only level.
    switch (type) {
        case Type::Gem:
            return &gm.track.gemPrefab;
        case Type::Taller:
            return &gm.track.powerupTallerPrefab;
        case Type::Shorter:
            return &gm.track.powerupShorterPrefab;
        case Type::Wider:
            return &gm.track.powerupWiderPrefab;
        case Type::Thinner:
            return &gm.track.powerupThinnerPrefab;
        case Type::None:
            break;
    }
    return nullptr;
}

}  // namespace

void ZipLineItemController::InitItem(ZipLineController& owner, ItemType itemType, float distance,
                                     float rotation, bool rotationDirection,
                                     float rotationPercentage, bool movement) {
    zipLine = owner;
    enableMovement = movement;
    LevelController* level = owner.level.get();
    GameManager* gm = level ? level->gameManager.get() : nullptr;
    const eng::Ref<eng::Node>* source = gm ? templateFor(*gm, itemType) : nullptr;
    eng::Node* holder = upSideUp.get();
    if (!source || !*source || !holder) return;

    eng::Node& held = world().instantiate(**source, holder);
    item = held;
    if (auto* gem = held.get<GemController>()) gem->InitGem(level);
    if (auto* powerUp = held.get<PowerUpController>()) powerUp->InitPowerUp(level);
    held.setLocalPosition(eng::Vec3(0));
    // The item takes the holder's rotation before the arm turns, so it sits square in the holder
    // and the reset below brings both upright together.
    held.setRotation(holder->rotation());
    if (eng::Node* arm = rotator.get()) arm->setLocalEulerAngles(eng::Vec3(0, 0, rotation));
    if (eng::Node* arm = extender.get()) arm->translate(eng::math::kUp * -distance);
    holder->setRotation(eng::math::identity());
    if (!enableMovement) return;
    // The first leg starts part-way, from where the arm hangs.
    movementDirection = rotationDirection;
    // With `rotationDirection` true, a percentage of 0.25 and a duration of 3, this leg runs to
    // -75 degrees in 2.25 seconds and the next to +75 in the full 3.
    swing(rotationDirection ? -movementBoundary : movementBoundary,
          (1 - rotationPercentage) * movementDuration);
}

void ZipLineItemController::swing(float toDegrees, float seconds) {
    eng::Tweens* tweens = world().system<eng::Tweens>();
    eng::Node* arm = rotator.get();
    if (!tweens || !arm) return;
    tweens->rotateLocal(*arm, eng::Vec3(0, 0, toDegrees), seconds)
        .ease(movementEase)
        .owner(eng::ObjectRef(node()))
        .onComplete([this] {
            // Read before the flip: true means the leg just finished ended at minus the boundary,
            // so the new one heads for plus.
            const bool was = movementDirection;
            movementDirection = !movementDirection;
            swing(was ? movementBoundary : -movementBoundary, movementDuration);
        });
}

void ZipLineItemController::onFrame() {
    if (!enableMovement) return;
    if (eng::Node* holder = upSideUp.get()) holder->setRotation(eng::math::identity());
}
