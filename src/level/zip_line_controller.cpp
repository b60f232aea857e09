/*
 * Moves a carrier along three chained arcs by distance and lets that distance drive the phases of
 * the ride. InitZipLine has to run first: it plots the arcs, records the stretch each one covers
 * and hangs the items. The start trigger then puts the rider under the seat node and switches
 * onFrame on. From there GetPositionFromDistance both finds the pose and starts the next phase
 * when the carrier enters another arc, and running past the last arc ends the ride and returns the
 * rider to its old parent. Death halts the carrier but keeps its distance and phase, which is what
 * a revival resumes from.
 */
#include "level/zip_line_controller.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "level/curve_controller.hpp"
#include "level/level_controller.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"
#include "player/skeleton_controller.hpp"

using GameSound = GameManager::GameSound;
using PlayerState = PlayerController::PlayerState;

namespace {

// The camera tilts a little while the runner rides.
constexpr float kRideCameraAngle = -7.5f;
constexpr float kCameraTurnSeconds = 1;

// Null when the level is gone or has no manager, so callers test the result before using it.
GameManager* managerOf(const eng::Ref<LevelController>& level) {
    const LevelController* owner = level.get();
    return owner ? owner->gameManager.get() : nullptr;
}

// Accepts null so that it can take the result of managerOf directly.
CameraRigController* rigOf(GameManager* gm) {
    return gm ? gm->cast.camRig.get() : nullptr;
}

}  // namespace

// Call after the curve's InitCurve, since it reads the plotted length. Arcs of length 10, 40 and
// 10 get the ranges 0 to 10, 10 to 50 and 50 to 60; neighbours share their boundary.
void ZipLineController::appendRange(CurveController& curve) {
    curvePositionRanges.push_back(
        {eng::Ref<CurveController>(curve), totalLength, totalLength + curve.totalLength});
    totalLength += curve.totalLength;
}

// The arcs are handled strictly in turn, because the cable starts where the jump ends and the
// landing starts where the cable ends. Their order in the range list also matters:
// GetPositionFromDistance treats index 1 as the cable and index 2 as the landing.
void ZipLineController::InitZipLine(LevelController& owner, float trackPosition) {
    level = owner;
    startingTrackPosition = trackPosition;
    totalLength = 0;
    curvePositionRanges.clear();
    CurveController* jump = jumpCurve.get();
    CurveController* cable = zipLineCurve.get();
    CurveController* landing = landingCurve.get();
    // Returning here leaves the range list empty, which makes the start trigger refuse the ride
    // later.
    if (!jump || !cable || !landing || !endPoint || !carrier) {
        eng::logError("ZipLineController '" + node().name() +
                      "': template lacks its curves, end point or carrier; no ride");
        return;
    }
    jump->InitCurve();
    appendRange(*jump);
    // Moved before it is plotted, and in position only, so the cable keeps its own heading.
    if (eng::Node* jumpEnd = jump->endPoint.get()) cable->node().setPosition(jumpEnd->position());
    cable->InitCurve();
    if (eng::Node* bar = startBar.get()) {
        bar->setPosition(cable->node().position());
        if (eng::Node* handle = handleBar.get()) handle->setPosition(bar->position());
    }
    appendRange(*cable);
    if (eng::Node* cableEnd = cable->endPoint.get())
        landing->node().setPosition(cableEnd->position());
    landing->InitCurve();
    if (eng::Node* bar = endBar.get()) bar->setPosition(landing->node().position());
    appendRange(*landing);
    landingPoint = landing->endPoint;
    if (eng::Node* landed = landingPoint.get()) {
        endPoint->setPosition(landed->position());
        endPoint->setRotation(landed->rotation());
        // Pulls the end point one unit back from the landing point, so the next piece already
        // begins behind the spot where the rider is set down.
        endPoint->translate(eng::math::kForward * -1.0f);
    }
    carrier->setPosition(jump->node().position());
    // Last, because the items are spread over the cable's plotted length.
    InitItems();
}

