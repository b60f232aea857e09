#pragma once
// The bars over the track (crossbars and rotating bars) and the trigger that tells the
// runner where a bar is. A bar comes in four thicknesses, one shown per placement; its
// height may bob; a shielded runner breaks it and the visible bar flies off.
//
// A bar's hit zone is a trigger on its own node (BarricadeTriggerController) below the
// shown variant, with two nodes at the zone's top and bottom edges that move with the bar.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class LevelController;
class PlayerController;
class CrossbarBarrierController;
class RotatingBarController;
namespace eng {
class MeshRenderer;
}

class BarricadeTriggerController final : public eng::ComponentBase<BarricadeTriggerController> {
  public:
    eng::Ref<eng::Node> topPosition;
    eng::Ref<eng::Node> bottomPosition;
    // The bar this zone belongs to: one of the two is set.
    eng::Ref<RotatingBarController> parentRotatingBarController;
    eng::Ref<CrossbarBarrierController> parentCrossBarBarrierController;
};

// What both kinds of bar share. Not a component of its own: the two bar components
// derive from it.
class BarBarrier : public eng::Component {
  public:
    static constexpr int kRenderQueue = 1998;
    // Local height of `yPosition` (the bar's top) by vertical size, before `height` is added.
    static constexpr float kBaseHeights[] = {3.25f, 3.0f, 2.75f, 2.5f};
    // The base of a size that matches no variant.
    static constexpr float kFallbackBaseHeight = 2.5f;
    static constexpr float kBrokenBarLifetime = 5;

    eng::Ref<eng::Node> topTrim;
    std::vector<eng::Ref<eng::Node>> barriers;  // one per vertical size, index = size
    eng::Ref<eng::Node> yPosition;
    float riseDuration = 2;  // seconds of half an oscillation
    float height = 0;
    bool oscillate = false;
    eng::Ref<eng::Node> barrierThrowDirection;  // its forward is where a broken bar flies
    float barrierThrowVelocity = 12;
    std::vector<eng::Ref<eng::MeshRenderer>> meshes;
    eng::Ref<eng::Node> activeBarrier;
    bool barrierIsThrown = false;
    eng::Ref<LevelController> level;

    static float BaseHeight(int size);
    // Breaks the bar once: the shown variant flies off and goes 5 s later; later calls do
    // nothing.
    void BreakBarrier(PlayerController& player);

  protected:
    BarBarrier() = default;
    BarBarrier(const BarBarrier&) = default;
    // Shows the variant of `size`, puts the bar at its height and starts the bobbing.
    void setUpBar(LevelController* owner, int size, float barHeight, bool oscillates, bool reverse);
};
