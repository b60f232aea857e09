#pragma once
// The head left behind when a character runs out of width: a ball that takes the dead
// player's head pose and bounces away in the direction it was running, wearing the head skin
// it had on.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/rigid_body.hpp"
#include "player/segment_skin.hpp"

class GameManager;

class DroppedHeadController final : public eng::ComponentBase<DroppedHeadController> {
  public:
    eng::Ref<eng::MeshRenderer> headMesh;
    eng::Ref<eng::RigidBody> rb;
    eng::Ref<GameManager> gameManager;
    eng::Ref<eng::Node> headSkin;

    void onCreate() override;
    // Shows the head at `playerHead`'s place and throws it; `newHeadSkin` (may be null)
    // rides on it from now on.
    void DropHead(const eng::Node& playerHead, eng::Node* newHeadSkin);
    void DisableHead();
    void Reset();
    // The ball takes the body skin's material and colours, like the figure's segments.
    void ApplySkin(const SegmentSkin& skin);

  private:
    void findManager();
    // The ball's look before its first skin.
    std::shared_ptr<eng::Material> ownMaterial_;
    bool ownMaterialKept_ = false;
};
