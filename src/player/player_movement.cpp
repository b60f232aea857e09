// Every frame each character reads the finger, turns its heading, runs along it, stays
// inside the track's width and keeps to the track surface. On the track the finger turns
// the character (it does not pull it sideways) and the heading springs back to straight
// ahead by itself. The town's joystick and movement live in player_town.cpp.
#include "engine/physics/physics.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "player/player_controller.hpp"
#include "player/skeleton_controller.hpp"
#include "track_items/pool_controller.hpp"

namespace {

bool appLocked(const GameManager* gm) {
    return gm && gm->internet.appLockedForNoInternet;
}

}  // namespace

void PlayerController::onFrame() {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    eng::Pointer& pointer = world().pointer();
    auto rideCarrier = [this] {
        if (eng::Node* carrier = transformToFollowInJump.get())
            node().setPosition(carrier->position());
    };

    if (playerMode == PlayerMode::LivePlayer && gm->mode == GameManager::GameMode::Meta) {
        switch (playerState) {
            case PlayerState::Idle:
                if (pointer.down() && !appLocked(gm)) {
                    touchStartPosMeta = eng::Vec3(pointer.position(), 0);
                    SetPlayerState(PlayerState::Run);
                    ProcessTouchInput();  // the joystick anchors in this very frame
                }
                break;
            case PlayerState::Run:
            case PlayerState::Sprint:
                ProcessTouchInput();
                ProcessMovement();
                break;
            case PlayerState::Jump:
                rideCarrier();
                break;
            default:
                break;
        }
    }

    if (playerMode == PlayerMode::LivePlayer && gm->mode == GameManager::GameMode::Main &&
        initialized && !isDead) {
        switch (playerState) {
            case PlayerState::Idle:
                if (pointer.down() && !appLocked(gm)) {
                    touchStartPosMeta = eng::Vec3(pointer.position(), 0);
                    // The first start of a level comes from the start panel instead.
                    if (gm->config.enableStopOnRelease &&
                        gm->state == GameManager::GameState::InPlay)
                        SetPlayerState(PlayerState::Run);
                }
                break;
            case PlayerState::Run:
            case PlayerState::Sprint:
            case PlayerState::SlidingOnIncline:
                ProcessTouchInput();
                ProcessMovement();
                break;
            case PlayerState::EndRun:
            case PlayerState::EndFall:
                ProcessMovement();
                break;
            case PlayerState::Jump:
            case PlayerState::FinalJumpToEnd:
            case PlayerState::BossJump:
                rideCarrier();
                break;
            default:
                break;
        }
    }

    if (isDead) return;
    // The body collider stretches from the feet to the head.
    eng::Node* head = headTransform.get();
    eng::Node* container = mainColliderContainer.get();
    eng::Node* collider = mainCollider.get();
    if (head && container && collider) {
        container->lookAt(*head);
        float d = glm::length(head->position() - collider->position());
        eng::Vec3 scale = collider->localScale();
        collider->setLocalScale({scale.x, (d + 0.5f) * 0.5f, scale.z});
    }
    if (playerMode == PlayerMode::Collectible && collectibleState == CollectibleState::Following &&
        playerState == PlayerState::Run) {
        eng::Node* heading = yRotation.get();
        eng::Node* slot = positionToFollow.get();
        if (heading && slot) {
            eng::Vec3 at = slot->position();
            heading->lookAt(eng::Vec3{at.x, heading->position().y, at.z});
        }
        ProcessMovement();
    }
    if (playerMode == PlayerMode::Collectible) {
        if (collectibleState == CollectibleState::MovingToMatch)
            walkToMatch();
        else if (collectibleState == CollectibleState::MovingToWaypoint)
            walkToWaypoint();
    }

    if (gm->mode == GameManager::GameMode::Meta) townFrame();
}

void PlayerController::ProcessTouchInput() {
    GameManager* gm = gameManager.get();
    if (gm && gm->mode == GameManager::GameMode::Meta) {
        processTownTouchInput();
        return;
    }
    if (!gm || playerMode != PlayerMode::LivePlayer || gm->mode != GameManager::GameMode::Main)
        return;
    // While locked, nothing: not even the return to straight ahead.
    if (appLocked(gm)) return;
    eng::Node* heading = yRotation.get();
    if (!heading) return;
    eng::Pointer& pointer = world().pointer();
    if (pointer.down()) touchStartPosX = pointer.position().x;
    if (pointer.held() && !pointer.down()) {
        float turn =
            std::clamp(pointer.position().x - touchStartPosX, -yRotationClamp, yRotationClamp);
        heading->rotate(eng::math::kUp, turn, eng::Space::Self);
        touchStartPosX = pointer.position().x;
    }
    if (pointer.up() && gm->config.enableStopOnRelease &&
        playerState != PlayerState::SlidingOnIncline) {
        SetPlayerState(PlayerState::Idle);
        for (auto& follower : followingNPCs)
            if (PlayerController* f = follower.get()) f->SetPlayerState(PlayerState::Idle);
    }
    // Read world, write local: the character's own node has no rotation in levels.
    heading->setLocalRotation(
        eng::math::nlerp(heading->rotation(), eng::math::identity(), yRotationLerp));
}

