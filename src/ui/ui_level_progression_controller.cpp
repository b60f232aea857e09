/*
 * Draws the level markers. RenderMarker sets one marker up for its state and level type: a
 * finished level returns early with a tick, the others get a colour and scale by whether they are
 * current, and a bonus type then replaces the number and colour with its own look. It also sets
 * sunraysEnabled, which onFrame reads to decide which rays to turn.
 */
#include "ui/ui_level_progression_controller.hpp"

#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "ui/spinner_icon_controller.hpp"

const UiLevelProgressionController::LevelTypeProperties*
UiLevelProgressionController::GetLevelTypeProperties(LevelType type) const {
    for (const LevelTypeProperties& p : levelTypeProperties)
        if (p.levelType == type) return &p;
    return nullptr;
}

void UiLevelProgressionController::onFrame() {
    const float seconds = world().clock().deltaTime();
    for (Marker& m : markers) {
        eng::Image* rays = m.sunrays.get();
        // Rays that are off keep their angle and go on from it when shown again.
        if (!m.sunraysEnabled || !rays) continue;
        m.sunrayAngle = TurningIcon::nextAngle(m.sunrayAngle, sunrayRotationSpeed, seconds);
        rays->node().setLocalEulerAngles({0, 0, m.sunrayAngle});
    }
}

void UiLevelProgressionController::RenderMarker(int index, const MarkerState& state,
                                                LevelType type) {
    if (index < 0 || index >= static_cast<int>(markers.size())) return;
    Marker& m = markers[static_cast<size_t>(index)];
    eng::Node* node = m.node.get();
    if (!node) return;
    eng::Tweens* tweens = world().system<eng::Tweens>();
    // The current marker's pulse loops for ever, so without this it would go on changing the scale
    // after the marker has been given another state.
    if (tweens) tweens->killTarget(*node);
    eng::Label* number = m.levelNumberText.get();
    eng::Image* background = m.background.get();
    eng::Image* tick = m.completedIcon.get();
    eng::Image* icon = m.specialLevelTypeIcon.get();
    if (number) number->text = std::to_string(state.levelNumber);
    auto show = [](auto* part, bool on) {
        if (part) part->node().setActive(on);
    };
    auto sunraysOn = [&](bool on) {
        m.sunraysEnabled = on;
        show(m.sunrays.get(), on);
    };

    // Complete is tested first, so a marker that is both complete and current shows the tick and
    // does not pulse.
    if (state.isComplete) {
        sunraysOn(false);
        show(number, false);
        show(tick, true);
        show(icon, false);
        if (background) background->color = completedBackgroundColor;
        node->setLocalScale(inactiveMarkerScale);
        return;
    }
    show(tick, false);
    if (state.isCurrent) {
        if (background) background->color = currentLevelBackgroundColor;
        // Set before the pulse, which grows from here: a scale of 1 swings to 1.15 in half a
        // second and back in the next.
        node->setLocalScale(activeMarkerScale);
        // The level to play breathes, drawn over its neighbours.
        if (tweens)
            tweens->scale(*node, activeMarkerScale + 0.15f, 0.5f)
                .ease(eng::Ease::InOutQuad)
                .loop(-1, eng::LoopMode::Yoyo);
        node->setAsLastSibling();
    } else {
        if (background) background->color = incompleteBackgroundColor;
        node->setLocalScale(inactiveMarkerScale);
    }

    if (type == LevelType::Default) {
        sunraysOn(false);
        show(number, true);
        show(icon, false);
        return;
    }
    // A bonus position shows its type instead of a number; a type without an icon shows
    // only its colour.
    show(number, false);
    const LevelTypeProperties* look = GetLevelTypeProperties(type);
    // Overrides the colour chosen above, for the current level too; a type with no entry keeps
    // that colour and gets neither rays nor icon.
    if (look && background) background->color = look->backgroundColor;
    sunraysOn(look && look->useSunrayHighlight);
    const bool hasIcon = look && !look->icon.empty();
    show(icon, hasIcon);
    if (hasIcon && icon) {
        icon->sprite = look->icon;
        icon->node().setLocalScale(look->iconScale);
    }
}
