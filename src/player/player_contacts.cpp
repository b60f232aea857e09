// Everything the runner meets on the track reaches it as a contact with its body collider.
// One dispatch recognises the touched object (by a component on it, the tag of its
// collider, or a component a level or two up) in a fixed order; the first match handles
// the contact. Only the first rows apply to every character; the rest are the live
// player's. Kinds whose objects do not exist yet join this dispatch with them.
#include "engine/physics/collider.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"
#include "track_items/booster_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/multiplier_trigger_controller.hpp"
#include "track_items/power_up_controller.hpp"
#include "track_items/track_width_change_controller.hpp"

using GameSound = GameManager::GameSound;

namespace {

eng::Node* ancestor(eng::Node& node, int levels) {
    eng::Node* n = &node;
    for (int i = 0; i < levels && n; ++i)
        n = n->parent();
    return n;
}

}  // namespace

void PlayerController::onTriggerEnter(eng::Collider& other) {
    eng::Node& touched = other.node();
    GameManager* gm = gameManager.get();
    if (!gm || !initialized) return;

    // ---- every character ----
    if (auto* gem = touched.get<GemController>()) {
        if (playerMode != PlayerMode::MetaWalker) gem->OnHit();
        return;
    }
    if (playerMode != PlayerMode::LivePlayer) return;

    // ---- the live player ----
    if (auto* gate = touched.get<MultiplierTriggerController>()) {
        OnGateHit(*gate);
        return;
    }
    if (auto* width = touched.get<TrackWidthChangeController>()) {
        allowedDistanceFromCenter = width->newTrackWidth;
        return;
    }
    if (auto* powerUp = touched.get<PowerUpController>()) {
        OnPowerUpHit(*powerUp);
        return;
    }
    if (auto* booster = touched.get<BoosterController>()) {
        booster->OnHitByPlayer(*this);
        return;
    }
    const std::string& tag = touched.tag();
    if (tag == "PlayerReachedCheckerBoard") {
        if (playerHasReachedCheckerboard) return;
        playerHasReachedCheckerboard = true;
        // Confetti and the run onto the staircase join with the end sequence; until then
        // the level ends here.
        gm->FinishLevelAtFinishLine();
        return;
    }
    if (tag == "EnteringIncline") {
        SetPlayerState(PlayerState::SlidingOnIncline);
        return;
    }
    if (tag == "ExitingIncline") {
        OnPlayerExitedIncline();
        return;
    }
    if (eng::Node* body = ancestor(touched, 2))
        if (auto* mate = body->get<PlayerController>();
            mate && mate != this && mate->playerMode == PlayerMode::Collectible)
            OnTeamMateTouched(*mate);
}

void PlayerController::OnGateHit(MultiplierTriggerController& gate) {
    GameManager& gm = *gameManager;
    // A gate acts once; a second touch of a taken gate changes nothing.
    if (!gate.OnHit()) return;
    using Op = MultiplierTriggerController::MathOperation;
    const bool harmful = gate.mathOp == Op::Subtract || gate.mathOp == Op::Divide;
    if (harmful && boosterShieldEnabled) {
        gm.PlaySound(GameSound::Fizzle);
        return;
    }
    const float m = gm.playerSizeChangeMultiplier;
    const bool growing = MultiplierTriggerController::IsGrowing(gate.mathOp);
    if (gate.type == MultiplierTriggerController::MultiplierType::Height) {
        ChangeHeight(gate.ApplyTo(currentHeight, m));
        gm.PlaySound(growing ? GameSound::MultiplierGrowUp : GameSound::MultiplierShrinkDown);
    } else {
        ChangeWidth(gate.ApplyTo(currentWidth, m));
        gm.PlaySound(growing ? GameSound::MultiplierGrowOut : GameSound::MultiplierShrinkIn);
    }
}

void PlayerController::OnPowerUpHit(PowerUpController& powerUp) {
    GameManager& gm = *gameManager;
    powerUp.OnHit();
    const bool town = gm.mode == GameManager::GameMode::Meta;
    const float m = gm.playerSizeChangeMultiplier;
    const float heightStep = town ? metaCounterHeightUnit : powerUpHitHeightChangeValue / 100 * m;
    const float widthStep = town ? metaCounterWidthUnit : powerUpHitWidthChangeValue / 100 * m;
    using Type = PowerUpController::PowerUpType;
    switch (powerUp.powerupType) {
        case Type::Taller:
            ChangeHeight(currentHeight + heightStep);
            gm.PlaySound(GameSound::PickupHitPositive);
            break;
        case Type::Wider:
            ChangeWidth(currentWidth + widthStep);
            gm.PlaySound(GameSound::PickupHitPositive);
            break;
        case Type::Shorter:
        case Type::Thinner:
            if (boosterShieldEnabled) {
                gm.PlaySound(GameSound::Fizzle);
                break;
            }
            if (powerUp.powerupType == Type::Shorter)
                ChangeHeight(currentHeight - heightStep);
            else
                ChangeWidth(currentWidth - widthStep);
            gm.PlaySound(GameSound::PickupHitNegative);
            break;
    }
}

void PlayerController::OnTeamMateTouched(PlayerController& mate) {
    // Only one still standing on the track; one already following is ignored.
    if (mate.collectibleState != CollectibleState::Default) return;
    // Every slot taken: the team-mate stays where it is rather than share a slot.
    if (followingNPCs.size() >= followingPositions.size()) return;
    followingNPCs.emplace_back(mate);
    const size_t count = followingNPCs.size();
    mate.CollectNPC(*this, followingPositions[count - 1].get());
    if (GameManager* gm = gameManager.get())
        if (CameraRigController* rig = gm->camRig.get())
            rig->followingNpcCount = static_cast<int>(count);
}

void PlayerController::CollectNPC(PlayerController& leader, eng::Node* followingPosition) {
    isFollowing = false;
    playerToFollow = leader;
    positionToFollow = followingPosition;
    collectibleState = CollectibleState::Following;
    // The follower look joins with the shop's skins.
    ChangeHeight(leader.currentHeight);
    ChangeWidth(leader.currentWidth);
    SetPlayerState(PlayerState::Run);
    setAnimation(SkeletonController::PlayerAnimation::Jump);
    if (eng::Tweens* t = tweens()) {
        eng::Ref<PlayerController> me(this);
        t->after(0.25f, [me] {
             if (PlayerController* p = me.get())
                 p->setAnimation(SkeletonController::PlayerAnimation::Run);
         }).owner(eng::ObjectRef(this));
    }
    if (GameManager* gm = gameManager.get()) {
        gm->EnableCollectEffectAtPosition(node().position());
        gm->PlaySound(GameSound::TeamMemberCollected);
        gm->DoHaptic(platform::HapticType::SoftImpact, true);
    }
}
