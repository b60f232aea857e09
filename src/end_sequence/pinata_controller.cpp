/*
 * Readies a glass globe for the pinata staircase and breaks it apart when it is hit. InitPinata
 * settles scale, colours and reward while the shards are held still; OnHit frees the shards, pays
 * the stored reward and lifts its text. Both reach the game manager through the end sequence and
 * its level. If that chain is broken, the payout, sound and haptics drop out but the shards still
 * burst.
 */
#include "end_sequence/pinata_controller.hpp"

#include <string>

#include "end_sequence/end_sequence_controller.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"

using eng::Node;

namespace {

// Radius of the burst that scatters the shards.
constexpr float kBurstRadius = 5;

// Gives null if a link on the way is missing, so callers need a single check.
GameManager* managerOf(const EndSequenceController* endSequence) {
    LevelController* level = endSequence ? endSequence->level.get() : nullptr;
    return level ? level->gameManager.get() : nullptr;
}

}  // namespace

void PinataController::InitPinata(EndSequenceController& owner, float scale, int index) {
    endSequence = owner;
    globeScale = scale;
    if (Node* s = scaler.get()) s->setLocalScale(scale);
    GameManager* gm = managerOf(&owner);
    // The colour is looked up by index and the reward further down by scale. Without a colour
    // entry the shards keep the colours they have.
    const GameplayConfig::PinataColor* color = gm ? gm->GetPinataColorFromIndex(index) : nullptr;
    for (const eng::Ref<eng::RigidBody>& shard : shards) {
        eng::RigidBody* body = shard.get();
        if (!body) continue;
        // Comes before the colour check because an uncoloured shard must be held in place as well.
        body->setKinematic(true);
        if (!color) continue;
        if (auto* renderer = body->node().get<eng::MeshRenderer>())
            if (eng::Material* material = renderer->material()) {
                material->setColor(eng::prop::kBaseColor, color->baseColor);
                material->setColor(eng::prop::kShadowColor, color->shadowColor);
            }
    }
    // A scale outside the table pays nothing rather than a made-up amount.
    const GameplayConfig::PinataScaleProperties* properties =
        gm ? gm->GetPinataPropertiesFromScale(scale) : nullptr;
    rewardCount = properties ? properties->gemRewardCount : 0;
    if (eng::TextLabel* text = rewardText.get()) text->text = std::to_string(rewardCount);
    if (Node* missed = missedPinataTrigger.get()) missed->setActive(true);
}

void PinataController::OnHit(PlayerController&) {
    if (isHit) return;
    // Set before any effect, so that contacts arriving later cannot pay the reward again.
    // InitPinata does not clear it.
    isHit = true;
    const Node* centre = centerPoint.get() ? centerPoint.get() : &node();
    if (Node* u = util.get()) u->setPosition(centre->position());

    EndSequenceController* owner = endSequence.get();
    LevelController* level = owner ? owner->level.get() : nullptr;
    eng::Random& random = world().random();
    for (const eng::Ref<eng::RigidBody>& shard : shards) {
        eng::RigidBody* body = shard.get();
        if (!body) continue;
        Node& piece = body->node();
        // Under the level's node the pieces no longer follow the pinata's own nodes.
        if (level) piece.setParent(&level->node(), true);
        // Has to precede the force, since a kinematic body does not respond to forces.
        body->setKinematic(false);
        body->addExplosionForce(breakForce, centre->position(), kBurstRadius);
        body->setAngularVelocity(
            {random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), random.range(0.0f, 360.0f)});
        if (shardLifetime > 0) world().destroy(piece, shardLifetime);
    }

    if (GameManager* gm = managerOf(owner)) {
        gm->OnPinataHit(rewardCount);
        gm->PlaySoundGlassHitBasedOnScale(globeScale);
        gm->DoHaptic(platform::HapticType::HeavyImpact, true);
    }
    if (eng::TextLabel* text = rewardText.get())
        if (eng::Tweens* tweens = world().system<eng::Tweens>()) {
            Node& label = text->node();
            // The rise is relative: a label at height 12 with the default amount of 10 ends at 22.
            tweens->moveY(label, label.position().y + rewardTextRiseAmount, rewardTextRiseDuration)
                .ease(rewardTextRiseEase);
        }
    // Switches off the volume InitPinata switched on, so a smashed globe does not also count as
    // missed.
    if (Node* missed = missedPinataTrigger.get()) missed->setActive(false);
}
