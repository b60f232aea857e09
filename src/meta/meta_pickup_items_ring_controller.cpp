/*
 * Fills a ring with collectible items and spins it. InitPickupRing uses the rotator as an arm that
 * turns in equal steps, and the end point on it gives each item's place. The items become children
 * of the ring's own node, so onFrame carries them round by turning that node and ItemsLeft finds
 * them among its children. Both depend on the initialized flag: an unfilled ring does not spin and
 * reports no items.
 */
#include "meta/meta_pickup_items_ring_controller.hpp"

#include "engine/core/world.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "meta/meta_game_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/power_up_controller.hpp"

using PickupType = MetaPickupItemsRingController::PickupType;

// The argument only selects this overload by its type; its value is not read.
content::EnumNames<PickupType> enumNames(PickupType) {
    static constexpr content::EnumName<PickupType> names[] = {{"Gem", PickupType::Gem},
                                                              {"Taller", PickupType::Taller},
                                                              {"Shorter", PickupType::Shorter},
                                                              {"Wider", PickupType::Wider},
                                                              {"Thinner", PickupType::Thinner}};
    return names;
}

namespace {

// Returns the address of the manager's own reference, so the result must not outlive the manager.
// A value outside the enum gives null.
const eng::Ref<eng::Node>* templateFor(const GameManager& gm, PickupType type) {
    switch (type) {
        case PickupType::Gem:
            return &gm.track.gemPrefab;
        case PickupType::Taller:
            return &gm.track.powerupTallerPrefab;
        case PickupType::Shorter:
            return &gm.track.powerupShorterPrefab;
        case PickupType::Wider:
            return &gm.track.powerupWiderPrefab;
        case PickupType::Thinner:
            return &gm.track.powerupThinnerPrefab;
    }
    return nullptr;
}

}  // namespace

void MetaPickupItemsRingController::InitPickupRing(MetaGameController* owner) {
    if (initialized) return;  // filled once
    meta = owner ? eng::Ref<MetaGameController>(*owner) : eng::Ref<MetaGameController>();
    // A certain ring draws nothing, so it does not shift the visit's other draws.
    if (chanceOfInstantiation < 1 && world().random().range(0.0f, 1.0f) > chanceOfInstantiation) {
        // With a chance of 0.3, a draw of 0.45 ends here and one of 0.2 goes on. The initialized
        // flag stays false, so another call would draw again.
        node().setActive(false);
        return;
    }
    eng::Node* arm = rotator.get();
    eng::Node* end = endPoint.get();
    if (!arm || !end) return;  // a ring without its arm stays empty and still
    // Both moves add to the current pose, so a second run would raise and widen the ring further;
    // the initialized check at the top prevents that.
    arm->translate(eng::math::kUp * height, eng::Space::Self);
    end->translate(eng::math::kForward * radius, eng::Space::Self);
    // 15 items give steps of 24 degrees. The fallback to 1 avoids a division by zero when there
    // are no items, and the loop then does not run.
    const float step = 360.0f / static_cast<float>(itemCount > 0 ? itemCount : 1);
    for (int i = 0; i < itemCount; ++i) {
        InstantiateItemAtPosition(pickupType, end->position());
        arm->rotate(eng::math::kUp, step, eng::Space::Self);
    }
    initialized = true;
}

eng::Node* MetaPickupItemsRingController::InstantiateItemAtPosition(PickupType type,
                                                                    const eng::Vec3& position) {
    MetaGameController* owner = meta.get();
    GameManager* gm = owner ? owner->manager() : nullptr;
    const eng::Ref<eng::Node>* source = gm ? templateFor(*gm, type) : nullptr;
    // A missing owner, manager or template skips just this item; InitPickupRing ignores the result
    // and still marks the ring as filled.
    if (!source || !*source) return nullptr;
    eng::Node& item = world().instantiate(**source, &node());
    item.setPosition(position);
    LevelController* level = owner->level.get();
    if (auto* gem = item.get<GemController>()) gem->InitGem(level);
    if (auto* powerUp = item.get<PowerUpController>()) powerUp->InitPowerUp(level);
    return &item;
}

int MetaPickupItemsRingController::ItemsLeft() const {
    if (!initialized || !node().activeSelf()) return 0;
    int left = 0;
    for (const eng::Node* child : node().children()) {
        // The negated flag adds 1 for an item not yet hit and 0 otherwise, so three gems with one
        // hit count as 2. Children with neither component add nothing.
        if (const auto* gem = child->get<GemController>()) left += !gem->isHit;
        if (const auto* powerUp = child->get<PowerUpController>()) left += !powerUp->isHit;
    }
    return left;
}

void MetaPickupItemsRingController::onFrame() {
    if (!placeholderHidden_) {
        placeholderHidden_ = true;
        if (eng::Node* marker = placeholder.get()) marker->setActive(false);
    }
    // On scaled time: a paused game stops the ring.
    if (initialized)
        node().rotate(eng::math::kUp, spinSpeed * world().clock().deltaTime(), eng::Space::World);
}