// Hangs the items along the cable in sweeps, during which the angle eases from one side to the
// other while the distance along the cable keeps growing.
void ZipLineController::InitItems() {
    itemTypeList.clear();
    // Counts of 2 and 1 give the list A, A, B, which the items then repeat in that order along the
    // cable.
    for (const ItemTypeCount& kind : itemTypeCounts)
        for (int i = 0; i < kind.count; ++i)
            itemTypeList.push_back(kind.itemType);
    // Also keeps the modulo below from dividing by zero.
    if (itemTypeList.empty()) itemTypeList.push_back(ZipLineItemController::ItemType::Gem);

    CurveController* cable = zipLineCurve.get();
    // Both counts are divisors below, so anything under 1 hangs nothing.
    if (itemRotationCurveCount < 1 || itemCount < 1 || !cable || !itemPrefab) return;
    const float length = cable->totalLength;
    // Leaves the start of the cable free: on a length of 100, 10 percent puts the first item at
    // 10.
    const float padding = length * itemPrepaddingPercent / 100;
    const int n = itemCount;
    // The remainder of an uneven split is not hung.
    const int perSweep = n / itemRotationCurveCount;
    // Reached when there are more sweeps than items.
    if (perSweep < 1) return;
    const float r = itemStartingRotation;
    const float widest = std::abs(r);
    const float step = 1.0f / static_cast<float>(perSweep);
    // Over a length of 100 with a padding of 10, 30 items are 3 apart, from 10 to 97. Dividing by
    // the count and not by one less leaves the last item a step short of the end; the arm length
    // below works the same way.
    const float spacing = (length - padding) / static_cast<float>(n);
    const float armStep = (itemEndingDistance - itemStartingDistance) / static_cast<float>(n);

    // The sign of the starting rotation picks the direction. For 35, f starts at 1, which gives an
    // angle of -35, and falls so that the angle moves towards 35; for -35 it starts at 0 and the
    // angle goes from 35 towards -35.
    bool rising = r < 0;
    float f = rising ? 0.0f : 1.0f;
    int g = 0;
    for (int sweep = 0; sweep < itemRotationCurveCount; ++sweep) {
        for (int i = 0; i < perSweep; ++i, ++g) {
            // Repeated adding of the step can leave f slightly outside 0 to 1, hence the clamp.
            const float eased = eng::evaluate(eng::Ease::InOutQuad, eng::math::clamp01(f));
            const float angle = eng::math::lerpUnclamped(widest, -widest, eased);
            eng::Node& itemNode = world().instantiate(itemPrefab->node(), &node());
            // Measured from the start of the cable and not of the whole path, as the curve is
            // asked directly.
            if (eng::Node* pose = cable->GetPositionFromDistance(padding + spacing * g)) {
                itemNode.setPosition(pose->position());
                itemNode.setRotation(pose->rotation());
            }
            const ZipLineItemController::ItemType kind =
                itemTypeList[static_cast<size_t>(g) % itemTypeList.size()];
            // Where the angle lies between the starting rotation and its mirror image, from 0 to
            // 1. A rotation of 0 would make that range empty, so it is handled apart.
            const float share = r == 0 ? 0.0f : eng::math::inverseLerp(r, -r, angle);
            itemNode.get<ZipLineItemController>()->InitItem(*this, kind,
                                                            itemStartingDistance + armStep * g,
                                                            angle, rising, share, enableMovement);
            f += rising ? step : -step;
        }
        // The next sweep runs the other way.
        f = rising ? 1.0f : 0.0f;
        rising = !rising;
    }
}

