/*
 * Runs the boss encounter at the top of a staircase: a tweened pivot swing carries the runner, and
 * its completion leads to the hit, with the reward value, sounds and a burst of pulsing spheres.
 * InitBossSequence has to run first, since it stores the end sequence through which the game
 * manager is found and fills the pool of spheres that the hit plays. The delayed calls resolve
 * their references again when they fire, so whatever has gone by then is skipped.
 */
#include "end_sequence/boss_sequence_controller.hpp"

#include "end_sequence/end_sequence_controller.hpp"
#include "engine/anim/rig_player.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"

using eng::Node;
using eng::Vec3;

namespace {

// Walks from end sequence to level to game manager and gives null as soon as one link is missing,
// so callers test just the final pointer.
GameManager* managerOf(const EndSequenceController* endSequence) {
    LevelController* level = endSequence ? endSequence->level.get() : nullptr;
    return level ? level->gameManager.get() : nullptr;
}

}  // namespace

void BossSequenceController::InitBossSequence(EndSequenceController& owner) {
    endSequence = owner;
    eng::MeshRenderer* source = kickContackSphere.get();
    if (!source) return;
    // The copies are made ahead of the kick and wait at scale 0 until DoKickContactSpheres moves
    // and grows them. The template is not part of the pool and is switched off afterwards.
    for (int i = 0; i < sphereCount; ++i) {
        Node& copy = world().instantiate(source->node(), &node());
        copy.setLocalScale(0);
        spheres.emplace_back(*copy.get<eng::MeshRenderer>());
    }
    source->node().setActive(false);
}

// Returns the node the runner is to follow. Without a pivot or the tween system that node is still
// returned, but nothing swings and the hit is not triggered from here.
Node* BossSequenceController::StartJumpMovement() {
    eng::Tweens* tweens = world().system<eng::Tweens>();
    Node* pivot = jumpPivot.get();
    if (!tweens || !pivot) return jumpEndPoint.get();
    eng::CallbackRef<BossSequenceController> self(*this);
    tweens->rotate(*pivot, Vec3(jumpRotationAngle, 0, 0), jumpDuration, eng::EulerPath::WholeAngle)
        .ease(jumpEase)
        .onComplete([self] {
            if (BossSequenceController* boss = self.get()) boss->OnJumpComplete();
        });
    if (GameManager* gm = managerOf(endSequence.get())) {
        if (CameraRigController* rig = gm->cast.camRig.get()) rig->DoBossJumpCameraMovements();
        gm->DoHaptic(platform::HapticType::HeavyImpact, true);
    }
    return jumpEndPoint.get();
}

void BossSequenceController::OnBossHit() {
    EndSequenceController* owner = endSequence.get();
    GameManager* gm = managerOf(owner);
    eng::Tweens* tweens = world().system<eng::Tweens>();
    eng::CallbackRef<BossSequenceController> self(*this);
    if (tweens && gm) {
        // Where the foot is when the effect fires, not where it was at the kick.
        eng::Ref<GameManager> manager(gm);
        tweens
            ->after(
                sphereEffectDelay,
                [self, manager] {
                    BossSequenceController* boss = self.get();
                    GameManager* g = manager.get();
                    PlayerController* player = g ? g->cast.player.get() : nullptr;
                    if (!boss || !player) return;
                    const SkeletonController* body = player->skeleton.get();
                    const Node* foot = body ? body->kickingFootTransform.get() : nullptr;
                    // Without a skeleton or a kicking foot the burst starts from the player's own
                    // position.
                    boss->DoKickContactSpheres(foot ? foot->position() : player->node().position());
                })
            .owner(eng::ObjectRef(this));
    }
    // Set ahead of the manager check, so the multiplier stands even when the states, sounds and
    // level mark below are skipped.
    if (owner) owner->earnedMultiplierValue = 10;
    if (!gm) return;
    if (CameraRigController* rig = gm->cast.camRig.get()) rig->trackingActive = false;
    setBossMode(kHitMode);
    if (PlayerController* player = gm->cast.player.get())
        player->SetPlayerState(PlayerController::PlayerState::BossHit);
    gm->PlaySound(GameManager::GameSound::BossHit);
    if (tweens) {
        // This delay belongs to the manager, not to the boss, so the celebration does not depend
        // on the boss still being there.
        eng::Ref<GameManager> manager(gm);
        tweens
            ->after(kCelebrateDelay,
                    [manager] {
                        if (GameManager* g = manager.get())
                            g->PlaySound(GameManager::GameSound::Celebrate);
                    })
            .owner(eng::ObjectRef(gm));
    }
    if (LevelController* level = owner ? owner->level.get() : nullptr)
        level->levelCompleteForMetaGame = true;
}

void BossSequenceController::DoKickContactSpheres(const Vec3& position) {
    eng::Tweens* tweens = world().system<eng::Tweens>();
    GameManager* gm = managerOf(endSequence.get());
    for (size_t i = 0; i < spheres.size(); ++i) {
        eng::MeshRenderer* sphere = spheres[i].get();
        if (!sphere) continue;
        Node& n = sphere->node();
        n.setActive(true);
        n.setPosition(position);
        // Back to nothing before each pulse, so a repeated call grows from zero again. Without the
        // tween system the spheres stay at this scale.
        n.setLocalScale(0);
        if (!tweens) continue;
        // Each sphere starts sphereDelay after the one before it: at 0.2 the sphere at index 2
        // waits 0.4 seconds, and its growth, fade and haptic share that wait.
        const float delay = sphereDelay * static_cast<float>(i);
        tweens->scale(n, sphereScale, sphereDuration).ease(sphereEase).delay(delay);
        if (eng::Material* material = sphere->material()) {
            tweens
                ->alpha(
                    eng::ObjectRef(sphere),
                    [material] { return material->color(eng::prop::kColor); },
                    [material](const eng::Color& c) { material->setColor(eng::prop::kColor, c); },
                    0, sphereDuration)
                .ease(sphereEase)
                .delay(delay);
        }
        if (gm) {
            eng::Ref<GameManager> manager(gm);
            tweens
                ->after(delay,
                        [manager] {
                            if (GameManager* g = manager.get())
                                g->DoHaptic(platform::HapticType::MediumImpact, true);
                        })
                .owner(eng::ObjectRef(this));
        }
    }
}

void BossSequenceController::DoTaunt() {
    // A draw of 1 picks the second taunt; any other result plays the first.
    setBossMode(world().random().range(0, 2) == 1 ? kTauntModeB : kTauntModeA);
}

void BossSequenceController::HideBoss() {
    if (eng::RigPlayer* anim = bossAnim.get()) anim->node().setActive(false);
}

void BossSequenceController::setBossMode(int mode) {
    if (eng::RigPlayer* anim = bossAnim.get()) anim->setInteger(anim->stateParameter(), mode);
}
