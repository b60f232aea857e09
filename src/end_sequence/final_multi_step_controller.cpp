/*
 * Sets up one step of the end staircase and answers a touch on it. InitStep stores the owner,
 * colour and value, and on a Default staircase also paints the bars, writes the labels and spawns
 * the barricade and gems. TriggerHit works from what was stored: it fades the bars back to that
 * colour, throws that barricade and hands the value to the owner. It does nothing before InitStep
 * has set an owner.
 */
#include "end_sequence/final_multi_step_controller.hpp"

#include <cmath>
#include <cstdio>

#include "end_sequence/end_sequence_controller.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/road_barrier_controller.hpp"

using eng::Node;
using eng::Vec3;

namespace {

// How long a touched step takes to fade from white back to its colour.
constexpr float kFlashSeconds = 1;
// Two columns of gems on the halved staircase, this far either side of the barricade.
constexpr float kShortColumnOffset = 0.5f;

}  // namespace

// One decimal hides float error: 1.4f is about 1.39999998 as a double and still prints as X1.4.
// snprintf cuts the text at 31 characters rather than overrun the buffer.
std::string FinalMultiStepController::Label(float stepValue) {
    char text[32];
    std::snprintf(text, sizeof text, "X%.1f", static_cast<double>(stepValue));
    return text;
}

void FinalMultiStepController::InitStep(EndSequenceController& owner, const Vec3& position,
                                        std::shared_ptr<eng::Material> pathMaterial,
                                        eng::Color color, float stepValue) {
    endSequence = owner;
    node().setPosition(position);
    // Without a material from the caller the block keeps the one it has.
    if (eng::MeshRenderer* path = pathCube.get(); path && pathMaterial)
        path->setMaterial(std::move(pathMaterial));
    defaultColor = color;
    value = stepValue;
    // What comes before this applies to each staircase type; the bars, labels, barricade and gems
    // below are for Default alone.
    if (owner.type != EndSequenceController::EndSequenceType::Default) return;

    for (const eng::Ref<eng::MeshRenderer>& bar : colorBars)
        if (eng::MeshRenderer* renderer = bar.get())
            if (eng::Material* material = renderer->material())
                material->setColor(eng::prop::kBaseColor, color);
    for (const eng::Ref<eng::TextLabel>& text : texts)
        if (eng::TextLabel* label = text.get()) label->text = Label(value);

    LevelController* level = owner.level.get();
    GameManager* gm = level ? level->gameManager.get() : nullptr;
    const Node* at = barricadePosition.get();
    // A missing level, manager or anchor costs the step its barricade and gems, but it is already
    // painted and labelled and can still earn its value.
    if (!level || !gm || !at) return;
    const Vec3 base = at->position();
    if (const Node* barrierTemplate = gm->track.roadBarrierPrefab.get()) {
        // Parented to the level's node, as the gems are, and not to this step.
        Node& barrierNode = world().instantiate(*barrierTemplate, &level->node());
        if (auto* barrier = barrierNode.get<RoadBarrierController>()) {
            barrier->InitBarrier(level, base, true);
            barricade = *barrier;
        }
    }
    const Node* gemTemplate = gm->track.gemPrefab.get();
    if (!gemTemplate) return;
    auto placeGem = [&](const Vec3& where) {
        Node& gemNode = world().instantiate(*gemTemplate, &level->node());
        gemNode.setPosition(where);
        if (auto* gem = gemNode.get<GemController>()) gem->InitGem(level);
    };
    // With base.y at 1 and the default fields the gems stand at heights 3, 4, 5, 6 and 7. Short
    // end sequences put two at each height, so 5 becomes 10. A count of zero places none.
    for (int j = 0; j < gemCount; ++j) {
        const float y = base.y + gemBasePosition + static_cast<float>(j);
        if (gm->config.enableShortEndSequences) {
            placeGem({base.x, y, base.z - kShortColumnOffset});
            placeGem({base.x, y, base.z + kShortColumnOffset});
        } else {
            placeGem({base.x, y, base.z});
        }
    }
}

void FinalMultiStepController::TriggerHit() {
    EndSequenceController* owner = endSequence.get();
    if (!owner || owner->type != EndSequenceController::EndSequenceType::Default) return;
    eng::Tweens* tweens = world().system<eng::Tweens>();
    for (const eng::Ref<eng::MeshRenderer>& bar : colorBars) {
        eng::MeshRenderer* renderer = bar.get();
        eng::Material* material = renderer ? renderer->material() : nullptr;
        if (!material) continue;
        // The fade reads its start colour through the getter below, so white has to be in the
        // material first.
        material->setColor(eng::prop::kBaseColor, eng::Color{1, 1, 1, 1});
        if (!tweens) continue;
        tweens->killTarget(*renderer);  // a second touch restarts the fade
        // The renderer owns its copy, so the raw pointer lives as long as the target.
        tweens
            ->color(
                eng::ObjectRef(renderer),
                [material] { return material->color(eng::prop::kBaseColor); },
                [material](const eng::Color& c) { material->setColor(eng::prop::kBaseColor, c); },
                defaultColor, kFlashSeconds)
            .ease(eng::Ease::OutQuad);
    }
    LevelController* level = owner->level.get();
    GameManager* gm = level ? level->gameManager.get() : nullptr;
    // Throw takes a player by reference, so without one, or without a barricade, this part is
    // skipped and the value still counts.
    if (RoadBarrierController* barrier = barricade.get())
        if (PlayerController* player = gm ? gm->cast.player.get() : nullptr)
            barrier->Throw(*player);
    // Replaces the earlier value and adds nothing up: touching 1.2 and then 1.3 leaves 1.3.
    owner->earnedMultiplierValue = value;
}
