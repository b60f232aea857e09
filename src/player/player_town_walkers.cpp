// The town's walkers: figures of their own size and skin that walk a loop of waypoints,
// and the live player taking one in by running into it.
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "meta/meta_walker_waypoint_controller.hpp"
#include "player/player_controller.hpp"

void PlayerController::ConfigureMetaWalker(int heightUnitCount, int widthUnitCount,
                                           const ShopSkin& skin,
                                           MetaWalkerWaypointController* initialWayPoint) {
    // No height units: the figure keeps the height it started with.
    if (heightUnitCount > 0) ChangeHeight(metaCounterHeightUnit * heightUnitCount);
    ChangeWidth(defaultWidth + (widthUnitCount > 0 ? metaCounterWidthUnit * widthUnitCount : 0));
    ApplySkin(skin);
    nextMetaWaypoint = initialWayPoint ? eng::Ref<MetaWalkerWaypointController>(*initialWayPoint)
                                       : eng::Ref<MetaWalkerWaypointController>();
    if (eng::Node* heading = yRotation.get(); heading && initialWayPoint) {
        const eng::Vec3 at = initialWayPoint->node().position();
        heading->lookAt(eng::Vec3(at.x, heading->position().y, at.z));
    }
    if (eng::Node* counter = metaCounterContainer.get()) counter->setActive(true);
    SetPlayerState(PlayerState::Walk);
    // The runner passes into a walker rather than bumping it.
    if (eng::Node* colliderNode = mainCollider.get())
        if (auto* capsule = colliderNode->get<eng::CapsuleCollider>()) capsule->setTrigger(true);
    UpdateMetaCounter();
}

void PlayerController::walkTowardsMetaWaypoint() {
    MetaWalkerWaypointController* waypoint = nextMetaWaypoint.get();
    eng::Node* heading = yRotation.get();
    eng::Node* util = utilTransform.get();
    if (!waypoint || !heading || !util) return;
    eng::Node& self = node();
    const eng::Vec3 target = waypoint->node().position();
    if (glm::length(target - self.position()) <= metaDistanceToCompleteWaypoint) {
        MetaWalkerWaypointController* next = waypoint->GetNextWayPoint();
        nextMetaWaypoint = next ? eng::Ref<MetaWalkerWaypointController>(*next)
                                : eng::Ref<MetaWalkerWaypointController>();
        return;  // it stands this frame
    }
    util->setPosition(heading->position());
    util->lookAt(target);
    heading->setRotation(
        eng::math::nlerp(heading->rotation(), util->rotation(), metaWaypointDirectionLerp));
    self.translate(heading->forward() * (walkSpeed * world().clock().deltaTime()),
                   eng::Space::World);
}

void PlayerController::AbsorbMetaWalker(PlayerController& walker) {
    // A walker is taken in once: after that it is hidden until it goes.
    if (&walker == this || walker.playerMode != PlayerMode::MetaWalker ||
        !walker.node().activeSelf())
        return;
    if (walker.currentHeight > 0) ChangeHeight(walker.currentHeight + currentHeight);
    if (walker.currentWidth > walker.defaultWidth)
        ChangeWidth(walker.currentWidth - walker.defaultWidth + currentWidth);
    if (GameManager* gm = gameManager.get()) {
        gm->EnableCollectEffectAtPosition(walker.node().position());
        gm->PlaySound(GameManager::GameSound::TeamMemberCollected);
        gm->DoHaptic(platform::HapticType::MediumImpact, true);
    }
    eng::Node& body = walker.node();
    body.setActive(false);
    eng::Ref<eng::Node> gone(body);
    eng::Tweens::install(world())
        .after(kAbsorbedWalkerLifetime,
               [gone] {
                   if (eng::Node* n = gone.get()) n->world().destroy(*n);
               })
        .owner(eng::ObjectRef(&body));
}
