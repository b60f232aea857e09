/*
 * Places a barrier and, on the first throw, turns it from a trigger into a free physics body
 * moving away from the player. The direction comes from the aimed scratch node or, in the end
 * sequence, from a random entry of the effect pools with the aimed one as fallback. A random speed
 * scales it, a random spin is added, and a delayed call hides the node afterwards.
 */
#include "track_items/road_barrier_controller.hpp"

#include "engine/core/world.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "game/effect_pools.hpp"
#include "level/level_controller.hpp"
#include "player/player_controller.hpp"

namespace {

// One of the launch directions at random; none when there are none.
const eng::Node* randomThrowDirection(const EffectPools* pools, eng::Random& random) {
    if (!pools || pools->npcThrowDirections.empty()) return nullptr;
    const auto& directions = pools->npcThrowDirections;
    // The index relies on the integer range leaving out its upper end: three directions must give
    // 0, 1 or 2. An empty entry gives null too, and the caller then aims away from the player.
    return directions[static_cast<size_t>(random.range(0, static_cast<int>(directions.size())))]
        .get();
}

}  // namespace

void RoadBarrierController::InitBarrier(LevelController* owner, const eng::Vec3& position,
                                        bool endSequenceMode) {
    level = owner;
    node().setPosition(position);
    isEndSequenceMode = endSequenceMode;
    for (auto& mesh : meshes)
        if (eng::MeshRenderer* renderer = mesh.get())
            for (size_t i = 0; i < renderer->materialCount(); ++i)
                if (eng::Material* material = renderer->material(i))
                    material->setRenderQueue(kRenderQueue);
}

eng::Vec3 RoadBarrierController::awayFrom(const eng::Vec3& playerPosition) {
    eng::Node* aim = util.get();
    if (!aim) return eng::math::normalizedOrZero(eng::math::kForward + eng::math::kUp);
    // The aim point takes the node's own height, so the look is level however high the player
    // stands; the half turn then points it away and the tilt raises it. At 45 degrees the unit
    // direction has about 0.71 along the ground and 0.71 upward.
    aim->lookAt({playerPosition.x, aim->position().y, playerPosition.z}, eng::math::kUp);
    aim->rotate(eng::math::kUp, 180);
    aim->rotate(eng::math::kRight, -kThrowRise);
    return aim->forward();
}

eng::Vec3 RoadBarrierController::endSequenceDirection(const eng::Vec3& playerPosition) {
    if (const eng::Node* direction = randomThrowDirection(EffectPools::of(*this), world().random()))
        return direction->forward();
    return awayFrom(playerPosition);
}

void RoadBarrierController::Throw(PlayerController& player) {
    if (hasBeenThrown) return;
    hasBeenThrown = true;
    if (!rb) rb = node().add<eng::RigidBody>();  // a barrier built without its body
    eng::RigidBody& body = *rb;
    body.setEnabled(true);
    if (eng::BoxCollider* box = collider.get()) box->setTrigger(false);
    body.setKinematic(false);

    eng::Random& random = world().random();
    // With the default range of 8 to 15, an end-sequence throw leaves at 16 to 30.
    const float speed = random.range(minThrowVelocity, maxThrowVelocity);
    const eng::Vec3 playerPosition = player.node().position();
    if (isEndSequenceMode)
        body.setVelocity(endSequenceDirection(playerPosition) * kEndSequenceSpeedFactor * speed);
    else
        body.setVelocity(awayFrom(playerPosition) * speed);
    body.setAngularVelocity(
        {random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), random.range(0.0f, 360.0f)});

    if (eng::Tweens* tweens = world().system<eng::Tweens>()) {
        eng::CallbackRef<eng::Node> self(node());
        tweens
            ->after(kThrownLifetime,
                    [self] {
                        if (eng::Node* n = self.get()) n->setActive(false);
                    })
            .owner(eng::ObjectRef(node()));
    }
}
