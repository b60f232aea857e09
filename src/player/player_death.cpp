// A character's death. A character dies once: by running out of width, or (the live player)
// by falling off the end of the level. The figure vanishes and stops; a team-mate leaves its
// leader, and the live player's loss goes to the game a second later.
#include "end_sequence/boss_sequence_controller.hpp"
#include "end_sequence/end_sequence_controller.hpp"
#include "end_sequence/end_sequence_match.hpp"
#include "engine/tween/callback_ref.hpp"
#include "game/game_manager.hpp"
#include "level/zip_line_controller.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/dropped_head_controller.hpp"
#include "player/head_mounted_skin_controller.hpp"
#include "player/player_controller.hpp"

void PlayerController::OnPlayerDied(PlayerDiedReason reason) {
    if (isDead) return;
    dieOf(reason);
    // Whatever the cause, a zip line being ridden stops.
    if (ZipLineController* zip = activeZipLine.get()) zip->OnPlayerDied();
}

void PlayerController::dieOf(PlayerDiedReason reason) {
    GameManager* gm = gameManager.get();
    eng::Tweens* t = tweens();
    auto reportLoss = [&](GameManager::InterstitialBeforeEventType type) {
        if (!t || !gm) return;
        eng::CallbackRef<GameManager> manager(*gm);
        t->after(1, [manager, type, reason] {
             GameManager* g = manager.get();
             if (!g) return;
             if (g->ads.enableInterstitialBeforeWin)
                 g->ShowInterstitialBeforeWin(type);
             else
                 g->OnPlayerDied(reason);
         }).owner(eng::ObjectRef(gm));
    };

    if (reason == PlayerDiedReason::FellOffEndSequence) {
        isDead = true;
        reportLoss(GameManager::InterstitialBeforeEventType::FailByFall);
        return;
    }
    if (reason != PlayerDiedReason::MinimumWidthReached) return;

    isDead = true;
    if (eng::Node* collider = mainCollider.get()) collider->setActive(false);
    SkeletonController* body = skeleton.get();
    eng::Node* head = body ? body->GetHeadSphereTransform() : nullptr;
    eng::Vec3 headPosition = head ? head->position() : node().position();
    if (body) body->DisableSkeleton();
    ChangeSpeed(0);

    if (playerState == PlayerState::EndRun) {
        // Out of width on the staircase: the boss taunts, and the steps climbed still pay.
        const LevelController* level = gm ? gm->currentLevel.get() : nullptr;
        const EndSequenceController* sequence = level ? level->endSequence.get() : nullptr;
        if (BossSequenceController* boss = sequence ? sequence->bossSequence.get() : nullptr)
            boss->DoTaunt();
        if (t && gm) {
            eng::CallbackRef<GameManager> manager(*gm);
            t->after(1, [manager] {
                 if (GameManager* g = manager.get()) payEndSequenceBonus(*g);
             }).owner(eng::ObjectRef(gm));
        }
        if (head && gm) dropHead(*gm, *head);
        return;
    }
    if (collectibleState == CollectibleState::Fighting) {
        // A fighter's death is its match's to decide: no head flies, nothing is lost.
        playerState = PlayerState::Died;
        if (gm) gm->EnableDeadHeadParticlesAtPosition(headPosition, headMaterial());
        if (std::shared_ptr<EndSequenceMatch> fight = match.lock()) {
            if (playerMode == PlayerMode::Collectible)
                fight->OnPlayerDied();
            else if (playerMode == PlayerMode::CollectibleMatch)
                fight->OnNpcDied();
        }
        return;
    }
    bool livePlayer = gm && gm->cast.player.get() == this;
    if (!livePlayer) {
        if (gm) gm->EnableDeadHeadParticlesAtPosition(headPosition, headMaterial());
        if (PlayerController* leader = playerToFollow.get()) {
            leader->OnFollowingNpcDied(this);
            if (CameraRigController* rig = gm ? gm->cast.camRig.get() : nullptr)
                rig->followingNpcCount = static_cast<int>(leader->followingNPCs.size());
            playerToFollow = {};
            positionToFollow = {};
        }
        return;
    }
    if (gm && gm->mode == GameManager::GameMode::Main)
        reportLoss(GameManager::InterstitialBeforeEventType::FailByWidth);
    else if (t && gm) {
        // In the town there is nothing to lose: the town closes.
        eng::CallbackRef<GameManager> manager(*gm);
        t->after(kTownCloseAfterDeath, [manager] {
             if (GameManager* g = manager.get()) g->OnPlayerTappedCloseMetaGame();
         }).owner(eng::ObjectRef(gm));
    }
    if (head && gm) dropHead(*gm, *head);
}

