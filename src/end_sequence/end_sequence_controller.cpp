/*
 * Builds and runs what stands at the end of a level. InitEndSequence hides the optional props and
 * then, by type, sets up a team arena, a staircase with pinatas, or a staircase with a boss and
 * perhaps a town behind it. Steps have to be built before the platform, pinatas and boss, since
 * those are placed by StaircaseTop. During play StartJumpMovement carries the runner through a
 * flip to the landing, and payEndSequenceBonus passes the rewards gathered on the controller to
 * the game manager.
 */
#include "end_sequence/end_sequence_controller.hpp"

#include <string>

#include "end_sequence/boss_sequence_controller.hpp"
#include "end_sequence/final_multi_step_controller.hpp"
#include "end_sequence/pinata_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/callback_ref.hpp"
#include "game/game_manager.hpp"
#include "meta/meta_game_controller.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"

using eng::Node;
using eng::Vec3;

namespace {

// An unset reference means nothing to do, so optional scene parts need no test at the call.
void setShown(const eng::Ref<Node>& node, bool shown) {
    if (Node* n = node.get()) n->setActive(shown);
}

template <class C>
void setColliderEnabled(const eng::Ref<C>& collider, bool enabled) {
    if (C* c = collider.get()) c->setEnabled(enabled);
}

// The landing of the flip: the player sprints on from the landing platform's height.
void landFromFlip(PlayerController& player, const EndSequenceController& endSequence) {
    player.SetPlayerState(PlayerController::PlayerState::EndRun);
    if (const Node* landing = endSequence.landingPoint.get()) {
        // Takes just the height from the platform; x and z stay where the flip left the player.
        Vec3 at = player.node().position();
        at.y = landing->position().y;
        player.node().setPosition(at);
    }
    if (GameManager* gm = player.gameManager.get())
        gm->PlaySound(GameManager::GameSound::JumpPadEnd);
}

}  // namespace

