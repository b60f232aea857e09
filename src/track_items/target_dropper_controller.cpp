/*
 * Holds pickups above their places until the target is hit, then lets them fall. InitTargetDropper
 * picks the side variant and stores the level and the lift height, which AddItemToDropList needs,
 * so it runs first. Each added pickup gets a raised holder that remembers its origin, and
 * OnTargetHit swings the chosen rotator and tweens the holders back down in the order they were
 * added.
 */
#include "track_items/target_dropper_controller.hpp"

#include "engine/core/world.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_sounds.hpp"
#include "level/level_controller.hpp"
#include "track_items/dropped_item_container_controller.hpp"

void TargetDropperController::InitTargetDropper(LevelController* owner, Side chosen,
                                                float postHeight, float dropHeight) {
    for (auto& mesh : meshes)
        if (eng::MeshRenderer* renderer = mesh.get())
            for (size_t i = 0; i < renderer->materialCount(); ++i)
                if (eng::Material* material = renderer->material(i))
                    material->setRenderQueue(kRenderQueue);
    level = owner;
    side = chosen;
    droppedItemHeight = dropHeight;

    auto show = [this](const eng::Ref<eng::Node>& shown) {
        // Variants are compared by address, so show must be given one of the three member Refs
        // themselves: a copy would match none and hide all three.
        for (const eng::Ref<eng::Node>* variant :
             {&leftSideContainer, &rightSideContainer, &centerContainer})
            if (eng::Node* n = variant->get()) n->setActive(variant == &shown);
    };
    switch (side) {
        case Side::Left:
            show(leftSideContainer);
            finalRotator = leftSideRotator;
            finalTargetMount = leftSideTargetMount;
            break;
        case Side::Right:
            show(rightSideContainer);
            finalRotator = rightSideRotator;
            finalTargetMount = rightSideTargetMount;
            break;
        case Side::Center:
            show(centerContainer);
            finalRotator = centerRotator;
            finalTargetMount = centerTargetMount;
            break;
    }
    if (eng::Node* post = height.get()) post->setLocalPosition({0, postHeight, 0});
    eng::Node* board = target.get();
    if (!board) return;
    if (eng::Node* mount = finalTargetMount.get()) {
        board->setParent(mount);
        board->setLocalPosition(eng::Vec3(0));
    }
    // The trigger copies the board's world position, so this comes after the post is raised and
    // the board is on its mount.
    if (eng::Node* volume = trigger.get()) volume->setPosition(board->position());
}

void TargetDropperController::AddItemToDropList(eng::Node& item) {
    const eng::Node* tpl = droppedItemContainer.get();
    LevelController* owner = level.get();
    if (!tpl || !owner) return;
    const eng::Vec3 place = item.position();
    eng::Node& holder = world().instantiate(*tpl, &owner->node());
    holder.setPosition(place);
    auto* container = holder.get<DroppedItemContainerController>();
    if (!container) {
        world().destroy(holder);
        return;
    }
    container->origin = place;
    // The item joins the holder while the holder still stands at the item's place, so raising the
    // holder lifts the item by the same amount. With an upright holder, a place at y 1 and a lift
    // of 4 put it at y 5, and the drop brings it back to 1.
    item.setParent(&holder);
    holder.setPosition(place + holder.up() * droppedItemHeight);
    itemsToDrop.emplace_back(container);
}

void TargetDropperController::OnTargetHit() {
    if (isHit) return;
    isHit = true;
    GameSounds* sounds = GameSounds::of(*this);
    if (sounds) {
        sounds->play(GameSounds::GameSound::TargetHitDing, world());
        sounds->haptic(platform::HapticType::RigidImpact, true, world());
    }
    eng::Tweens* tweens = world().system<eng::Tweens>();
    if (!tweens) return;
    const eng::ObjectRef self(this);
    if (eng::Node* rotator = finalRotator.get()) {
        if (side == Side::Left)
            tweens->rotate(*rotator, eng::Vec3(0, -90, 0), rotationDuration)
                .ease(rotationEase)
                .owner(self);
        else if (side == Side::Right)
            tweens->rotateLocal(*rotator, eng::Vec3(90, 0, 0), rotationDuration)
                .ease(rotationEase)
                .owner(self);
        else if (side == Side::Center)
            tweens->rotateLocal(*rotator, eng::Vec3(-90, 0, 0), rotationDuration)
                .ease(rotationEase)
                .owner(self);
    }
    eng::CallbackRef<TargetDropperController> me(*this);
    // The wait grows with the index: at the defaults item 0 falls at once, and item 3 starts after
    // 0.3 s and lands at 1.3 s. A container that is gone is skipped but keeps its slot, so later
    // items do not move up.
    for (size_t i = 0; i < itemsToDrop.size(); ++i) {
        DroppedItemContainerController* container = itemsToDrop[i].get();
        if (!container) continue;
        tweens->move(container->node(), container->origin, dropDuration)
            .ease(dropEase)
            .delay(dropDelay * static_cast<float>(i))
            .owner(eng::ObjectRef(container))
            .onComplete([me] {
                // A landing can come after the dropper is gone; it then passes without sound or
                // haptic.
                TargetDropperController* dropper = me.get();
                if (!dropper) return;
                if (GameSounds* s = GameSounds::of(*dropper)) {
                    s->play(GameSounds::GameSound::JumpPadEnd, dropper->world());
                    s->haptic(platform::HapticType::Selection, false, dropper->world());
                }
            });
    }
}
