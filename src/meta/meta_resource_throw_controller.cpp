/*
 * Flies one load of resources from the runner to a building. DoThrow stands the node between the
 * two, aims the arm at the runner's head and starts a tween that turns the arm back to its rest
 * rotation. While that runs, onFrame keeps the visible resource at the arm's end point;
 * ThrowComplete then hands the units to the building and hides the node until the pool gives it
 * out again. The throwInProgress flag ties these together, so a load is delivered once.
 */
#include "meta/meta_resource_throw_controller.hpp"

#include "engine/core/world.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_sounds.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "meta/meta_game_controller.hpp"
#include "player/player_controller.hpp"

void MetaResourceThrowController::InitThrow(MetaGameController* owner) {
    meta = owner ? eng::Ref<MetaGameController>(*owner) : eng::Ref<MetaGameController>();
}

void MetaResourceThrowController::DoThrow(PlayerController& character,
                                          MetaBuildableItemController& building, int units) {
    // A throw handed out again while still flying lands its load first: the thrower has
    // already paid for it.
    if (throwInProgress) ThrowComplete();
    // ThrowComplete may just have hidden the node, so it has to be shown again after that call.
    node().setActive(true);
    player = character;
    targetBuilding = building;
    count = units;
    eng::Node* head = character.headTransform.get();
    playerHead = head ? eng::Ref<eng::Node>(*head) : eng::Ref<eng::Node>();
    eng::Node* landing = building.GetRandomResourceTargetPoint();
    // A building without target points receives the load at its own origin.
    if (!landing) landing = &building.node();
    target = *landing;

    eng::Node& self = node();
    const eng::Vec3 from = head ? head->position() : character.node().position();
    const eng::Vec3 to = landing->position();
    self.setPosition(from);
    self.lookAt(to);
    // Starts from the midpoint: with 6 units between head and landing point, the node moves 3
    // along the direction lookAt has just set. The ground search below begins from here.
    self.translate(self.forward() * (glm::length(to - from) * 0.5f), eng::Space::World);

    eng::Node* arm = pivot.get();
    eng::Node* end = endPoint.get();
    eng::Physics* physics = world().system<eng::Physics>();
    if (arm && end && physics) {
        const uint32_t ground = world().layerMask({"Track"});
        if (auto hit =
                physics->rayCast({arm->position(), -arm->up()}, kGroundSearchDistance, ground)) {
            // Takes x and z from the ground hit but the height from the landing point, so the
            // pivot is level with the target. The move changes the direction to the target, hence
            // the second lookAt.
            self.setPosition({hit->point.x, to.y, hit->point.z});
            self.lookAt(to);
            // The arm's earlier offset and turn are cleared before it is aimed at the start of the
            // throw. The end point is then pinned there, so the flight begins at the head.
            arm->setLocalPosition(eng::Vec3(0));
            arm->setLocalRotation(eng::math::identity());
            arm->lookAt(from, -eng::math::kUp);
            end->setPosition(from);
        }
    }

    // A pooled throw may have served a building with another resource, so both shapes are hidden
    // first. For an RV building neither is shown again.
    if (eng::Node* g = gem.get()) g->setActive(false);
    if (eng::Node* b = ball.get()) b->setActive(false);
    using Resource = MetaBuildableItemController::ResourceType;
    if (building.resourceType == Resource::SizeUnits) {
        if (eng::Node* b = ball.get()) {
            b->setActive(true);
            // The runner throws pieces of itself.
            if (auto material = character.headMaterial())
                if (auto* renderer = b->get<eng::MeshRenderer>()) renderer->setMaterial(material);
        }
    } else if (building.resourceType == Resource::Gems) {
        if (eng::Node* g = gem.get()) g->setActive(true);
    }

    throwInProgress = true;
    // Without this the resource would stay where the last throw left it until the next onFrame.
    if (eng::Node* r = resourceParent.get(); r && end) r->setPosition(end->position());
    auto& tweens = eng::Tweens::install(world());
    if (arm) {
        // A reused arm may still carry the turn of its previous throw, whose completion would land
        // the new load early.
        tweens.killTarget(*arm);
        // InitThrowPool can destroy this throw during its flight, so the callback goes through a
        // reference it can test.
        eng::CallbackRef<MetaResourceThrowController> me(*this);
        tweens.rotateLocal(*arm, eng::math::identity(), throwDuration)
            .ease(eng::Ease::InQuad)
            .onComplete([me] {
                if (MetaResourceThrowController* t = me.get()) t->ThrowComplete();
            });
    }
    if (GameSounds* sounds = GameSounds::of(*this)) {
        sounds->play(GameSounds::GameSound::MultiplierGrowUp, world());
        sounds->haptic(platform::HapticType::SoftImpact, false, world());
    }
    if (!arm) ThrowComplete();  // nothing to fly with: the load lands at once
}

void MetaResourceThrowController::onFrame() {
    if (!throwInProgress) return;
    eng::Node* r = resourceParent.get();
    eng::Node* end = endPoint.get();
    if (r && end) r->setPosition(end->position());
}

void MetaResourceThrowController::ThrowComplete() {
    if (!throwInProgress) return;
    // Cleared before the delivery, so a call that comes back here from the building returns at
    // once and cannot deliver the load twice.
    throwInProgress = false;
    if (MetaBuildableItemController* building = targetBuilding.get())
        building->OnReceivedResource(count);
    count = 0;
    node().setActive(false);
}
