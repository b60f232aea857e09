/*
 * Runs a number gate that can be spent once: it dresses the gate from its operation and value,
 * works out the size the gate gives, and takes the gate away with its partner. InitMultiplier sets
 * the looks and links the pair; a first OnHit goes on to OnAwardedHit, which sends the partner
 * through ScaleDown. The flag spent_ ties these together: a hit and a collapse both set it and
 * nothing here clears it. Handles are resolved with get() and tested for null, so an absent part
 * is passed over.
 */
#include "track_items/multiplier_trigger_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "player/player_controller.hpp"
#include "player/skeleton_controller.hpp"

namespace {

using Gate = MultiplierTriggerController;

void showNode(const eng::Ref<eng::Node>& node, bool visible) {
    if (eng::Node* n = node.get()) n->setActive(visible);
}

void showSprites(const std::vector<eng::Ref<eng::SpriteRenderer>>& sprites, bool visible) {
    for (const auto& s : sprites)
        if (eng::SpriteRenderer* r = s.get()) r->node().setActive(visible);
}

void tint(const eng::Ref<eng::SpriteRenderer>& sprite, const std::vector<eng::Color>& colors,
          size_t index) {
    eng::SpriteRenderer* r = sprite.get();
    if (r && index < colors.size()) r->color = colors[index];
}

Gate::SpriteType arrowsFor(Gate::MultiplierType type, Gate::MathOperation op) {
    const bool grows = Gate::IsGrowing(op);
    if (type == Gate::MultiplierType::Height)
        return grows ? Gate::SpriteType::Taller : Gate::SpriteType::Shorter;
    return grows ? Gate::SpriteType::Wider : Gate::SpriteType::Thinner;
}

}  // namespace

std::string MultiplierTriggerController::LabelText(MathOperation op, int value) {
    const char* sign = "+";
    switch (op) {
        case MathOperation::Add:
            sign = "+";
            break;
        case MathOperation::Subtract:
            sign = "-";  // the ASCII hyphen-minus
            break;
        case MathOperation::Multiply:
            // Written as UTF-8 bytes, so the label does not depend on the encoding of the source.
            // A hex escape takes in as many hex digits as follow, so keep further text in a
            // separate literal.
            sign = "\xC3\x97";  // U+00D7 multiplication sign
            break;
        case MathOperation::Divide:
            sign = "\xC3\xB7";  // U+00F7 division sign
            break;
    }
    return sign + std::to_string(value);
}

float MultiplierTriggerController::ApplyOperation(MultiplierType type, MathOperation op, int value,
                                                  float currentSize, float sizeChangeMultiplier) {
    // The cast makes the division below a float one: Add 30 with a multiplier of 2 takes 1 to 1 +
    // 0.3 * 2 = 1.6, where int arithmetic would turn 30 / 100 into 0.
    const float v = static_cast<float>(value);
    switch (op) {
        case MathOperation::Add:
            return currentSize + v / 100 * sizeChangeMultiplier;
        case MathOperation::Subtract:
            return currentSize - v / 100 * sizeChangeMultiplier;
        case MathOperation::Multiply:
            // A height of 0.5 with Multiply 3 becomes 3, not 1.5, while a width of 0.5 becomes
            // 1.5. At a height of exactly 1 both branches give the same result.
            if (type == MultiplierType::Height && currentSize < 1) return v;
            return currentSize * v;
        case MathOperation::Divide:
            return value == 0 ? currentSize : currentSize / v;
    }
    return currentSize;
}

// Prefers the level's own manager and looks one up by name when there is no level or the level has
// none. The result can be null, which callers test.
GameManager* MultiplierTriggerController::manager() const {
    if (LevelController* owner = level.get())
        if (GameManager* m = owner->gameManager.get()) return m;
    eng::Node* named = world().find("GameManager");
    return named ? named->get<GameManager>() : nullptr;
}

void MultiplierTriggerController::InitMultiplier(LevelController& owner) {
    level = eng::Ref<LevelController>(owner);
    GameManager* m = owner.gameManager.get();
    player = m ? m->cast.player : eng::Ref<PlayerController>();
    showNode(hitParticles, false);
    if (eng::BoxCollider* box = collider.get()) box->setEnabled(true);
    for (const auto& mesh : meshes)
        if (eng::MeshRenderer* r = mesh.get())
            for (size_t i = 0; i < r->materialCount(); ++i)
                if (eng::Material* material = r->material(i))
                    material->setRenderQueue(kRenderQueue);

    // Height-only levels have no width gates.
    if (owner.skeletonControlMode == LevelController::SkeletonControlMode::HeightOnly &&
        type == MultiplierType::Width)
        type = MultiplierType::Height;

    const size_t colour = IsGrowing(mathOp) ? 0 : 1;
    tint(sprite, spriteColors, colour);
    tint(topBarSprite, topBarSpriteColors, colour);
    const std::string text = LabelText(mathOp, value);
    for (const auto& label : numberTexts)
        if (eng::TextLabel* l = label.get()) l->text = text;
    // Has to follow the change of type above: in a height-only level a Width gate with Add now
    // shows the taller arrows, not the wider.
    SetActiveSprites(arrowsFor(type, mathOp));

    // Only an empty link on the partner is filled, so one that already points elsewhere stays.
    // Either gate of a pair may be initialised first, and a link set on one side is enough.
    MultiplierTriggerController* partner = pairedMultiplier.get();
    if (partner == this) {
        eng::logWarning("MultiplierTriggerController: " + node().name() +
                        " is paired with itself; treated as unpaired");
        pairedMultiplier.reset();
    } else if (partner && !partner->pairedMultiplier) {
        partner->pairedMultiplier = eng::Ref<MultiplierTriggerController>(*this);
    }
}