// Expects the keys in rising time order. Times outside them clamp to the first or last color, and
// no keys give a default color. Between keys at 0.2 and 0.6, a time of 0.3 blends one quarter of
// the way; where two keys share a time, the earlier one answers for it.
eng::Color ColorGradient::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (time <= b.time) {
            const float span = b.time - a.time;
            return eng::math::lerp(a.color, b.color, span > 0 ? (time - a.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

// Copies the three rewards as they stand at the call. Without a level or an end sequence the bonus
// is given through the form that takes no earnings.
void payEndSequenceBonus(GameManager& gm) {
    const LevelController* level = gm.currentLevel.get();
    const EndSequenceController* sequence = level ? level->endSequence.get() : nullptr;
    if (!sequence) {
        gm.GiveEndSequnceBonusPoints();
        return;
    }
    BonusCounting::EndSequenceEarnings earned;
    earned.earnedMultiplierValue = sequence->earnedMultiplierValue;
    earned.teamCollectionGemReward = sequence->teamCollectionGemReward;
    earned.teamCollectionBossGemReward = sequence->teamCollectionBossGemReward;
    gm.GiveEndSequnceBonusPoints(earned);
}

GameManager* EndSequenceController::manager() const {
    LevelController* owner = level.get();
    return owner ? owner->gameManager.get() : nullptr;
}

void EndSequenceController::InitEndSequence(LevelController& owner) {
    // Building twice would stack a second staircase on the first.
    if (initialized_) {
        eng::logError("EndSequenceController::InitEndSequence: already built; ignored");
        return;
    }
    // Set before the manager is checked, so a call that fails there is not tried again.
    initialized_ = true;
    // Has to be stored first, because manager() finds the game manager through it.
    level = owner;
    GameManager* gm = manager();
    if (!gm) {
        eng::logError("EndSequenceController::InitEndSequence: the level has no game manager");
        return;
    }
    gm->WriteToDebugText("InitEndSequence - Start");

    // Everything optional starts hidden. The branches below show what their type needs, and the
    // confetti waits for its own event.
    setShown(pinataFinalPlatformContainer, false);
    setShown(triggerStartFight, false);
    setShown(confetti, false);
    setShown(confetti2, false);

    switch (type) {
        case EndSequenceType::TeamCollection: {
            // The arena uses neither finish collider; its start trigger is shown instead.
            setColliderEnabled(boxCollider, false);
            setColliderEnabled(sphereCollider, false);
            setShown(triggerStartFight, true);
            InstantiateMatches(owner);
            break;
        }
        case EndSequenceType::Pinata:
            setColliderEnabled(sphereCollider, true);
            setColliderEnabled(boxCollider, false);
            InstantiateSteps();
            if (Node* platform = pinataFinalPlatformContainer.get()) {
                platform->setPosition(StaircaseTop());
                platform->setActive(true);
            }
            InstantiatePinatas();
            break;
        case EndSequenceType::Default:
            if (owner.levelType != LevelController::LevelType::Default) {
                // A bonus level ends in the finish volume: no flip, no staircase, no boss.
                setColliderEnabled(sphereCollider, false);
                setColliderEnabled(boxCollider, true);
                setShown(trampoline, false);
                setShown(landingPlatform, false);
            } else {
                setColliderEnabled(sphereCollider, true);
                setColliderEnabled(boxCollider, false);
                InstantiateSteps();
                InstantiateBoss();
            }
            // Starts the carrier's parent at the tip, the place UpdatePivotRotation keeps it at
            // during a flip.
            if (Node* parent = carrierParent.get())
                if (const Node* tip = jumpEndPoint.get()) parent->setPosition(tip->position());
            break;
    }
}

void EndSequenceController::InstantiateSteps() {
    GameManager* gm = manager();
    const Node* stepTemplate = multiStepPrefab.get();
    if (!gm || !stepTemplate || !stepTemplate->get<FinalMultiStepController>()) {
        eng::logError("EndSequenceController: no step template; the staircase has no steps");
        return;
    }
    float increment = stepValueIncrement;
    // Half the steps at twice the increment keep nearly the same range of values: 10 steps of 0.5
    // run from 1 to 5.5, and 5 steps of 1 run from 1 to 5. The step count is changed on the
    // controller itself, the increment just in this call.
    if (type == EndSequenceType::Default && gm->config.enableShortEndSequences) {
        numberOfSteps /= 2;
        increment *= 2;
    }
    float value = 1.0f;
    for (int i = 0; i < numberOfSteps; ++i) {
        // Even steps take the second material and odd ones the first, so pathMaterials needs two
        // entries.
        const std::shared_ptr<eng::Material>& material = pathMaterials[i % 2 == 0 ? 1 : 0];
        Node& stepNode = world().instantiate(*stepTemplate, &node());
        auto* step = stepNode.get<FinalMultiStepController>();
        // Read before the new step joins the list, so it is the end of the previous step, or the
        // staircase's start for the first one.
        const Vec3 position = StaircaseTop();
        // Dividing by the count keeps the last step short of the gradient's end: with 10 steps it
        // is sampled at 0.9.
        const eng::Color color = multiStepColorGradient.Evaluate(static_cast<float>(i) /
                                                                 static_cast<float>(numberOfSteps));
        step->InitStep(*this, position, material, color, value);
        steps.emplace_back(*step);
        value += increment;
    }
}

// Searches back from the newest step for one with an end point, then falls back to the sequence's
// own end point and finally to its node, so there is a position even without any steps.
Vec3 EndSequenceController::StaircaseTop() const {
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (const FinalMultiStepController* step = it->get())
            if (const Node* end = step->endPoint.get()) return end->position();
    const Node* start = endPoint.get();
    return start ? start->position() : node().position();
}

void EndSequenceController::InstantiateBoss() {
    LevelController* owner = level.get();
    const Node* bossTemplate = bossPrefab.get();
    // The component is checked on the template before anything is created, since its copy is
    // dereferenced below without a test.
    if (!owner || !bossTemplate || !bossTemplate->get<BossSequenceController>()) {
        eng::logError("EndSequenceController: no boss template; the staircase has no boss");
        return;
    }
    Node& bossNode = world().instantiate(*bossTemplate, &owner->node());
    bossNode.setPosition(StaircaseTop());
    bossNode.setRotation(node().rotation());
    auto* boss = bossNode.get<BossSequenceController>();
    bossSequence = *boss;
    boss->InitBossSequence(*this);
    // Comes last because the town takes its place from the boss, which has to be positioned and
    // stored by then. Without a boss there is no town either.
    InstantiateMetaGame();
}

void EndSequenceController::InstantiateMetaGame() {
    // The town stands behind the boss during the level, ready for the jump in.
    LevelController* owner = level.get();
    GameManager* gm = manager();
    // A town that is switched off is a normal case and passes silently; a missing template is
    // logged.
    if (!owner || !gm || !gm->config.enableMetaGame) return;
    const Node* metaTemplate = gm->track.metaGamePrefab.get();
    if (!metaTemplate || !metaTemplate->get<MetaGameController>()) {
        eng::logError("EndSequenceController: no town template; the level has no meta game");
        return;
    }
    // The town places itself at the boss's root for it.
    auto* meta = world().instantiate(*metaTemplate, &owner->node()).get<MetaGameController>();
    // Stored before the town is initialised, so the level already knows it during that call.
    owner->metaGame = *meta;
    meta->InitMetaGame(owner);
}

void EndSequenceController::InstantiatePinatas() {
    LevelController* owner = level.get();
    const Node* pinataTemplate = pinataPrefab.get();
    if (pinataCount <= 0 || !owner) return;
    if (!pinataTemplate || !pinataTemplate->get<PinataController>()) {
        eng::logError("EndSequenceController: no pinata template; the staircase has no pinatas");
        return;
    }
    const Vec3 start = endPoint.get() ? endPoint->position() : node().position();
    const float z1 = StaircaseTop().z;
    const float n = static_cast<float>(pinataCount);
    for (int k = 0; k < pinataCount; ++k) {
        // Over N, not N - 1: the last pinata stays one step short of the ending values.
        const float t = static_cast<float>(k) / n;
        Node& pinataNode = world().instantiate(*pinataTemplate, &owner->node());
        // With 4 pinatas t is 0, 0.25, 0.5 and 0.75, so heights going from 2 to 10 come out as 2,
        // 4, 6 and 8. Scale follows the same steps, and x stays at the start.
        pinataNode.setPosition(
            {start.x,
             start.y + startingPinataHeight + (endingPinataHeight - startingPinataHeight) * t,
             start.z + (z1 - start.z) * t});
        pinataNode.get<PinataController>()->InitPinata(
            *this, startingPinataScale + (endingPinataScale - startingPinataScale) * t, k);
    }
}

// Returns the carrier, or null when no flip can run. Two motions add up: the angle tween moves the
// carrier's parent with the pivot's tip, while the carrier's local offset shrinks to zero over the
// same time. The ride so begins at the runner's position and ends at the parent's.
Node* EndSequenceController::StartJumpMovement(const Vec3& playerPosition) {
    Node* carried = carrier.get();
    eng::Tweens* tweens = world().system<eng::Tweens>();
    if (!carried || !tweens) {
        eng::logError("EndSequenceController::StartJumpMovement: no carrier; no flip");
        return nullptr;
    }
    // Placed before the pull is started, so that the pull begins where the runner is.
    carried->setPosition(playerPosition);
    // A new flip replaces a running one, the carrier's pull included.
    tweens->kill(jumpTween);
    tweens->killTarget(*carried);
    eng::CallbackRef<EndSequenceController> self(*this);
    jumpTween = tweens
                    ->value(0, 180, jumpDuration,
                            [self](float angle) {
                                if (EndSequenceController* es = self.get())
                                    es->UpdatePivotRotation(angle);
                            })
                    .ease(jumpEase)
                    .owner(eng::ObjectRef(this))
                    .onComplete([self] {
                        if (EndSequenceController* es = self.get()) es->OnJumpComplete();
                    });
    tweens->moveLocal(*carried, Vec3(0), jumpDuration).ease(eng::Ease::Linear);
    if (GameManager* gm = manager()) {
        if (CameraRigController* rig = gm->cast.camRig.get())
            rig->RotateCamera(cameraAngleOnJump, 2);
        gm->DoHaptic(platform::HapticType::HeavyImpact, true);
    }
    return carried;
}

void EndSequenceController::UpdatePivotRotation(float angle) {
    // The pivot turns before the tip is read, so a tip hanging from it is taken at the new angle.
    // Just the position is passed on to the carrier's parent, not the rotation.
    if (Node* pivot = jumpPivot.get()) pivot->setEulerAngles({angle, 0, 0});
    if (Node* parent = carrierParent.get())
        if (const Node* tip = jumpEndPoint.get()) parent->setPosition(tip->position());
}

void EndSequenceController::OnJumpComplete() {
    GameManager* gm = manager();
    if (PlayerController* player = gm ? gm->cast.player.get() : nullptr)
        landFromFlip(*player, *this);
}

void EndSequenceController::ActivateConfetti() {
    setShown(confetti, true);
    if (GameManager* gm = manager()) gm->DoHaptic(platform::HapticType::MediumImpact, true);
}

void EndSequenceController::OnPinataLevelComplete() {
    // Without the second confetti the sound is left out too.
    if (!confetti2) return;
    if (GameManager* gm = manager()) gm->PlaySound(GameManager::GameSound::ConfettiShot);
    setShown(confetti2, true);
}

// Asks the opponents recorded by InstantiateMatches to clean up, passing over those that no longer
// resolve. The list itself keeps its entries.
void EndSequenceController::DestroyNpcs() {
    for (const eng::Ref<PlayerController>& npc : collectibleMatches)
        if (PlayerController* character = npc.get()) character->CleanupForDestroy();
}
