// Everything the runner meets on the track reaches it as a contact with its body collider.
// One table recognises the touched object (by a component on it, the tag of its collider,
// or the character the collider belongs to), read top to bottom; the first row that
// recognises it takes the contact. Only the first rows apply to every character; the rest
// are the live player's. Kinds whose objects do not exist yet join the table with them.
#include <algorithm>
#include <functional>

#include "end_sequence/boss_sequence_controller.hpp"
#include "end_sequence/end_sequence_controller.hpp"
#include "end_sequence/final_multi_step_controller.hpp"
#include "end_sequence/pinata_controller.hpp"
#include "end_sequence/waypoint_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "level/zip_line_controller.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "meta/meta_buildable_item_trigger_controller.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"
#include "track_items/barricade_trigger_controller.hpp"
#include "track_items/bomb_controller.hpp"
#include "track_items/booster_controller.hpp"
#include "track_items/bot_controller.hpp"
#include "track_items/bot_spawner_controller.hpp"
#include "track_items/brick_wall_controller.hpp"
#include "track_items/crossbar_barrier_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/jump_pad_controller.hpp"
#include "track_items/multiplier_trigger_controller.hpp"
#include "track_items/pool_controller.hpp"
#include "track_items/pool_trigger_controller.hpp"
#include "track_items/power_up_controller.hpp"
#include "track_items/road_barrier_controller.hpp"
#include "track_items/rotating_bar_controller.hpp"
#include "track_items/target_dropper_controller.hpp"
#include "track_items/track_width_change_controller.hpp"

using GameSound = GameManager::GameSound;

