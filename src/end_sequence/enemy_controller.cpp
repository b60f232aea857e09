/*
 * Poses an enemy figure, holds it still until it is struck, then hands it to the physics and later
 * hides it. InitEnemy stores the rigid body that OnHit throws, so a figure that was never
 * initialised may have nothing to throw. Both methods leave their delayed half to a tween timer,
 * which holds a Ref and looks its object up again when it fires.
 */
#include "end_sequence/enemy_controller.hpp"

#include "engine/anim/rig_player.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/tween/tweens.hpp"
#include "game/effect_pools.hpp"
#include "level/level_controller.hpp"

using eng::Node;

namespace {

// Seconds before a placed enemy freezes in its pose, and before a hit one is gone.
constexpr float kFreezeSeconds = 0.5f;
constexpr float kGoneSeconds = 3;

}  // namespace

void EnemyController::InitEnemy(LevelController* owner, Mode newMode, const eng::Vec3& position,
                                const eng::Quat& rotation, eng::Color color) {
    level = owner;
    mode = newMode;
    node().setPosition(position);
    node().setRotation(rotation);
    // In Popup mode the colour argument goes unused and the sphere collider stays as it was.
    if (mode == Mode::EndSequence) {
        for (const eng::Ref<eng::MeshRenderer>& mesh : meshes)
            if (eng::MeshRenderer* renderer = mesh.get())
                if (eng::Material* material = renderer->material())
                    material->setColor(eng::prop::kBaseColor, color);
        if (auto* sphere = node().get<eng::SphereCollider>()) sphere->setEnabled(false);
    }
    rb = node().get<eng::RigidBody>();
    // While kinematic, the body is not moved by gravity or contacts; OnHit lifts this.
    if (eng::RigidBody* body = rb.get()) body->setKinematic(true);
    if (eng::Tweens* tweens = world().system<eng::Tweens>()) {
        eng::Ref<EnemyController> self(this);
        tweens
            ->after(kFreezeSeconds,
                    [self] {
                        if (EnemyController* e = self.get())
                            if (eng::RigPlayer* a = e->anim.get()) a->setEnabled(false);
                    })
            .owner(eng::ObjectRef(this));
    }
}

void EnemyController::OnHit() {
    if (eng::RigPlayer* a = anim.get()) {
        // The freeze timer switched the player off, so it has to run again for the hit state to
        // show.
        a->setEnabled(true);
        a->setInteger(a->stateParameter(), kHitMode);
    }
    eng::Random& random = world().random();
    if (eng::RigidBody* body = rb.get()) {
        body->setKinematic(false);
        const EffectPools* pools = EffectPools::of(*this);
        // Stands in when there are no pools, so the pick below needs one emptiness test.
        static const std::vector<eng::Ref<Node>> kNone;
        const auto& directions = pools ? pools->npcThrowDirections : kNone;
        const Node* direction = directions.empty()
                                    ? nullptr
                                    : directions[static_cast<size_t>(random.range(
                                                     0, static_cast<int>(directions.size())))]
                                          .get();
        // The fallback points up and forward with a length of about 0.99, so the drawn number is
        // nearly the speed: 8 gives (0, 5.6, 5.6).
        const eng::Vec3 way = direction ? direction->forward() : eng::Vec3(0, 0.7f, 0.7f);
        body->setVelocity(way * random.range(minThrowVelocity, maxThrowVelocity));
        body->setAngularVelocity(
            {random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), random.range(0.0f, 360.0f)});
    }
    if (eng::Tweens* tweens = world().system<eng::Tweens>()) {
        eng::Ref<Node> self(node());
        tweens
            ->after(kGoneSeconds,
                    [self] {
                        if (Node* n = self.get()) n->setActive(false);
                    })
            .owner(self);
    }
}
