/*
 * Shows, places and empties the bar from the fighter's state, polled every frame. The first
 * fighting frame of a stay in the arena fixes the full size and picks the fill's colour; later
 * frames measure against that size. Outside a fight the bar is hidden and the rest is skipped.
 */
#include "player/health_bar_controller.hpp"

#include <algorithm>

#include "game/game_manager.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"

namespace {

using CollectibleState = PlayerController::CollectibleState;

// Standing ready, fighting, or standing over a fallen opponent; not on the walk-off.
bool inFight(const PlayerController& fighter) {
    // A current waypoint means the fighter is walking off, whatever its collectible state says.
    if (fighter.isDead || fighter.match.expired() || fighter.currentWaypoint) return false;
    return fighter.collectibleState == CollectibleState::WaitingToFight ||
           fighter.collectibleState == CollectibleState::Fighting ||
           fighter.collectibleState == CollectibleState::Complete;
}

float sizeLeft(const PlayerController& fighter) {
    // A height below zero must not eat into the width: -0.2 and 0.5 leave 0.5.
    return std::max(0.0f, fighter.currentHeight) + fighter.currentWidth;
}

}  // namespace

void HealthBarController::onFrame() {
    PlayerController* fighter = character.get();
    eng::Node* shown = bar.get();
    if (!fighter || !shown) return;
    if (fighter->match.expired()) sizeRecorded_ = false;  // out of the arena
    const bool fighting = inFight(*fighter);
    // Pauses between fights keep the recorded size; only an expired match clears it.
    if (fighting && !sizeRecorded_) {
        sizeRecorded_ = true;
        sizeAtFirstFight_ = sizeLeft(*fighter);
        const bool opponent = fighter->playerMode == PlayerController::PlayerMode::CollectibleMatch;
        if (eng::Node* mine = memberFill.get()) mine->setActive(!opponent);
        if (eng::Node* theirs = opponentFill.get()) theirs->setActive(opponent);
    }
    if (fighting != shown_) {
        shown_ = fighting;
        shown->setActive(fighting);
    }
    if (!fighting) return;
    // The head grows with the width, so the bar rises with it to stay clear of it.
    if (eng::Node* head = fighter->headTransform.get()) {
        const SkeletonController* body = fighter->skeleton.get();
        // With a multiplier of 1.5 the default 0.45 becomes 0.675 above the head.
        const float headGrowth = body ? body->xMultiplier : 1;
        shown->setPosition(head->position() + eng::Vec3(0, aboveHead * headGrowth, 0));
    }
    const GameManager* gm = fighter->gameManager.get();
    const CameraRigController* rig = gm ? gm->cast.camRig.get() : nullptr;
    if (const eng::Node* camera = rig ? rig->camera.get() : nullptr)
        shown->setRotation(camera->rotation());  // square to the view
    if (eng::Node* level = fill.get()) {
        // Size 3 of a first 4 gives 0.75; a fighter that has grown stays at 1, and a zero start
        // gives 0 instead of a division by zero.
        const float share = sizeAtFirstFight_ > 0
                                ? std::clamp(sizeLeft(*fighter) / sizeAtFirstFight_, 0.0f, 1.0f)
                                : 0.0f;
        eng::Vec3 scale = level->localScale();
        scale.x = share;
        level->setLocalScale(scale);
    }
}
