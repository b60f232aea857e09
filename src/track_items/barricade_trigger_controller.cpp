/*
 * Puts a placed bar at its height and later throws it off. setUpBar shows one variant and keeps it
 * in activeBarrier; BreakBarrier turns that same node into a physics body, so nothing flies unless
 * a set-up found a variant. Both stop the tween on yPosition before they go on, so an old bob
 * cannot fight the new state.
 */
#include "track_items/barricade_trigger_controller.hpp"

#include <iterator>

#include "engine/core/world.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/tween/tweens.hpp"
#include "level/level_controller.hpp"

// Sizes 0 to 3 index the table; any other, such as -1 or 4, gets 2.5 instead of a read outside the
// array.
float BarBarrier::BaseHeight(int size) {
    if (size < 0 || size >= static_cast<int>(std::size(kBaseHeights))) return kFallbackBaseHeight;
    return kBaseHeights[size];
}

void BarBarrier::setUpBar(LevelController* owner, int size, float barHeight, bool oscillates,
                          bool reverse) {
    level = owner;
    height = barHeight;
    oscillate = oscillates;
    for (auto& mesh : meshes)
        if (eng::MeshRenderer* renderer = mesh.get())
            for (size_t i = 0; i < renderer->materialCount(); ++i)
                if (eng::Material* material = renderer->material(i))
                    material->setRenderQueue(kRenderQueue);

    // Cleared first, so a size without a variant leaves no bar shown and BreakBarrier finds
    // nothing to throw.
    activeBarrier.reset();
    for (size_t i = 0; i < barriers.size(); ++i)
        if (eng::Node* variant = barriers[i].get()) variant->setActive(false);
    if (size >= 0 && size < static_cast<int>(barriers.size()))
        if (eng::Node* variant = barriers[static_cast<size_t>(size)].get()) {
            variant->setActive(true);
            activeBarrier = *variant;
        }

    eng::Node* bar = yPosition.get();
    if (!bar) return;
    const float base = BaseHeight(size);
    auto setHeight = [bar](float y) {
        eng::Vec3 p = bar->localPosition();
        bar->setLocalPosition({p.x, y, p.z});
    };
    eng::Tweens* tweens = world().system<eng::Tweens>();
    if (tweens) tweens->killTarget(*bar);  // a second set-up must not add a second bob
    // With size 0 and height 1 the bar starts at 4.25 and sinks to 3.25; with `reverse` it starts
    // at 3.25 and rises, so two bars can swing in opposite phase.
    if (height > 0 && oscillate) {
        setHeight(reverse ? base : base + height);
        if (tweens)
            tweens->moveLocalY(*bar, reverse ? base + height : base, riseDuration)
                .ease(eng::Ease::InOutQuad)
                .loop(-1, eng::LoopMode::Yoyo);
    } else {
        setHeight(base + height);
    }
}

void BarBarrier::BreakBarrier(PlayerController& /*player*/) {
    if (barrierIsThrown) return;
    barrierIsThrown = true;
    // A tween left running would go on moving the parent of the flying bar.
    if (eng::Node* bar = yPosition.get())
        if (eng::Tweens* tweens = world().system<eng::Tweens>()) tweens->killTarget(*bar);
    eng::Node* flying = activeBarrier.get();
    if (!flying) return;
    // The trim is a sibling of the variants, so it must move under the flying one to leave with
    // it.
    if (eng::Node* trim = topTrim.get()) trim->setParent(flying);

    // The flying bar cuts nobody: its hit zone goes with it, switched off.
    std::vector<BarricadeTriggerController*> zones;
    flying->getAllInChildren(zones, true);
    for (BarricadeTriggerController* zone : zones)
        if (auto* trigger = zone->node().get<eng::Collider>()) trigger->setEnabled(false);
    if (auto* collider = flying->get<eng::Collider>()) {
        collider->setTrigger(false);
        collider->setEnabled(true);
    }

    auto& body = flying->add<eng::RigidBody>();
    const eng::Node* aim = barrierThrowDirection.get();
    const eng::Vec3 direction = aim ? aim->forward() : eng::math::kForward;
    body.setVelocity(direction * barrierThrowVelocity);
    eng::Random& random = world().random();
    body.setAngularVelocity(
        {random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), random.range(0.0f, 360.0f)});
    world().destroy(*flying, kBrokenBarLifetime);
}
