#pragma once
// A single gem on the track: it spins in place, and the first touch of the runner counts it
// and takes it away.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class LevelController;
namespace eng {
class SphereCollider;
class MeshRenderer;
}  // namespace eng

class GemController final : public eng::ComponentBase<GemController> {
  public:
    static constexpr int kRenderQueue = 1998;
    // A quarter turn a second.
    static constexpr float kSpinSecondsPerQuarterTurn = 1;

    eng::Ref<eng::SphereCollider> collider;
    eng::Ref<eng::Node> rotator;
    eng::Ref<eng::MeshRenderer> mesh;
    bool isHit = false;
    eng::Ref<LevelController> level;

    // Starts the spin; `level` may be null (the gem then reports to the manager found by
    // name).
    void InitGem(LevelController* level);
    // Counts the gem once: later calls do nothing.
    void OnHit();

  private:
    // Where the gem is seen: the spinning part stands above the template's origin.
    eng::Vec3 seenAt() const;
};
