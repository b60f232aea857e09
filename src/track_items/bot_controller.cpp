/*
 * Places a bot, wakes it, turns it towards the runner and throws it when hit. The waking and
 * throwing calls set `mode` and the two flags, and onFrame reads them to steer the facing and
 * choose the pose. Until the throw the node is moved from here; from then on the rigid body
 * carries it, and a timed callback hides it.
 */
#include "track_items/bot_controller.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "game/game_sounds.hpp"
#include "level/level_controller.hpp"
#include "player/player_controller.hpp"

void BotController::InitBot(LevelController* owner, const eng::Vec3& position) {
    level = owner;
    followLivePlayer();
    node().setPosition(position);
}

// Leaves the old target in place when a link on the way to the player is missing, so onFrame can
// try again next frame.
void BotController::followLivePlayer() {
    LevelController* owner = level.get();
    GameManager* gm = owner ? owner->gameManager.get() : nullptr;
    if (PlayerController* runner = gm ? gm->cast.player.get() : nullptr)
        playerTransform = runner->node();
}

void BotController::ActivateBot() {
    // A staggered wake-up may arrive after the bot was knocked away; it must not turn or change
    // its pose in flight.
    if (hasBeenThrown) return;
    isActive = true;
    mode = kActiveMode;
    if (GameSounds* sounds = GameSounds::of(*this)) {
        sounds->haptic(platform::HapticType::SoftImpact, false, world());
        sounds->play(GameSounds::GameSound::BotActivate, world());
    }
}

void BotController::ThrowBot(PlayerController& player) {
    if (hasBeenThrown) return;
    hasBeenThrown = true;
    if (!rb) rb = node().add<eng::RigidBody>();  // a bot built without its body
    eng::RigidBody& body = *rb;
    body.setEnabled(true);
    if (eng::SphereCollider* sphere = collider.get()) sphere->setTrigger(false);
    // Stops the turning in onFrame, which would overwrite the rotation the body gives.
    isActive = false;
    body.setKinematic(false);

    eng::Vec3 direction = node().forward();
    if (eng::Node* top = modelTopPosition.get()) {
        top->lookAt(player.node().position(), eng::math::kUp);
        // lookAt aims at the runner, so half a turn about the vertical points the throw away from
        // the runner.
        top->rotate(eng::math::kUp, 180);
        direction = top->forward();
    }
    eng::Random& random = world().random();
    body.setVelocity(direction * random.range(minThrowVelocity, maxThrowVelocity));
    body.setAngularVelocity(
        {random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), random.range(0.0f, 360.0f)});
    mode = kThrownMode;

    if (eng::Tweens* tweens = world().system<eng::Tweens>()) {
        eng::Ref<eng::Node> self(node());
        tweens
            ->after(kThrownLifetime,
                    [self] {
                        if (eng::Node* n = self.get()) n->setActive(false);
                    })
            .owner(self);
    }
}

void BotController::onFrame() {
    clock_ += world().clock().deltaTime();
    // A runner made again (a new life) replaces the one the bot was given.
    if (isActive && !playerTransform) followLivePlayer();
    if (isActive)
        if (const eng::Node* target = playerTransform.get()) {
            const eng::Vec3 at = target->position();
            // With the runner right on top of the bot there is no heading to turn to, hence the
            // small minimum distance.
            const eng::Vec3 here = node().position();
            // Level with the bot, so it turns without leaning.
            if (std::abs(at.x - here.x) + std::abs(at.z - here.z) > 1e-4f)
                node().lookAt({at.x, here.y, at.z}, eng::math::kUp);
        }
    pose();
}

void BotController::pose() {
    // Idle: a slow hover with arms down; awake: arms up, bobbing; thrown: arms flung out.
    float armAngle = 15, bob = 0.05f * std::sin(clock_ * 2.5f);
    if (mode == kActiveMode) {
        // Swings between 138 and 162 degrees; the abs below makes hops of up to 0.06 that never
        // dip under zero.
        armAngle = 150 + 12 * std::sin(clock_ * 9);
        bob = 0.06f * std::abs(std::sin(clock_ * 6));
    } else if (mode == kThrownMode) {
        armAngle = 90;
        bob = 0;
    }
    if (eng::Node* body = model.get()) {
        eng::Vec3 p = body->localPosition();
        body->setLocalPosition({p.x, bob, p.z});
    }
    // Opposite signs, so a positive angle lifts both arms outwards.
    if (eng::Node* arm = leftArm.get()) arm->setLocalEulerAngles({0, 0, -armAngle});
    if (eng::Node* arm = rightArm.get()) arm->setLocalEulerAngles({0, 0, armAngle});
}
