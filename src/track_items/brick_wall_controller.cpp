/*
 * Lays out a brick wall with its launch plate, flip path and gem arc, then plays out whichever of
 * the two the runner meets. Setting up works from the plate outwards: the landing, wall, pivot and
 * caps take their places from it, and the bricks and gems follow. On the plate the runner is
 * parented below a carrier whose tween sequence ends in OnJumpComplete, which frees the runner
 * again. Against the wall, the pieces gathered in `wallCubes` are turned loose as physics bodies
 * and destroyed after a few seconds.
 */
#include "track_items/brick_wall_controller.hpp"

#include <iterator>
#include <string>

#include "engine/core/world.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"
#include "track_items/gem_controller.hpp"

using eng::Node;
using eng::Vec3;

namespace {

GameManager* managerOf(const LevelController* level) {
    return level ? level->gameManager.get() : nullptr;
}

CameraRigController* cameraRigOf(const LevelController* level) {
    GameManager* gm = managerOf(level);
    return gm ? gm->cast.camRig.get() : nullptr;
}

// Factors on a brick's base colour; a brick that draws 1 keeps the shared look.
constexpr float kBrickShades[] = {1, 0.88f, 0.94f, 0.82f};

// Only a material in another queue needs a copy of its own.
void setRenderQueue(eng::MeshRenderer& renderer) {
    for (size_t i = 0; i < renderer.materialCount(); ++i) {
        const auto& shared = renderer.sharedMaterial(i);
        if (shared && shared->renderQueue() != BrickWallController::kRenderQueue)
            renderer.material(i)->setRenderQueue(BrickWallController::kRenderQueue);
    }
}

}  // namespace

void BrickWallController::InitBrickWall(LevelController* owner) {
    level = owner;
    for (auto& mesh : meshes)
        if (eng::MeshRenderer* renderer = mesh.get()) setRenderQueue(*renderer);

    Node* pad = jumpPadMesh.get();
    Node* start = jumpStartPoint.get();
    Node* landing = landingPoint.get();
    Node* wall = wallContainer.get();
    // Everything below is measured from these four nodes, so without one of them no bricks or gems
    // are made either.
    if (!pad || !start || !landing || !wall) return;
    // The offset is added to where the plate stands now, so a second set-up would shift it again.
    pad->setPosition(pad->position() + eng::math::kRight * jumpPadXOffset);
    start->setPosition(pad->position());
    // With a distance of 2 the wall stands 2 past the plate and the landing 4 past it.
    landing->setPosition(start->position() + eng::math::kForward * (2 * wallPadDistance));

    // Starts the wall level with the take-off point, then pushes it along its own forward
    // direction.
    wall->setLocalPosition({0, 0, start->localPosition().z});
    wall->setPosition(wall->position() + wall->forward() * wallPadDistance);
    if (Node* trigger = wallTrigger.get()) {
        const Vec3 scale = trigger->localScale();
        trigger->setLocalScale({scale.x, static_cast<float>(wallHeight), scale.z});
    }
    const float wallZ = wall->localPosition().z;
    if (Node* top = pivot.get()) {
        // Height is reset to 0 first, so the lift counts from the base: padding 1 and two rows put
        // the flip's top 3 above it.
        top->setLocalPosition({start->localPosition().x, 0, wallZ});
        top->setPosition(top->position() +
                         eng::math::kUp * (pivotPaddingAboveWall + static_cast<float>(wallHeight)));
    }
    if (Node* carried = carrier.get()) carried->setPosition(start->position());
    // Each row is one unit high, so the row count is also the height at which the caps rest.
    if (Node* caps = wallCapsContainer.get())
        caps->setLocalPosition({0, static_cast<float>(wallHeight), wallZ});

    buildBricks();
    if (gemCount > 0) layGems();
}