// More than a lookup: it can change the phase or end the ride, so the distance passed in matters.
// With the line starting at 200 and arcs of 10, 40 and 10, a global distance of 230 falls in the
// cable's stretch of 210 to 250 and is 20 along it.
eng::Node* ZipLineController::GetPositionFromDistance(float distance, bool useGlobalDistance) {
    const float shift = useGlobalDistance ? startingTrackPosition : 0.0f;
    for (size_t i = 0; i < curvePositionRanges.size(); ++i) {
        const CurvePositionRange& range = curvePositionRanges[i];
        const float start = range.startPosition + shift;
        // Both ends are inclusive, so on a shared boundary the earlier arc wins and the next phase
        // starts just beyond it.
        if (distance < start || distance > range.endPosition + shift) continue;
        CurveController* curve = range.curve.get();
        if (!curve) return nullptr;
        eng::Node* pose = curve->GetPositionFromDistance(distance - start);
        // Remembering the index makes the phase change fire once on entering an arc and not on
        // every frame spent in it.
        if (static_cast<int>(i) != activeCurveRange) {
            activeCurveRange = static_cast<int>(i);
            if (i == 2) OnPlayerJumpingOffZipLine();
            if (i == 1) OnPlayerEnteredZipLine();
        }
        return pose;
    }
    // No arc covers the distance. The call does nothing unless a ride is running, and the last
    // arc's end is still returned so that the carrier has a place to go.
    OnPlayerHasLeftZipLine();
    CurveController* last =
        curvePositionRanges.empty() ? landingCurve.get() : curvePositionRanges.back().curve.get();
    return last ? last->endPoint.get() : nullptr;
}

void ZipLineController::onFrame() {
    if (!zipLineActive) return;
    eng::Node* moving = carrier.get();
    if (!moving) return;
    currentCarrierPosition += carrierSpeed;
    // Comes before the switch because it may change the state; the frame that enters an arc is
    // then already handled in the new phase.
    eng::Node* pose = GetPositionFromDistance(currentCarrierPosition, false);
    if (pose) moving->setPosition(pose->position());
    switch (state) {
        case ZipLineState::JumpingToZipLine: {
            // The grab swings the carrier round to the cable's heading by the top.
            const CurveController* jump = jumpCurve.get();
            // Without a first cable piece there is no heading to turn to; the carrier still moves.
            const CurveController* cable = zipLineCurve.get();
            if (!jump || !cable || cable->curvePositions.empty() || !cable->curvePositions[0])
                break;
            // At 4 units into a jump of 10 the turn is 0.4 done. A jump without length counts as
            // finished, which avoids dividing by zero.
            const float share = jump->totalLength > 0
                                    ? eng::math::clamp01(currentCarrierPosition / jump->totalLength)
                                    : 1.0f;
            moving->setRotation(eng::math::slerp(
                eng::math::identity(), cable->curvePositions[0]->node().rotation(), share));
            break;
        }
        case ZipLineState::OnZipLine: {
            if (pose) moving->setRotation(pose->rotation());
            eng::Pointer& pointer = world().pointer();
            eng::Node* guide = rotatorGuide.get();
            // A new touch starts from its own position, so the gap to the previous touch does not
            // roll the rider.
            if (pointer.down()) touchStartPosX = pointer.position().x;
            if (pointer.held() && guide) {
                const float roll =
                    node().position().x - world().clock().deltaTime() * movementMultiplier *
                                              (touchStartPosX - pointer.position().x);
                guide->rotate(eng::math::kForward, roll);
                // Makes the next frame measure just the movement since this one.
                touchStartPosX = pointer.position().x;
            }
            // Closes a fixed share of the gap per frame, a tenth at 0.1, and runs without a touch
            // too, so the rider goes on settling after the finger lifts.
            if (eng::Node* roller = rotator.get(); roller && guide)
                roller->setRotation(
                    eng::math::slerp(roller->rotation(), guide->rotation(), rotatorLerp));
            break;
        }
        case ZipLineState::JumpingOffZipLine:
            break;
    }
}

