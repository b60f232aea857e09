/*
 * Lays out a launch pad for one jump length and then flies a runner over it. Setup moves the
 * landing point and the pivot, then steps the pivot through the half circle to find where each gem
 * or power-up goes. A launch turns the same pivot with a tween, so the flight passes along the arc
 * that the objects were placed from. Setup has to come before the first launch, because the arc's
 * radius and the flight time are both set there.
 */
#include "track_items/jump_pad_controller.hpp"

#include "engine/core/world.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/tween/callback_ref.hpp"
#include "game/game_manager.hpp"
#include "player/player_controller.hpp"
#include "track_items/gem_controller.hpp"

using eng::Node;
using eng::Vec3;

namespace {

void placeAt(eng::Ref<Node>& n, const Vec3& at) {
    if (Node* p = n.get()) p->setPosition(at);
}

// Power-up kinds in runs: each entry's kind `count` times, then the next entry, round again.
class KindRuns {
  public:
    // Keeps a reference to the list, which must outlive this object.
    explicit KindRuns(const std::vector<JumpPadController::AlternatingPowerupType>& runs)
        : runs_(runs) {}
    // Needs a non-empty list, since it indexes and takes a remainder by its size. Runs of A twice
    // and B once give A, A, B, A, A, B. A count of zero or less still yields its kind once.
    PowerUpController::PowerUpType next() {
        const auto& run = runs_[entry_];
        if (++count_ >= std::max(run.count, 1)) {
            count_ = 0;
            entry_ = (entry_ + 1) % runs_.size();
        }
        return run.type;
    }

  private:
    const std::vector<JumpPadController::AlternatingPowerupType>& runs_;
    size_t entry_ = 0;
    int count_ = 0;
};

}  // namespace

// Call once per pad: the landing point and pivot are moved on from where they stand, so a second
// call would add another jump length.
void JumpPadController::InitJumpPad(LevelController* owner, float distance, int count,
                                    float verticalOffset,
                                    const std::vector<AlternatingPowerupType>& altObjectTypes) {
    level = owner;
    jumpDistance = distance;
    gemCount = count;
    gemVerticalOffset = verticalOffset;
    for (auto& mesh : meshes)
        if (eng::MeshRenderer* renderer = mesh.get())
            for (size_t i = 0; i < renderer->materialCount(); ++i) {
                // Only a material in another queue needs a copy of its own.
                const auto& shared = renderer->sharedMaterial(i);
                if (shared && shared->renderQueue() != kRenderQueue)
                    renderer->material(i)->setRenderQueue(kRenderQueue);
            }
    if (Node* landing = landingPoint.get())
        landing->setPosition(landing->position() + landing->forward() * jumpDistance);
    if (Node* centre = pivot.get())
        centre->setPosition(centre->position() + centre->forward() * (jumpDistance * 0.5f));
    if (const Node* start = startingPoint.get()) {
        // The tip hangs from the pivot, so it is placed only after the pivot has moved; its
        // distance from the pivot is the arc's radius.
        placeAt(pivotEndPoint, start->position());
        placeAt(carrierParent, start->position());
        placeAt(jumpPadMesh, start->position());
    }
    if (const Node* landing = landingPoint.get()) placeAt(landingPadMesh, landing->position());
    // At the default multiplier a jump of 10 units takes 1.5 seconds.
    jumpDuration = jumpDurationMultiplier * jumpDistance;
    if (gemCount > 0) placeArcObjects(altObjectTypes);
}

void JumpPadController::placeArcObjects(const std::vector<AlternatingPowerupType>& altObjectTypes) {
    Node* centre = pivot.get();
    const Node* tip = pivotEndPoint.get();
    LevelController* owner = level.get();
    GameManager* gm = owner ? owner->gameManager.get() : nullptr;
    // A missing game manager does not stop here, as only gems need its template; power-ups come
    // from the level.
    if (!centre || !tip || !owner) return;
    KindRuns kinds(altObjectTypes);
    const Node* gemTemplate = gm ? gm->track.gemPrefab.get() : nullptr;
    for (int k = 1; k <= gemCount; ++k) {
        // Dividing by one more than the count keeps both ends free: three objects sit at 45, 90
        // and 135 degrees.
        centre->setEulerAngles(
            {180.0f / static_cast<float>(gemCount + 1) * static_cast<float>(k), 0, 0});
        // Read after the turn, since the tip's position follows from the pivot's rotation.
        const Vec3 at = tip->position();
        if (!altObjectTypes.empty()) {
            owner->InstantiatePowerUp(at, kinds.next(), false);
            continue;
        }
        if (!gemTemplate) continue;
        Node& gem = world().instantiate(*gemTemplate, &owner->node());
        gem.setPosition(at + gem.up() * gemVerticalOffset);
        if (auto* controller = gem.get<GemController>()) controller->InitGem(owner);
    }
    // Brings the tip back to the take-off after the last object.
    centre->setEulerAngles(Vec3(0));
}

JumpPadController* JumpPadController::StartJumpMovement(const Vec3& playerPosition) {
    Node* carried = carrier.get();
    eng::Tweens* tweens = world().system<eng::Tweens>();
    if (Node* centre = pivot.get()) centre->setEulerAngles(Vec3(0));
    if (!carried || !tweens) return this;
    carried->setPosition(playerPosition);
    // A new launch replaces a running one, the carrier's blend included.
    tweens->kill(jumpTween);
    // The swing is stopped through its handle, the blend through the node it moves.
    tweens->killTarget(*carried);
    eng::CallbackRef<JumpPadController> self(*this);
    jumpTween = tweens
                    ->value(0, 180, jumpDuration,
                            [self](float angle) {
                                // The pad is looked up on each step, so a tween that outlasts it
                                // does nothing.
                                if (JumpPadController* pad = self.get()) pad->swingTo(angle);
                            })
                    .ease(jumpEase)
                    .owner(eng::ObjectRef(this))
                    .onComplete([self] {
                        if (JumpPadController* pad = self.get()) pad->OnJumpComplete();
                    });
    // The runner blends from where it touched the plate onto the arc.
    tweens->moveLocal(*carried, Vec3(0), jumpDuration).ease(eng::Ease::Linear);
    if (GameManager* gm = level ? level->gameManager.get() : nullptr) {
        gm->DoHaptic(platform::HapticType::HeavyImpact, true);
        gm->PlaySound(GameManager::GameSound::JumpPadStart);
    }
    return this;
}

void JumpPadController::swingTo(float angle) {
    if (Node* centre = pivot.get()) centre->setEulerAngles({angle, 0, 0});
    // Only the position is copied, so the carrier does not pitch over with the pivot.
    if (const Node* tip = pivotEndPoint.get()) placeAt(carrierParent, tip->position());
}

void JumpPadController::OnJumpComplete() {
    GameManager* gm = level ? level->gameManager.get() : nullptr;
    if (!gm) return;
    // A runner taken off the carrier meanwhile (by a wall's flip, say) is no longer ours.
    PlayerController* player = gm->cast.player.get();
    const Node* carried = carrier.get();
    // The runner is handed back only while still jumping on this pad's carrier; the landing haptic
    // and sound play either way.
    if (player && carried && player->transformToFollowInJump.get() == carried &&
        player->playerState == PlayerController::PlayerState::Jump)
        player->OnJumpComplete();
    gm->DoHaptic(platform::HapticType::MediumImpact, true);
    gm->PlaySound(GameManager::GameSound::JumpPadEnd);
}