void BrickWallController::buildBricks() {
    // Starting from the caps drops any earlier contents and lets OnWallHit blow the caps away
    // together with the bricks.
    wallCubes.assign(wallCaps.begin(), wallCaps.end());
    Node* first = wallCube.get();
    Node* wall = wallContainer.get();
    if (!first || !wall) return;
    const Vec3 origin = first->localPosition();
    for (int row = 0; row < wallHeight; ++row)
        for (int column = 0; column < kBricksPerRow; ++column) {
            // The first brick fills its own place. Its shade factor is 1, so it is never tinted
            // and the copies taken from it do not darken step by step.
            if (row == 0 && column == 0) {
                wallCubes.emplace_back(*first);
                continue;
            }
            Node& brick = world().instantiate(*first, wall);
            brick.setName("Brick" + std::to_string(row * kBricksPerRow + column));
            brick.setLocalPosition(origin +
                                   Vec3(static_cast<float>(column), static_cast<float>(row), 0));
            // A few shades, spread so that no pattern shows, so the bricks read as bricks.
            const float shade = kBrickShades[(row * 2 + column * 5) % std::size(kBrickShades)];
            // Row 0 takes shades 0, 1, 2, 3, 0, 1 and row 1 takes 2, 3, 0, 1, 2, 3, so stacked
            // bricks differ. Unshaded bricks skip this and need no material of their own.
            if (shade != 1)
                if (auto* renderer = brick.get<eng::MeshRenderer>())
                    if (eng::Material* material = renderer->material()) {
                        const eng::Color c = material->color(eng::prop::kBaseColor);
                        material->setColor(eng::prop::kBaseColor,
                                           {c.r * shade, c.g * shade, c.b * shade, c.a});
                    }
            wallCubes.emplace_back(brick);
        }
}

void BrickWallController::layGems() {
    Node* centre = gemPivot.get();
    Node* tip = gemEndPoint.get();
    LevelController* owner = level.get();
    GameManager* gm = managerOf(owner);
    const Node* gemTemplate = gm ? gm->track.gemPrefab.get() : nullptr;
    if (!centre || !tip || !owner || !gemTemplate) return;
    // The tip hangs under the centre, so its distance becomes the radius when the centre turns.
    tip->setPosition(tip->position() + tip->forward() * gemDistance);
    // The caller lets only a positive count through, so this never divides by zero. Five gems give
    // steps of 36 degrees; starting half a step in puts them at 18, 54, 90, 126 and 162.
    const float step = 180.0f / static_cast<float>(gemCount);
    centre->setLocalRotation(centre->localRotation() *
                             eng::math::angleAxis(step * 0.5f, eng::math::kRight));
    for (int i = 0; i < gemCount; ++i) {
        // Gems go under the level rather than the pivot, or the next turn of the pivot would carry
        // the laid ones along.
        Node& gem = world().instantiate(*gemTemplate, &owner->node());
        gem.setPosition(tip->position());
        centre->setLocalRotation(centre->localRotation() *
                                 eng::math::angleAxis(step, eng::math::kRight));
        if (auto* controller = gem.get<GemController>()) controller->InitGem(owner);
    }
}

void BrickWallController::OnJumpPadHit(PlayerController& runner) {
    if (jumpPadHasBeenHit) return;
    jumpPadHasBeenHit = true;
    player = runner;
    eng::Tweens* tweens = world().system<eng::Tweens>();
    Node* carried = carrier.get();
    Node* heightAdjust = carrierHeightAdjust.get();
    Node* positionAdjust = carrierPlayerPositionAdjust.get();
    const Node* landing = landingPoint.get();
    // flyCarrier uses these without testing them again, so nothing may start moving before they
    // are all known to exist.
    if (!tweens || !carried || !heightAdjust || !positionAdjust || !landing) return;
    const float duration = animationDuration;
    Node& runnerNode = runner.node();

    if (Node* target = cameraTarget.get()) {
        target->setPosition(runnerNode.position());
        // The camera's target glides straight to the landing at an even pace, so the view does not
        // tumble with the runner.
        tweens->move(*target, landing->position(), duration).ease(eng::Ease::Linear);
        if (CameraRigController* rig = cameraRigOf(level.get())) rig->SetTemporaryTarget(*target);
    }
    if (GameManager* gm = managerOf(level.get())) {
        gm->PlaySound(GameManager::GameSound::JumpPadStart);
        gm->DoHaptic(platform::HapticType::MediumImpact, true);
    }
    runner.SetPlayerState(PlayerController::PlayerState::JumpingOverBrickWall);

    // Raising the carrier by the runner's height puts the turning point at the head, with the
    // runner hanging below it.
    carried->setPosition(carried->position() + eng::math::kUp * runner.GetPlayerRealHeight());
    const Vec3 top = carried->position();
    heightAdjust->setPosition({top.x, node().position().y, top.z});
    // Placing the mount on the runner before parenting makes the runner's offset from it zero. The
    // tween below then eases the mount under the carrier, so the runner does not jump sideways.
    positionAdjust->setPosition(runnerNode.position());
    runnerNode.setParent(positionAdjust, true);
    tweens->moveLocal(*positionAdjust, Vec3(0), duration).ease(eng::Ease::InOutQuad);
    flyCarrier(duration);
}

