#pragma once
// A low block standing in a lane. The runner takes a hit running into it and knocks it out
// of the way: it flies off, tumbling, and is gone a few seconds later. The end sequence's
// staircase uses the same block.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class LevelController;
class PlayerController;
namespace eng {
class BoxCollider;
class MeshRenderer;
class RigidBody;
}  // namespace eng

class RoadBarrierController final : public eng::ComponentBase<RoadBarrierController> {
  public:
    static constexpr int kRenderQueue = 1998;
    // Real seconds a thrown barrier flies before it is hidden.
    static constexpr float kThrownLifetime = 4;
    // Degrees the throw rises above the level, away from the runner.
    static constexpr float kThrowRise = 45;
    // End-sequence throws fly this much faster than the normal range.
    static constexpr float kEndSequenceSpeedFactor = 2;

    eng::Ref<eng::BoxCollider> collider;
    eng::Ref<eng::Node> util;  // scratch node aimed for the throw
    float minThrowVelocity = 8;
    float maxThrowVelocity = 15;
    float leftRoadXPosition = -1.5f;
    float centerRoadXPosition = 0;
    float rightRoadXPosition = 1.5f;
    std::vector<eng::Ref<eng::MeshRenderer>> meshes;
    eng::Ref<eng::RigidBody> rb;  // switched on at the throw
    eng::Ref<LevelController> level;
    bool isEndSequenceMode = false;
    bool hasBeenThrown = false;

    void InitBarrier(LevelController* level, const eng::Vec3& position, bool endSequenceMode);
    // Knocks the barrier away from the player, once; later calls do nothing.
    void Throw(PlayerController& player);

  private:
    // Where a normal throw goes: away from the player and up.
    eng::Vec3 awayFrom(const eng::Vec3& playerPosition);
    // Where an end-sequence throw goes: one of the manager's throw directions.
    eng::Vec3 endSequenceDirection(const eng::Vec3& playerPosition);
};