void ZipLineController::OnPlayerHitZipLineStartTrigger(PlayerController& rider) {
    // One ride at a time: the rider's body brushing the trigger again changes nothing.
    if (zipLineActive) return;
    // An empty range list means InitZipLine has not run or gave up, so there is no path to ride.
    eng::Node* seat = playerPositionAdjust.get();
    if (!seat || !carrier || curvePositionRanges.empty()) return;
    state = ZipLineState::JumpingToZipLine;
    zipLineActive = true;
    currentCarrierPosition = 0;
    // The jump arc is entered here, so its index is set by hand and the first lookup does not
    // count as a change of arc.
    activeCurveRange = 0;
    player = rider;
    eng::Node& body = rider.node();
    // Must be read before the body is moved under the seat; ReleasePlayer needs it to put the
    // rider back.
    riderParent = eng::Ref<eng::Node>(body.parent());
    // The seat goes to the rider first, so taking it as parent causes no jump. The tween below
    // then brings the seat, and the rider with it, to the centre.
    seat->setPosition(body.position());
    body.setParent(seat);
    rider.SetPlayerState(PlayerState::JumpingToZipLine);

    GameManager* gm = managerOf(level);
    if (eng::Tweens* tweens = world().system<eng::Tweens>()) {
        // The callback runs later, so it holds a reference and checks it again in case the rider
        // is gone by then.
        eng::Ref<PlayerController> hanging(rider);
        tweens
            ->after(playerPositionCenterDuration,
                    [hanging] {
                        PlayerController* p = hanging.get();
                        SkeletonController* skeleton = p ? p->skeleton.get() : nullptr;
                        if (skeleton)
                            skeleton->SetAnimationState(
                                SkeletonController::PlayerAnimation::ZipLineHanging);
                    })
            .owner(eng::ObjectRef(node()));
        const float d = playerPositionCenterDuration;
        // A rider 1.8 tall with an offset of 0.3 ends up 2.1 below. The camera's target sinks by
        // the same amount, so the two stay together.
        const eng::Vec3 below(0, -GetPlayerAdjustedHeight(), 0);
        tweens->moveLocal(*seat, eng::Vec3(0), d).ease(playerPositionCenterEase);
        if (eng::Node* n = heightAdjust.get())
            tweens->moveLocal(*n, below, d).ease(playerPositionCenterEase);
        if (eng::Node* n = camRigTargetHeightAdjust.get())
            tweens->moveLocal(*n, below, d).ease(playerPositionCenterEase);
    }
    if (CameraRigController* rig = rigOf(gm))
        rig->RotateCamera(kRideCameraAngle, kCameraTurnSeconds);
    if (gm) {
        gm->PlaySound(GameSound::JumpPadStart);
        gm->DoHaptic(platform::HapticType::MediumImpact, true);
    }
}

void ZipLineController::OnPlayerEnteredZipLine() {
    // A finger may be down since before the cable; starting from its present position keeps that
    // earlier drag from rolling the rider.
    touchStartPosX = world().pointer().position().x;
    state = ZipLineState::OnZipLine;
    if (PlayerController* rider = player.get()) rider->SetPlayerState(PlayerState::OnZipLine);
    if (eng::Node* handle = handleBar.get(); handle && rotator) {
        // Under the rotator the handle turns with the rider's roll.
        handle->setParent(rotator.get());
        handle->setLocalEulerAngles(eng::Vec3(0));
    }
    GameManager* gm = managerOf(level);
    if (gm) {
        gm->StartSoundZipLine();
        gm->DoHaptic(platform::HapticType::RigidImpact, true);
    }
    if (CameraRigController* rig = rigOf(gm))
        if (eng::Node* target = camRigTargetHeightAdjust.get()) rig->SetTemporaryTarget(*target);
}

void ZipLineController::OnPlayerJumpingOffZipLine() {
    state = ZipLineState::JumpingOffZipLine;
    if (PlayerController* rider = player.get())
        rider->SetPlayerState(PlayerState::JumpingOffZipLine);
    const float d = playerPositionCenterDuration;
    eng::Tweens* tweens = world().system<eng::Tweens>();
    for (eng::Node* n : {heightAdjust.get(), camRigTargetHeightAdjust.get()}) {
        if (!n || !tweens) continue;
        // An earlier height tween may still be running and would pull against the new one that
        // brings the node back to 0.
        tweens->killTarget(*n);
        tweens->moveLocal(*n, eng::Vec3(0), d).ease(playerPositionCenterEase);
    }
    if (eng::Node* moving = carrier.get()) moving->setRotation(eng::math::identity());
    if (eng::Node* handle = handleBar.get()) {
        // Back under the zip line's own node, the handle stays at the cable's end while the
        // carrier goes on.
        handle->setParent(&node());
        CurveController* cable = zipLineCurve.get();
        if (eng::Node* cableEnd = cable ? cable->endPoint.get() : nullptr)
            handle->setPosition(cableEnd->position());
    }
    GameManager* gm = managerOf(level);
    if (gm) {
        gm->StopSoundZipLine();
        gm->DoHaptic(platform::HapticType::LightImpact, true);
    }
    if (eng::Node* roller = rotator.get(); roller && tweens)
        tweens->rotateLocal(*roller, eng::math::identity(), d).ease(playerPositionCenterEase);
}

