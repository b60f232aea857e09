#pragma once
// A stretch of water sunk into the track. A character that wades in drops by the pool's
// depth and slows to its water speed; at the far edge it climbs out and speeds up again.
// Ripples follow the live player while it is in the water. The template is one unit long
// and stretched along z to the pool's length.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class LevelController;
class PlayerController;
namespace eng {
class MeshRenderer;
}

class PoolController final : public eng::ComponentBase<PoolController> {
  public:
    static constexpr int kRenderQueue = 1998;
    // Real seconds the ripples keep going after the live player has climbed out.
    static constexpr float kRippleFadeSeconds = 2;

    eng::Ref<eng::Node> nearEdge, centerScalable, centerEndPoint, farEdge, waterMeshTransform;
    std::vector<eng::Ref<eng::MeshRenderer>> poolInteriorMeshes;
    eng::Ref<eng::MeshRenderer> waterMesh;
    std::vector<eng::Ref<eng::Node>> depthMaskObjects;
    eng::Ref<eng::Node> waterRippleParticles;
    float frontAndBackPadding = 1;
    float waterMeshPadding = 1.5f;
    float poolDepth = 3;
    float poolLength = 10;
    bool playerInPool = false;
    eng::Ref<PlayerController> player;
    eng::Ref<LevelController> level;

    // Stretches the pool to `length` (track distance); `depth` is how far a character sinks.
    void InitPool(LevelController* level, float depth, float length);
    // Any character: it sinks and slows. The live player also starts the ripples.
    void OnPlayerEnteredPool(PlayerController& character);
    // Any character: it climbs out and later speeds up. For the live player the ripples stop.
    void OnPlayerExitingPool(PlayerController& character);

    // After the characters have moved, so the ripples are where the player is this frame.
    int frameOrder() const override { return 10; }
    void onFrame() override;

  private:
    // Counts entries, so a late ripple stop from an earlier visit leaves a new one alone.
    unsigned visits_ = 0;
};