void PlayerController::dropHead(GameManager& gm, const eng::Node& head) {
    DroppedHeadController* dropped = gm.pools.droppedHead.get();
    if (!dropped) return;
    eng::Node* skinCopy = nullptr;
    if (eng::Node* worn = currentHeadMountedSkin ? &currentHeadMountedSkin->node() : nullptr) {
        skinCopy = &world().instantiate(*worn, worn->parent());
        skinCopy->setPosition(worn->position());
        skinCopy->setRotation(worn->rotation());
        skinCopy->setLocalScale(worn->localScale());
    }
    dropped->DropHead(head, skinCopy);
}

void PlayerController::Revive() {
    isReviving = true;
    isDead = false;
    if (eng::Node* collider = mainCollider.get()) collider->setActive(true);
    if (SkeletonController* body = skeleton.get()) body->EnableSkeleton();
    if (currentHeight < 0) currentHeight = 0;  // the logical value only
    ChangeWidth(defaultWidth);
    SetPlayerState(PlayerState::Run);
    // Revived hanging from a zip line: the ride goes on instead of a run in mid-air.
    if (ZipLineController* zip = activeZipLine.get()) zip->OnPlayerRevived();
    isReviving = false;
}

void PlayerController::ReviveForMeta() {
    playerMode = PlayerMode::LivePlayer;
    collectibleState = CollectibleState::Default;
    initialized = true;
    isDead = false;
    if (eng::Node* collider = mainCollider.get()) collider->setActive(true);
    eng::Node& self = node();
    self.setParent(nullptr, true);
    self.setRotation(eng::math::identity());
    // With the character and its heading both at identity, the heading's world and local rotations
    // agree.
    if (eng::Node* heading = yRotation.get()) heading->setRotation(eng::math::identity());
    if (SkeletonController* body = skeleton.get()) {
        body->EnableSkeleton();
        ResetPlayerToDefaultSize();
        body->ResetAnimator();
        if (body->anim) body->anim->setSpeed(1);
    }
    SetPlayerState(PlayerState::Idle);
    // Only this list is emptied; the followers' own playerToFollow links are not touched here.
    followingNPCs.clear();
    waypointIndex = 0;
}

// Removes each entry that points at deadNpc and does nothing if there is none. The dying follower
// calls this on its leader and clears its own links afterwards.
void PlayerController::OnFollowingNpcDied(PlayerController* deadNpc) {
    std::erase_if(followingNPCs, [deadNpc](const eng::Ref<PlayerController>& follower) {
        return follower.get() == deadNpc;
    });
}

// Returns null when the skeleton, head or renderer is missing, and OnPlayerDied passes that on to
// the particles unchecked.
std::shared_ptr<eng::Material> PlayerController::headMaterial() const {
    SkeletonController* body = skeleton.get();
    eng::Node* head = body ? body->GetHeadSphereTransform() : nullptr;
    // The sphere's mesh sits on a child of its container.
    auto* renderer = head ? head->getInChildren<eng::MeshRenderer>(true) : nullptr;
    return renderer ? renderer->sharedMaterial() : nullptr;
}