void PlayerController::ProcessMovement() {
    GameManager* gm = gameManager.get();
    if (gm && gm->mode == GameManager::GameMode::Meta) {
        processTownMovement();  // no ground snap in the town
        return;
    }
    if (!gm || gm->mode != GameManager::GameMode::Main) return;
    eng::Node& self = node();
    eng::Node* heading = yRotation.get();
    float dt = world().clock().deltaTime();
    auto clampToTrack = [&] {
        eng::Vec3 p = self.position();
        if (p.x > allowedDistanceFromCenter || p.x < -allowedDistanceFromCenter) {
            p.x = std::clamp(p.x, -allowedDistanceFromCenter, allowedDistanceFromCenter);
            self.setPosition(p);
        }
    };

    if (playerMode == PlayerMode::LivePlayer && heading) {
        self.translate(heading->forward() * ((currentSpeed + currentSpeedUpgrade) * dt),
                       eng::Space::World);
        clampToTrack();
    } else if (playerMode == PlayerMode::Collectible &&
               collectibleState == CollectibleState::Following && heading) {
        eng::Node* slot = positionToFollow.get();
        PlayerController* leader = playerToFollow.get();
        if (slot && leader) {
            if (isFollowing) {
                eng::Vec3 a = self.position(), b = slot->position();
                float d = glm::length(eng::Vec2{a.x - b.x, a.z - b.z});
                float speed = leader->currentSpeed + (d > 0.15f ? (d - 0.15f) * 0.15f : 0.0f);
                self.translate(heading->forward() * (speed * dt), eng::Space::World);
                clampToTrack();
            } else if (self.position().z < slot->position().z) {
                isFollowing = true;  // the slot has passed it; it runs from the next frame
            }
        }
    } else if (playerMode == PlayerMode::Collectible && heading &&
               (collectibleState == CollectibleState::MovingToMatch ||
                collectibleState == CollectibleState::MovingToWaypoint)) {
        // Across the arena and off it: the track's width no longer holds.
        self.translate(heading->forward() * (runSpeed * dt), eng::Space::World);
    }

    // Keep to the track: a short ray down from just above the feet.
    if (disableGroundRaycasting) return;
    eng::Physics* physics = world().system<eng::Physics>();
    if (!physics) return;
    eng::Ray down{self.position() + eng::Vec3{0, 0.5f, 0}, {0, -1, 0}};
    if (auto hit = physics->rayCast(down, 1.0f, world().layerMask({"Track"})))
        self.setPosition(hit->point);
}

void PlayerController::settleOnTrack() {
    eng::Physics* physics = world().system<eng::Physics>();
    if (!physics) return;
    eng::Node& self = node();
    const eng::Vec3 at = self.position();
    eng::Ray down{at + eng::Vec3{0, kSettleReach, 0}, {0, -1, 0}};
    auto hit = physics->rayCast(down, kSettleReach + kSettleDrop, world().layerMask({"Track"}));
    if (!hit) return;
    const float below = at.y - hit->point.y;
    if (below <= kSettleStep) {
        self.setPosition(hit->point);  // inside a slope, or just above it
        return;
    }
    // Over a slope that has fallen away: drop onto it, then look again, for the slope
    // goes on falling while the runner drops.
    eng::Tweens* t = tweens();
    if (!t) {
        self.setPosition(hit->point);
        return;
    }
    disableGroundRaycasting = true;
    setAnimation(SkeletonController::PlayerAnimation::Fall);
    t->moveY(self, hit->point.y, kSettleFallSeconds)
        .ease(eng::Ease::InQuad)
        .owner(eng::ObjectRef(this))
        .onComplete([this] {
            disableGroundRaycasting = false;
            setAnimation(SkeletonController::PlayerAnimation::Run);
            settleOnTrack();
        });
}

float PlayerController::GetCurrentSpeedWithDeltaTime() const {
    return currentSpeed * world().clock().deltaTime();
}

void PlayerController::JumpToHeight(float height) {
    eng::Tweens* tweens = world().system<eng::Tweens>();
    if (!tweens) return;
    eng::Node& self = node();
    float y0 = self.position().y;
    // The legs are tweens on the node itself rather than a sequence, so that a new jump
    // (out of a short pool, into the next one) cancels an unfinished one along with its
    // landing; otherwise the old landing switches snapping back on in mid-air.
    tweens->killTarget(self);
    setAnimation(SkeletonController::PlayerAnimation::Fall);
    disableGroundRaycasting = true;
    float target = y0 + height;
    eng::CallbackRef<PlayerController> me(*this);
    auto land = [me] {
        if (PlayerController* p = me.get()) {
            p->setAnimation(SkeletonController::PlayerAnimation::Run);
            p->disableGroundRaycasting = false;
        }
    };
    if (target > y0) {
        tweens->moveY(self, target + 1, 0.5f).ease(eng::Ease::OutQuad);
        tweens->moveY(self, target, 0.25f).delay(0.5f).ease(eng::Ease::InQuad).onComplete(land);
    } else if (target < y0) {
        tweens->moveY(self, target, 0.75f).ease(eng::Ease::InQuad).onComplete(land);
    } else {
        tweens->moveY(self, target, 0).onComplete(land);  // nothing to move: lands at once
    }
}

void PlayerController::OnPlayerEnteringWater(float depth) {
    inWater = true;
    JumpToHeight(depth);
    ChangeSpeed(waterSpeed);
}

void PlayerController::OnPlayerExitingWater(const PoolController& pool) {
    inWater = false;
    JumpToHeight(pool.poolDepth);
    eng::Tweens* t = tweens();
    if (!t) return;
    eng::CallbackRef<PlayerController> me(*this);
    // Out of the water onto a track that may have begun to slope meanwhile.
    t->after(kWaterExitClimbSeconds,
             [me] {
                 PlayerController* p = me.get();
                 if (p && !p->inWater && !p->disableGroundRaycasting) p->settleOnTrack();
             })
        .scaled()
        .owner(eng::ObjectRef(this));
    t->after(kWaterExitSpeedUpDelay, [me] {
         // Back in water, stopped, fallen or flying by then: that speed stands.
         PlayerController* p = me.get();
         if (p && !p->inWater && p->playerState == PlayerState::Run) p->ChangeSpeed(p->runSpeed);
     }).owner(eng::ObjectRef(this));
}
