// A character's side of a team arena: walking to the match it was sent to, settling on its
// stand point, fighting, winning, and the winners' walk-off along the route's waypoints.
// The match referees; the character moves and animates.
#include "end_sequence/end_sequence_controller.hpp"
#include "end_sequence/end_sequence_match.hpp"
#include "end_sequence/waypoint_controller.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"

using PlayerAnimation = SkeletonController::PlayerAnimation;

namespace {

// Turning towards the next waypoint, a share of the remaining angle per frame.
constexpr float kWaypointTurnLerp = 0.18f;
constexpr float kFramingSeconds = 1;

EndSequenceController* arenaOf(const GameManager* gm) {
    const LevelController* level = gm ? gm->currentLevel.get() : nullptr;
    return level ? level->endSequence.get() : nullptr;
}

// Angle by angle, the short way round: a heading just left of straight ahead reads as
// 350 degrees, and must not swing round through 180 to get there.
eng::Vec3 lerpAngles(const eng::Vec3& from, const eng::Vec3& to, float t) {
    eng::Vec3 result;
    for (int i = 0; i < 3; ++i)
        result[i] = from[i] + eng::math::wrapAngle180(to[i] - from[i]) * t;
    return result;
}

}  // namespace

void PlayerController::AssignPlayerToMatch(EndSequenceMatch& newMatch) {
    if (std::shared_ptr<EndSequenceMatch> current = match.lock()) current->RemovePlayerFromMatch();
    match = newMatch.weak_from_this();
    collectibleState = CollectibleState::MovingToMatch;
    setAnimation(PlayerAnimation::WaitingToFight);
    setAnimation(PlayerAnimation::Run);
    if (playerMode != PlayerMode::LivePlayer) return;
    // The runner fights as one of its team for the rest of the level.
    playerMode = PlayerMode::Collectible;
    GameManager* gm = gameManager.get();
    CameraRigController* rig = gm ? gm->cast.camRig.get() : nullptr;
    const EndSequenceController* arena = arenaOf(gm);
    if (!rig || !arena) return;
    rig->disableDepthTracking = true;
    if (const auto* framing = gm->GetCamPositionForMatchCount(arena->matchCount))
        rig->TweenCamRotationAndDistance(framing->rotation, framing->camDistance, kFramingSeconds);
}

void PlayerController::RemoveFromMatch(EndSequenceMatch& removedMatch) {
    if (match.lock().get() == &removedMatch) match.reset();
}

void PlayerController::AssignNpcToMatch(EndSequenceMatch& newMatch) {
    match = newMatch.weak_from_this();
}

void PlayerController::walkToMatch() {
    std::shared_ptr<EndSequenceMatch> current = match.lock();
    eng::Node* heading = yRotation.get();
    if (!current || !heading) return;
    const eng::Vec3 standPoint = current->collectibleNPCPosition;
    // A long frame would carry the walker past its spot, back and forth for ever.
    if (glm::distance(node().position(), standPoint) < runSpeed * world().clock().deltaTime()) {
        PrepareToFight();
        return;
    }
    heading->lookAt(eng::Vec3(standPoint.x, heading->position().y, standPoint.z));
    ProcessMovement();
    if (glm::distance(node().position(), standPoint) <= kFightPositionReach) PrepareToFight();
}

void PlayerController::walkToWaypoint() {
    WaypointController* waypoint = currentWaypoint.get();
    eng::Node* heading = yRotation.get();
    eng::Node* util = utilTransform.get();
    if (!waypoint || !heading || !util) return;
    util->setPosition(heading->position());
    util->setRotation(heading->rotation());
    const eng::Vec3 target = waypoint->node().position();
    util->lookAt(eng::Vec3(target.x, util->position().y, target.z));
    heading->setEulerAngles(
        lerpAngles(heading->eulerAngles(), util->eulerAngles(), kWaypointTurnLerp));
    ProcessMovement();
}

void PlayerController::PrepareToFight() {
    std::shared_ptr<EndSequenceMatch> current = match.lock();
    if (!current) return;
    collectibleState = CollectibleState::WaitingToFight;
    if (eng::Tweens* t = tweens()) {
        t->move(node(), current->collectibleNPCPosition, kSettleSeconds)
            .owner(eng::ObjectRef(this));
        if (eng::Node* heading = yRotation.get())
            t->rotate(*heading, eng::Vec3(0), kSettleSeconds).owner(eng::ObjectRef(this));
    }
    SetPlayerState(PlayerState::WaitingToFight);
    setAnimation(PlayerAnimation::WaitingToFight);
    current->OnPlayerInFightPosition();
}

void PlayerController::StartFighting() {
    collectibleState = CollectibleState::Fighting;
    SetPlayerState(PlayerState::Fighting);
    setAnimation(PlayerAnimation::WaitingToFight);
}

void PlayerController::OnPlayerWonFight() {
    setAnimation(PlayerAnimation::WaitingToFight);
    collectibleState = CollectibleState::Complete;
    SetPlayerState(PlayerState::WaitingToFight);
    GameManager* gm = gameManager.get();
    if (EndSequenceController* arena = arenaOf(gm)) {
        if (playerMode == PlayerMode::Collectible)
            arena->OnPlayerWonFight(*this);
        else if (playerMode == PlayerMode::CollectibleMatch)
            arena->OnNpcWonFight(*this);
    }
    if (gm && gm->cast.player.get() == this)
        if (CameraRigController* rig = gm->cast.camRig.get()) rig->trackingActive = false;
}

void PlayerController::GotoWaypoint(WaypointController& waypoint) {
    if (waypoint.waypointId == 1) {
        if (SkeletonController* body = skeleton.get()) body->ResetAnimator();
        setAnimation(PlayerAnimation::Idle);
    }
    currentWaypoint = waypoint;
    collectibleState = CollectibleState::MovingToWaypoint;
    SetPlayerState(PlayerState::Run);
    setAnimation(PlayerAnimation::Run);
}

void PlayerController::StopWaypoints() {
    collectibleState = CollectibleState::Complete;
    // At the end of the route the winner stops and cheers rather than running on the spot.
    setAnimation(PlayerAnimation::Dance);
}