void MultiplierTriggerController::SetActiveSprites(SpriteType spriteType) {
    ClearArrowSprites();
    switch (spriteType) {
        case SpriteType::Taller:
            showSprites(tallerSprites, true);
            break;
        case SpriteType::Shorter:
            showSprites(shorterSprites, true);
            break;
        case SpriteType::Wider:
            showSprites(widerSprites, true);
            break;
        case SpriteType::Thinner:
            showSprites(thinnerSprites, true);
            break;
    }
}

void MultiplierTriggerController::ClearArrowSprites() {
    for (const auto* set : {&tallerSprites, &shorterSprites, &widerSprites, &thinnerSprites})
        showSprites(*set, false);
}

bool MultiplierTriggerController::OnHit() {
    if (spent_) {
        eng::logWarning("MultiplierTriggerController: " + node().name() +
                        " was hit again after it was taken or collapsed; ignored");
        return false;
    }
    if (GameManager* m = manager()) m->PlaySound(GameManager::GameSound::MultiplierHit);
    OnAwardedHit();
    return true;
}

// Does not test spent_ itself; OnHit does so first. The partner gets ScaleDown, which awards
// nothing and does not call back, so a mutual pair cannot loop.
void MultiplierTriggerController::OnAwardedHit() {
    spent_ = true;
    if (eng::BoxCollider* box = collider.get()) box->setEnabled(false);
    showNode(scaler, false);
    showNode(topBarContainer, false);
    for (const auto& label : numberTexts)
        if (eng::TextLabel* l = label.get()) l->node().setActive(false);
    showNode(hitParticles, true);
    if (GameManager* m = manager()) m->DoHaptic(platform::HapticType::SoftImpact, true);
    MultiplierTriggerController* partner = pairedMultiplier.get();
    if (partner && partner != this) partner->ScaleDown();
}

void MultiplierTriggerController::ScaleDown() {
    // Comes before the test so the collider goes off even for a gate already spent.
    if (eng::BoxCollider* box = collider.get()) box->setEnabled(false);
    if (spent_) return;  // taken, or already collapsing
    spent_ = true;
    eng::Tweens* tweens = world().system<eng::Tweens>();
    eng::Node& gate = node();
    eng::Vec3 flat = gate.localScale();
    flat.y = 0;
    if (!tweens) {
        gate.setLocalScale(flat);
        gate.setActive(false);
        return;
    }
    // The node may be gone by the time the tween ends, so the callback keeps a checked handle and
    // not a reference.
    eng::CallbackRef<eng::Node> target(gate);
    tweens->scale(gate, flat, kScaleDownSeconds).ease(eng::Ease::InQuad).onComplete([target] {
        if (eng::Node* n = target.get()) n->setActive(false);
    });
}

// The gate is put at fromX before the tween is made, as the slide runs from there to toX and back
// without end. At the default 2 seconds a pass, a full round takes 4.
void MultiplierTriggerController::startMoveCycle(float fromX, float toX) {
    eng::Node& gate = node();
    eng::Vec3 p = gate.position();
    p.x = fromX;
    gate.setPosition(p);
    eng::Tweens* tweens = world().system<eng::Tweens>();
    if (!tweens) {
        eng::logError("MultiplierTriggerController: no tweens to slide " + gate.name() + " with");
        return;
    }
    // Clears tweens already on the gate, so a second start does not leave two slides pulling on
    // it.
    tweens->killTarget(gate);
    tweens->moveX(gate, toX, movementDuration).ease(movementEase).loop(-1, eng::LoopMode::Yoyo);
}

void MultiplierTriggerController::StartMoveCycleLeftToRight() {
    startMoveCycle(kSlideLeftX, kSlideRightX);
}

void MultiplierTriggerController::StartMoveCycleRightToLeft() {
    startMoveCycle(kSlideRightX, kSlideLeftX);
}

void MultiplierTriggerController::UpdateScale(float targetScale) {
    eng::Node* panel = scaler.get();
    if (!panel) return;
    eng::Vec3 s = panel->localScale();
    s.y = targetScale;
    panel->setLocalScale(s);
    // Read after the new scale is set, so markers that hang under the panel give their moved
    // positions.
    if (eng::Node* at = textPosition.get())
        for (const auto& label : numberTexts)
            if (eng::TextLabel* l = label.get()) l->node().setPosition(at->position());
    eng::Node* bar = topBarContainer.get();
    eng::Node* barAt = topBarPosition.get();
    if (bar && barAt) bar->setPosition(barAt->position());
}

void MultiplierTriggerController::OnPlayerSkeletonHeightChange() {
    PlayerController* p = player.get();
    SkeletonController* skeleton = p ? p->skeleton.get() : nullptr;
    if (!skeleton) return;
    // An adjustment of 0 gives the panel its plain scale of 1, and 0.5 gives 1.5.
    UpdateScale(skeleton->torsoLengthAdjustment + 1);
}
