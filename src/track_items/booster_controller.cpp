/*
 * Carries a pickup from the track to the runner's head and removes it when its time is up.
 * OnHitByPlayer() stops the slide, sets the end time and attaches the booster; from then on
 * onFrame() keeps it above the head and calls RemoveBooster() once levelTime() reaches the end.
 * RemoveBooster() tells the player first, then shrinks the mesh and destroys the node.
 */
#include "track_items/booster_controller.hpp"

#include "engine/physics/collider.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_sounds.hpp"
#include "level/level_controller.hpp"
#include "player/player_controller.hpp"

void BoosterController::InitBooster(LevelController* owner) {
    hasBeenTriggered = false;
    level = owner;
}

void BoosterController::StartMovement(const eng::Vec3& start, const eng::Vec3& end,
                                      MovementDirection direction) {
    startPoint = start;
    endPoint = end;
    enableMovement = true;
    movementDirection = direction;
    SideSlide::start(node(), start.x, end.x, direction, movementDuration, movementEase);
}

void BoosterController::OnHitByPlayer(PlayerController& player) {
    if (hasBeenTriggered) return;
    auto* tweens = world().system<eng::Tweens>();
    if (tweens) tweens->killTarget(node());  // stops the slide
    if (eng::SphereCollider* volume = trigger.get()) volume->setEnabled(false);
    hasBeenTriggered = true;
    boosterEndTime = levelTime() + boosterDuration;

    eng::Node* container = meshContainerBase.get();
    // Taken before followHead() moves the node. Putting the container back at this spot afterwards
    // keeps it from jumping, and the tween to local zero then covers the distance.
    const eng::Vec3 containerWas = container ? container->position() : node().position();
    attachedToPlayer = player;
    SkeletonController* body = player.skeleton.get();
    eng::Node* head = body ? body->GetHeadSphereTransform() : nullptr;
    // Without a skeleton or head sphere the booster floats above the player's own node instead.
    playerHeadTransform = head ? head : &player.node();
    followHead();
    // The mesh flies from where it was to above the head.
    if (container) {
        container->setPosition(containerWas);
        if (tweens) {
            tweens->moveLocal(*container, eng::Vec3(0), kFlyToHeadSeconds).ease(eng::Ease::OutQuad);
            tweens->scale(*container, hitScaleDown, kFlyToHeadSeconds).ease(eng::Ease::OutQuad);
        }
    }

    if (GameSounds* sounds = GameSounds::of(*this)) {
        sounds->haptic(platform::HapticType::SoftImpact, true, world());
        sounds->play(GameSounds::GameSound::TeamMemberCollected, world());
    }
    player.OnPlayerPickedUpBooster(this);
}

// onFrame() calls this again on each frame of the shrinking, as the end time stays passed;
// isBeingRemoved makes those calls return, so the player is told once.
void BoosterController::RemoveBooster() {
    if (isBeingRemoved) return;
    isBeingRemoved = true;
    if (PlayerController* player = attachedToPlayer.get()) player->OnBoosterComplete(this);

    // The tween may outlive the booster, so the callback holds a reference it can test and not a
    // bare this.
    eng::CallbackRef<BoosterController> self(*this);
    auto finish = [self] {
        BoosterController* booster = self.get();
        if (!booster) return;
        booster->attachedToPlayer.reset();
        booster->playerHeadTransform.reset();
        booster->world().destroy(booster->node());
    };
    auto* tweens = world().system<eng::Tweens>();
    eng::Node* shrinking = mesh.get();
    if (!tweens || !shrinking) {
        finish();
        return;
    }
    tweens->scale(*shrinking, 0, kShrinkSeconds).owner(eng::ObjectRef(this)).onComplete(finish);
}

void BoosterController::onFrame() {
    if (eng::Node* container = meshContainerBase.get())
        container->rotate(eng::math::kUp, rotationSpeed * world().clock().unscaledDeltaTime());
    if (!hasBeenTriggered) return;
    followHead();
    if (levelTime() >= boosterEndTime) RemoveBooster();
}

void BoosterController::followHead() {
    if (const eng::Node* head = playerHeadTransform.get())
        node().setPosition(head->position() + eng::Vec3(0, floatDistance, 0));
}

float BoosterController::levelTime() const {
    return static_cast<float>(world().clock().sceneTime());
}