namespace {

using PlayerMode = PlayerController::PlayerMode;
using PlayerState = PlayerController::PlayerState;

// ---- how a row recognises the touched object ----

// Claims the contact when it recognises the touched object, and handles it.
using Claim = bool (*)(PlayerController& player, eng::Node& touched);

// Which characters a row is for; the others pass over it.
enum class Who { EveryCharacter, LivePlayer };

struct ContactRow {
    Who who;
    Claim claim;
};

// By a T on the touched object; the handler gets it.
template <class T, auto handle>
bool carrying(PlayerController& player, eng::Node& touched) {
    T* found = touched.get<T>();
    if (found) std::invoke(handle, player, *found);
    return found != nullptr;
}

// By a T on the character a collider belongs to: body, collider container, collider.
template <class T, auto handle>
bool carriedByBody(PlayerController& player, eng::Node& touched) {
    eng::Node* container = touched.parent();
    eng::Node* body = container ? container->parent() : nullptr;
    T* found = body ? body->get<T>() : nullptr;
    if (found) std::invoke(handle, player, *found);
    return found != nullptr;
}

// A collider tag, spelled out in a row.
template <size_t N>
struct Tag {
    constexpr Tag(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

// By the tag of the touched collider.
template <Tag tag, auto handle>
bool tagged(PlayerController& player, eng::Node& touched) {
    if (!touched.hasTag(tag.text)) return false;
    std::invoke(handle, player);
    return true;
}

// By the tag of the touched collider and a T on the node `levelsUp` above it. A tagged
// collider without one is still claimed, and nothing happens.
template <Tag tag, class T, int levelsUp, auto handle>
bool taggedUnder(PlayerController& player, eng::Node& touched) {
    if (!touched.hasTag(tag.text)) return false;
    eng::Node* holder = &touched;
    for (int i = 0; i < levelsUp && holder; ++i)
        holder = holder->parent();
    if (T* found = holder ? holder->get<T>() : nullptr) std::invoke(handle, player, *found);
    return true;
}

// ---- what the contact does ----

// A walk-off waypoint passes the walker on to the next one, or stops it at the last.
void reachWaypoint(PlayerController& player, WaypointController& waypoint) {
    EndSequenceController* sequence = waypoint.endSequence.get();
    if (WaypointController* next =
            sequence ? sequence->GetNextWaypoint(waypoint.waypointId) : nullptr)
        player.GotoWaypoint(*next);
    else
        player.StopWaypoints();
}

EndSequenceController* levelSequence(const GameManager& gm) {
    return gm.currentLevel ? gm.currentLevel->endSequence.get() : nullptr;
}

// Into the arena: the level's end sequence pairs the character with a match. Opponents
// are paired already, and a member on its way to a match or in one keeps it.
void joinArena(PlayerController& player) {
    if (player.playerMode == PlayerMode::CollectibleMatch || !player.match.expired()) return;
    EndSequenceController* sequence = levelSequence(*player.gameManager);
    if (sequence && sequence->type == EndSequenceController::EndSequenceType::TeamCollection)
        sequence->GetNextMatch(player);
}

void takeGem(PlayerController& player, GemController& gem) {
    // Town walkers pass through gems.
    if (player.playerMode != PlayerMode::MetaWalker) gem.OnHit();
}

// The trampoline or the finish volume of the level's end sequence.
void enterEndSequence(PlayerController& player, EndSequenceController& sequence) {
    using Type = EndSequenceController::EndSequenceType;
    if (sequence.type == Type::TeamCollection) {
        joinArena(player);
        return;
    }
    // Only the live player is carried onto the stage: a team-mate touching the trampoline
    // must not restart the player's flip or its gem count.
    if (player.playerMode != PlayerMode::LivePlayer) return;
    GameManager& gm = *player.gameManager;
    switch (sequence.type) {
        case Type::TeamCollection:
            return;  // paired above
        case Type::Default:
            if (const LevelController* level = sequence.level.get();
                level && level->levelType != LevelController::LevelType::Default) {
                player.SetPlayerState(PlayerState::BonusLevelComplete);
                return;
            }
            break;
        case Type::Pinata:
            break;
    }
    gm.OnPlayerStartingEndSequenceRun();
    if (auto* t = player.world().system<eng::Tweens>())
        if (eng::Node* heading = player.yRotation.get())
            t->rotateLocal(*heading, eng::Vec3(0), 2).ease(eng::Ease::InOutQuad);
    player.transformToFollowInJump = sequence.StartJumpMovement(player.node().position());
    player.SetPlayerState(PlayerState::FinalJumpToEnd);
    gm.PlaySound(GameSound::BossTrampolineJump);
}

void hitStaircaseStep(PlayerController& player, FinalMultiStepController& step) {
    step.TriggerHit();
    player.OnEndSequenceMultiStepHit();
    player.gameManager->PlaySound(GameSound::BarrierHitRoad);
}

void jumpAtBoss(PlayerController& player, BossSequenceController& boss) {
    GameManager& gm = *player.gameManager;
    player.transformToFollowInJump = boss.StartJumpMovement();
    player.SetPlayerState(PlayerState::BossJump);
    gm.PlaySound(GameSound::BossTrampolineJump);
    gm.PlaySound(GameSound::BossHitWindUp);
}

// The runner rides the pad's carrier until the flight lands.
void launchFromPad(PlayerController& player, JumpPadController& pad) {
    if (JumpPadController* launched = pad.StartJumpMovement(player.node().position()))
        player.currentJumpPad = *launched;
    player.transformToFollowInJump = pad.carrier;
    player.SetPlayerState(PlayerState::Jump);
}

void flipOverWall(PlayerController& player, BrickWallController& wall) {
    wall.OnJumpPadHit(player);
}

void smashWall(PlayerController& player, BrickWallController& wall) {
    wall.OnWallHit(player);
}

void wakeBots(PlayerController&, BotSpawnerController& spawner) {
    spawner.ActivateBots();
}

void knockBot(PlayerController& player, BotController& bot) {
    // A bot already knocked away may land ahead of the runner: it hits only once.
    if (bot.hasBeenThrown) return;
    player.OnEndSequenceMultiStepHit();
    bot.ThrowBot(player);
    player.gameManager->PlaySound(GameSound::BotHit);
}

void touchBomb(PlayerController& player, BombController& bomb) {
    GameManager& gm = *player.gameManager;
    // A shield keeps the runner whole and leaves the bomb armed.
    if (player.boosterShieldEnabled) {
        gm.PlaySound(GameSound::Fizzle);
        return;
    }
    bomb.OnHitByPlayer(player);
    gm.PlaySound(GameSound::Bomb);
}

void crossPoolEdge(PlayerController& player, PoolTriggerController& edge) {
    GameManager& gm = *player.gameManager;
    if (PoolController* pool = edge.pool.get()) {
        if (edge.triggerEvent == PoolTriggerController::PoolTriggerEvent::Exit) {
            pool->OnPlayerExitingPool(player);
            gm.PlaySound(GameSound::ExitWater);
        } else {
            pool->OnPlayerEnteredPool(player);
            gm.PlaySound(GameSound::EnterWater);
        }
    }
    // Each edge acts once.
    if (auto* box = edge.node().get<eng::BoxCollider>()) box->setEnabled(false);
}

void hitTarget(PlayerController&, TargetDropperController& dropper) {
    dropper.OnTargetHit();
}

void changeTrackWidth(PlayerController& player, TrackWidthChangeController& width) {
    player.allowedDistanceFromCenter = width.newTrackWidth;
}

void pickUpBooster(PlayerController& player, BoosterController& booster) {
    booster.OnHitByPlayer(player);
}

void hitPinata(PlayerController& player, PinataTriggerController& volume) {
    if (PinataController* pinata = volume.parentPinata.get()) pinata->OnHit(player);
}

void fallIntoPit(PlayerController& player) {
    // The flip passes over the pit's edge.
    if (player.playerState == PlayerState::FinalJumpToEnd) return;
    GameManager& gm = *player.gameManager;
    if (CameraRigController* rig = gm.cast.camRig.get()) rig->trackingActive = false;
    player.SetPlayerState(PlayerState::EndFall);
    gm.PlaySound(GameSound::DiedFall);
}

void completePinataLevel(PlayerController& player) {
    EndSequenceController* sequence = levelSequence(*player.gameManager);
    player.SetPlayerState(PlayerState::PinataLevelComplete);
    if (sequence) sequence->OnPinataLevelComplete();
}

void missPinata(PlayerController& player) {
    player.SetPlayerState(PlayerState::PinataLevelCompleteEarly);
}

void crossFinishLine(PlayerController& player) {
    if (player.playerHasReachedCheckerboard) return;
    player.playerHasReachedCheckerboard = true;
    GameManager& gm = *player.gameManager;
    EndSequenceController* sequence = levelSequence(gm);
    if (!sequence) {
        // A level without an end sequence ends here.
        gm.FinishLevelAtFinishLine();
        return;
    }
    sequence->ActivateConfetti();
    gm.PlaySound(GameSound::ConfettiShot);
    sequence->OnPlayerCrossedFinishLine();
}

// A zip line's start trigger sits two levels under the zip line. A stray "ZipLine"
// collider elsewhere is claimed and ignored.
bool grabZipLine(PlayerController& player, eng::Node& touched) {
    if (!touched.hasTag("ZipLine")) return false;
    eng::Node* holder = touched.parent();
    eng::Node* root = holder ? holder->parent() : nullptr;
    if (ZipLineController* zip = root ? root->get<ZipLineController>() : nullptr) {
        player.activeZipLine = *zip;
        zip->OnPlayerHitZipLineStartTrigger(player);
    }
    return true;
}

void enterBuildingSite(PlayerController& player, MetaBuildableItemTriggerController& site) {
    if (MetaBuildableItemController* building = site.Building())
        player.OnPlayerEnteredBuildableTrigger(*building);
}

// A town walker's body (its collider's grandparent); other characters' bodies pass on to
// the team-mate row.
bool absorbWalker(PlayerController& player, eng::Node& touched) {
    eng::Node* container = touched.parent();
    eng::Node* body = container ? container->parent() : nullptr;
    PlayerController* walker = body ? body->get<PlayerController>() : nullptr;
    if (!walker || walker->playerMode != PlayerMode::MetaWalker) return false;
    player.AbsorbMetaWalker(*walker);
    return true;
}

}  // namespace

void PlayerController::onTriggerEnter(eng::Collider& other) {
    if (!gameManager || !initialized) return;
    // A row that recognises the object takes the contact even when its guard then does
    // nothing: no later row sees it.
    static constexpr ContactRow kContacts[] = {
        // ---- every character ----
        {Who::EveryCharacter, carrying<WaypointController, reachWaypoint>},
        {Who::EveryCharacter, carrying<GemController, takeGem>},
        {Who::EveryCharacter, carrying<EndSequenceController, enterEndSequence>},
        {Who::EveryCharacter, tagged<"EndSequenceStartFight", joinArena>},
        // ---- the live player ----
        {Who::LivePlayer, carrying<MultiplierTriggerController, &PlayerController::OnGateHit>},
        {Who::LivePlayer, carrying<FinalMultiStepController, hitStaircaseStep>},
        {Who::LivePlayer, carrying<BossSequenceController, jumpAtBoss>},  // the boss's trampoline
        {Who::LivePlayer, carrying<BotSpawnerController, wakeBots>},
        {Who::LivePlayer, carrying<BotController, knockBot>},
        {Who::LivePlayer, carrying<RoadBarrierController, &PlayerController::OnRoadBarrierHit>},
        {Who::LivePlayer, carrying<BarricadeTriggerController, &PlayerController::OnBarricadeHit>},
        {Who::LivePlayer, carrying<JumpPadController, launchFromPad>},
        {Who::LivePlayer, carrying<TrackWidthChangeController, changeTrackWidth>},
        {Who::LivePlayer, carrying<BombController, touchBomb>},
        {Who::LivePlayer, carrying<PoolTriggerController, crossPoolEdge>},
        {Who::LivePlayer, carrying<PowerUpController, &PlayerController::OnPowerUpHit>},
        {Who::LivePlayer, carrying<BoosterController, pickUpBooster>},
        {Who::LivePlayer, carrying<PinataTriggerController, hitPinata>},
        {Who::LivePlayer, grabZipLine},
        {Who::LivePlayer, tagged<"EndSequenceFall", fallIntoPit>},
        {Who::LivePlayer, tagged<"EndSequencePinataComplete", completePinataLevel>},
        {Who::LivePlayer, tagged<"PlayerReachedCheckerBoard", crossFinishLine>},
        {Who::LivePlayer, tagged<"EnteringIncline", &PlayerController::OnPlayerEnteredIncline>},
        {Who::LivePlayer, tagged<"ExitingIncline", &PlayerController::OnPlayerExitedIncline>},
        // Under a pinata, for a runner too short to reach it: the run ends there.
        {Who::LivePlayer, tagged<"MissedPinata", missPinata>},
        // The wall's plate hangs off the wall; its trigger sits one level lower.
        {Who::LivePlayer, taggedUnder<"BrickWallJumpPad", BrickWallController, 1, flipOverWall>},
        {Who::LivePlayer, taggedUnder<"BrickWall", BrickWallController, 2, smashWall>},
        // The target's trigger is a child of the dropper.
        {Who::LivePlayer, taggedUnder<"TargetDropper", TargetDropperController, 1, hitTarget>},
        {Who::LivePlayer, carrying<MetaBuildableItemTriggerController, enterBuildingSite>},
        {Who::LivePlayer,
         carrying<MetaRvKioskController, &PlayerController::OnPlayerEnteredKioskTrigger>},
        {Who::LivePlayer, absorbWalker},  // before the row that takes any character's body
        {Who::LivePlayer, carriedByBody<PlayerController, &PlayerController::OnTeamMateTouched>},
    };
    const bool live = playerMode == PlayerMode::LivePlayer;
    for (const ContactRow& row : kContacts)
        if ((row.who == Who::EveryCharacter || live) && row.claim(*this, other.node())) return;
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
    const float m = gm.config.playerSizeChangeMultiplier;
    const bool growing = MultiplierTriggerController::IsGrowing(gate.mathOp);
    if (gate.type == MultiplierTriggerController::MultiplierType::Height) {
        ChangeHeight(gate.ApplyTo(currentHeight, m));
        gm.PlaySound(growing ? GameSound::MultiplierGrowUp : GameSound::MultiplierShrinkDown);
    } else {
        ChangeWidth(gate.ApplyTo(currentWidth, m));
        gm.PlaySound(growing ? GameSound::MultiplierGrowOut : GameSound::MultiplierShrinkIn);
    }
}

void PlayerController::OnRoadBarrierHit(RoadBarrierController& barrier) {
    // A barrier already knocked away may land ahead of the runner: it hits only once.
    if (barrier.hasBeenThrown) return;
    OnEndSequenceMultiStepHit();
    barrier.Throw(*this);
    if (GameManager* gm = gameManager.get()) gm->PlaySound(GameSound::BarrierHitRoad);
}

namespace {

// The cut piece of torso, from the bar's bottom edge to its top, tumbles away.
void flingCutPiece(GameManager& gm, SkeletonController& body, BoneSegmentController& torso) {
    BoneSegmentController* piece = gm.GetNextBoneSegmentFromPool();
    BoneSegmentController* lower = body.brokenTorsoBottom.get();
    BoneSegmentController* upper = body.brokenTorsoTop.get();
    if (!piece || !lower || !upper || !lower->targetSphereContainer ||
        !upper->targetSphereContainer)
        return;
    if (torso.currentSkin) piece->ApplySkin(*torso.currentSkin);
    const eng::Vec3 from = lower->targetSphereContainer->position();
    const eng::Vec3 to = upper->targetSphereContainer->position();
    piece->node().setPosition(from);
    piece->node().lookAt(to);
    piece->UpdateLength(glm::distance(from, to));
    piece->UpdateWidth(torso.currentWidth);
    if (eng::RigidBody* rb = piece->rb.get()) {
        // A reused piece must not keep the speed it had when it last fell.
        rb->setVelocity(eng::Vec3(0));
        eng::Random& random = piece->world().random();
        rb->setAngularVelocity({random.range(0.0f, 360.0f), 0, random.range(0.0f, 360.0f)});
    }
    piece->DisableAfterSeconds(PlayerController::kCutPieceLifetime);
}

}  // namespace

void PlayerController::OnBarricadeHit(BarricadeTriggerController& bar) {
    if (!gameManager) return;
    GameManager& gm = *gameManager;
    if (boosterShieldEnabled) {
        if (CrossbarBarrierController* crossbar = bar.parentCrossBarBarrierController.get())
            crossbar->BreakBarrier(*this);
        if (RotatingBarController* rotating = bar.parentRotatingBarController.get())
            rotating->BreakBarrier(*this);
        gm.PlaySound(GameSound::BarrierHitBar);
        gm.PlaySound(GameSound::Fizzle);
        gm.DoHaptic(platform::HapticType::HeavyImpact, true);
        return;
    }
    SkeletonController* body = skeleton.get();
    BoneSegmentController* torso = body ? body->torsoSegment.get() : nullptr;
    const eng::Node* chest = torso ? torso->targetSphereContainer.get() : nullptr;
    const eng::Node* top = bar.topPosition.get();
    const eng::Node* bottom = bar.bottomPosition.get();
    if (!chest || !top || !bottom || bottom->position().y > chest->position().y - kTorsoCutDepth) {
        // Only the shoulders, neck or head meet the bar.
        OnEndSequenceMultiStepHit();
        gm.PlaySound(GameSound::BarrierHitBar);
        return;
    }

    heightChangedDueToBrokenTorso = true;
    body->DoBarrierTorsoHit(top->position(), bottom->position());
    ChangeHeight(currentHeight - (top->position().y - bottom->position().y));
    // At the lowest height already nothing changes: the torso mends at once rather than
    // stay cut until some later change.
    if (heightChangedDueToBrokenTorso) {
        heightChangedDueToBrokenTorso = false;
        OnBrokenTorsoComplete();
    }
    flingCutPiece(gm, *body, *torso);
    gm.DoHaptic(platform::HapticType::MediumImpact, true);
    gm.PlaySound(GameSound::BarrierHitCut);
}

void PlayerController::OnPowerUpHit(PowerUpController& powerUp) {
    GameManager& gm = *gameManager;
    powerUp.OnHit();
    const bool town = gm.mode == GameManager::GameMode::Meta;
    const float m = gm.config.playerSizeChangeMultiplier;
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
    // Only a team-mate (not an opponent, nor the runner's own body) still standing on the
    // track; one already following is ignored.
    if (&mate == this || mate.playerMode != PlayerMode::Collectible) return;
    if (mate.collectibleState != CollectibleState::Default) return;
    // Every slot taken: the team-mate stays where it is rather than share a slot.
    if (followingNPCs.size() >= followingPositions.size()) return;
    followingNPCs.emplace_back(mate);
    const size_t count = followingNPCs.size();
    mate.CollectNPC(*this, followingPositions[count - 1].get());
    if (GameManager* gm = gameManager.get())
        if (CameraRigController* rig = gm->cast.camRig.get())
            rig->followingNpcCount = static_cast<int>(count);
}

void PlayerController::CollectNPC(PlayerController& leader, eng::Node* followingPosition) {
    isFollowing = false;
    playerToFollow = leader;
    positionToFollow = followingPosition;
    collectibleState = CollectibleState::Following;
    ApplyCollectibleMaterial(CollectibleState::Following);
    ChangeHeight(leader.currentHeight);
    ChangeWidth(leader.currentWidth);
    SetPlayerState(PlayerState::Run);
    setAnimation(SkeletonController::PlayerAnimation::Jump);
    if (eng::Tweens* t = tweens()) {
        eng::CallbackRef<PlayerController> me(*this);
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