void ZipLineController::OnPlayerHasLeftZipLine() {
    if (!zipLineActive) return;
    // Cleared first, so a further call during or after this one returns at once.
    zipLineActive = false;
    // Before the placing below, so that the rider is set down under its own parent and not under
    // the seat. `player` stays set, which the later steps rely on.
    ReleasePlayer();
    // The drop ends on the track, feet down, even if the rider has not risen fully yet.
    if (PlayerController* rider = player.get(); rider && landingPoint)
        rider->node().setPosition(landingPoint->position());
    GameManager* gm = managerOf(level);
    if (CameraRigController* rig = rigOf(gm)) {
        rig->RotateCamera(0, kCameraTurnSeconds);
        rig->DisableTemporaryTarget();
    }
    if (gm) {
        gm->PlaySound(GameSound::JumpPadEnd);
        gm->DoHaptic(platform::HapticType::MediumImpact, true);
    }
    if (PlayerController* rider = player.get()) {
        // Without stop-on-release a lifted finger does not stop the runner either.
        const bool keepRunning =
            world().pointer().held() || !(gm && gm->config.enableStopOnRelease);
        rider->SetPlayerState(keepRunning ? PlayerState::Run : PlayerState::Idle);
    }
}

// The descendant check makes a second call do nothing and leaves alone a rider that already hangs
// elsewhere in the tree.
void ZipLineController::ReleasePlayer() {
    PlayerController* rider = player.get();
    if (!rider) return;
    eng::Node& body = rider->node();
    if (!body.isDescendantOf(node())) return;
    body.setParent(riderParent.get());
    // On the track the runner's own node never turns; the roll may not have settled yet.
    body.setRotation(eng::math::identity());
}

// Applied at once and not eased: growing from 1.8 to 2.0 moves the depth from -2.1 to -2.3 in one
// step.
void ZipLineController::OnPlayerSizeChanged() {
    if (state != ZipLineState::OnZipLine) return;
    const eng::Vec3 below(0, -GetPlayerAdjustedHeight(), 0);
    eng::Tweens* tweens = world().system<eng::Tweens>();
    for (eng::Node* n : {heightAdjust.get(), camRigTargetHeightAdjust.get()}) {
        if (!n) continue;
        // A grab still settling would carry the rider back to its old depth.
        if (tweens) tweens->killTarget(*n);
        n->setLocalPosition(below);
    }
}

// Stops onFrame but leaves the state, the carrier's distance and the rider's parent as they are,
// since OnPlayerRevived goes on from them. The sound is stopped just on the cable, the one phase
// in which it plays.
void ZipLineController::OnPlayerDied() {
    zipLineActive = false;
    if (state == ZipLineState::OnZipLine)
        if (GameManager* gm = managerOf(level)) gm->StopSoundZipLine();
}

void ZipLineController::OnPlayerRevived() {
    PlayerController* rider = player.get();
    // A rider that finished the ride or was released is no longer below this node, so reviving it
    // further along the track does not restart the line.
    if (zipLineActive || !rider || !rider->node().isDescendantOf(node())) return;
    zipLineActive = true;
    // The active arc has not changed, so the lookup will not announce the phase again; the rider's
    // state and the cable sound have to be restored here.
    switch (state) {
        case ZipLineState::JumpingToZipLine:
            rider->SetPlayerState(PlayerState::JumpingToZipLine);
            break;
        case ZipLineState::OnZipLine:
            rider->SetPlayerState(PlayerState::OnZipLine);
            if (GameManager* gm = managerOf(level)) gm->StartSoundZipLine();
            break;
        case ZipLineState::JumpingOffZipLine:
            rider->SetPlayerState(PlayerState::JumpingOffZipLine);
            break;
    }
}

// A positive depth that callers negate. Without a rider it is the offset alone.
float ZipLineController::GetPlayerAdjustedHeight() const {
    const PlayerController* rider = player.get();
    return (rider ? rider->GetPlayerRealHeight() : 0) + playerHeightOffset;
}
