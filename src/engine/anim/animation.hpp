#pragma once
// The animation facility: every frame, in Phase::Animation, it updates each live animation
// player that is enabled on an active node, in creation order, by the scaled frame time (so
// rigs stand still at time scale 0).
#include <vector>

#include "engine/anim/rig_player.hpp"
#include "engine/core/world.hpp"

namespace eng {

class Animation final : public System {
  public:
    explicit Animation(World& world) : world_(world) {}
    // Adds the facility (once) and hooks its update into the frame; players made before it
    // existed are picked up.
    static Animation& install(World& world);

    // Players join by themselves when created on a live node.
    void add(RigPlayer& player);
    void update();
    size_t playerCount() const;

  private:
    World& world_;
    std::vector<Ref<RigPlayer>> players_;
};

}  // namespace eng
