#pragma once
// A spinning bomb on the track, perhaps sliding from side to side. The runner that touches
// it without a shield takes the blast and the bomb explodes; with a shield it only fizzles
// and the bomb stays armed.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/ease.hpp"
#include "track_items/side_slide.hpp"

class LevelController;
class PlayerController;
namespace eng {
class SphereCollider;
}

class BombController final : public eng::ComponentBase<BombController> {
  public:
    using MovementDirection = SideSlide::MovementDirection;

    eng::Ref<eng::SphereCollider> trigger;
    eng::Ref<eng::Node> explosionParticles;
    eng::Ref<eng::Node> meshContainerBase;  // hidden on explosion
    eng::Ref<eng::Node> mesh;               // spins
    float rotationSpeed = 100;              // degrees per real second
    float movementDuration = 2;
    eng::Ease movementEase = eng::Ease::InOutQuad;
    eng::Vec3 startPoint{0};
    eng::Vec3 endPoint{0};
    MovementDirection movementDirection = MovementDirection::NotSet;
    bool enableMovement = false;
    eng::Ref<LevelController> level;
    bool hasBeenTriggered = false;

    void InitBomb(LevelController* level);
    // Only the x of the two points is used.
    void StartMovement(const eng::Vec3& startPoint, const eng::Vec3& endPoint,
                       MovementDirection direction);
    // Explodes on the player, once; later calls do nothing.
    void OnHitByPlayer(PlayerController& player);

    void onFrame() override;
};