void BrickWallController::flyCarrier(float duration) {
    eng::Tweens& tweens = *world().system<eng::Tweens>();
    Node& carried = *carrier.get();
    const Vec3 over = pivot.get() ? pivot->position() : carried.position();
    const Vec3 landing = landingPoint->position();
    // The carrier has to stop this far above the landing for the runner below it to arrive at the
    // landing's height.
    const float hang = std::abs(carrierHeightAdjust->localPosition().y);
    eng::CallbackRef<BrickWallController> self(*this);
    // Up to the top pitched forward, over the top, and down onto the landing upright again:
    // one whole turn of the runner hanging below.
    tweens.sequence()
        .then(tweens.rotate(carried, Vec3(90, 0, 0), 0.25f * duration).ease(eng::Ease::Linear))
        .with(tweens.move(carried, over, 0.25f * duration).ease(eng::Ease::OutQuad))
        .then(tweens.rotateBy(carried, Vec3(180, 0, 0), 0.5f * duration).ease(eng::Ease::Linear))
        .then(tweens.rotateBy(carried, Vec3(90, 0, 0), 0.25f * duration).ease(eng::Ease::Linear))
        .with(tweens.move(carried, {landing.x, landing.y + hang, landing.z}, 0.25f * duration)
                  .ease(eng::Ease::InQuad))
        .thenCall([self] {
            if (BrickWallController* wall = self.get()) wall->OnJumpComplete();
        })
        .owner(eng::ObjectRef(this));
}

void BrickWallController::OnJumpComplete() {
    // The camera is released before the runner is looked up, so it is not left on the temporary
    // target if the runner is gone.
    if (CameraRigController* rig = cameraRigOf(level.get())) rig->DisableTemporaryTarget();
    if (GameManager* gm = managerOf(level.get())) {
        gm->PlaySound(GameManager::GameSound::JumpPadEnd);
        gm->DoHaptic(platform::HapticType::LightImpact, true);
    }
    PlayerController* runner = player.get();
    if (!runner) return;
    Node& runnerNode = runner->node();
    runnerNode.setParent(nullptr, true);
    // One whole turn lands the runner upright; drop what the turn left over.
    runnerNode.setRotation(eng::math::identity());
    // Run on, or stand when the runner stops on release and no finger is down.
    runner->OnJumpComplete();
}

void BrickWallController::OnWallHit(PlayerController& runner) {
    // The flip passes over the wall, so a touch after the plate was hit must not break it.
    if (wallHasBeenHit || jumpPadHasBeenHit) return;
    wallHasBeenHit = true;
    player = runner;
    if (GameManager* gm = managerOf(level.get())) gm->PlaySound(GameManager::GameSound::BrickHit);
    const Vec3 at = runner.node().position();
    // Half a unit under the wall's top, so 1.5 for two rows, at the runner's x and z.
    const Vec3 burst{at.x, static_cast<float>(wallHeight) - 0.5f, at.z};
    eng::Random& random = world().random();
    for (const eng::Ref<Node>& cube : wallCubes) {
        Node* piece = cube.get();
        if (!piece) continue;
        if (auto* body = piece->get<eng::RigidBody>()) {
            // A kinematic body ignores forces, so this must come before the explosion.
            body->setKinematic(false);
            body->addExplosionForce(wallExplosionForce, burst, kExplosionRadius,
                                    kExplosionUpwardModifier, eng::ForceMode::Impulse);
        }
        // Each piece draws its own delay, so the debris does not vanish all in one frame.
        world().destroy(*piece, random.range(kBrickLifetimeMin, kBrickLifetimeMax));
    }
    runner.OnEndSequenceMultiStepHit();
}
