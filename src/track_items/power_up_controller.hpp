#pragma once
// A power-up that changes the runner's size: taller, shorter, wider or thinner. It spins in
// place, may slide across the track, and the first touch plays its burst and takes it away;
// the player's contact handler then changes the size by its type.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/ease.hpp"
#include "track_items/side_slide.hpp"

class LevelController;
namespace eng {
class SphereCollider;
class MeshRenderer;
}  // namespace eng

class PowerUpController final : public eng::ComponentBase<PowerUpController> {
  public:
    enum class PowerUpType { Taller = 0, Shorter = 1, Wider = 2, Thinner = 3 };
    using MovementDirection = SideSlide::MovementDirection;

    static constexpr int kRenderQueue = 1998;
    // Half a second per quarter turn: twice a gem's spin.
    static constexpr float kSpinSecondsPerQuarterTurn = 0.5f;

    PowerUpType powerupType = PowerUpType::Taller;
    eng::Ref<eng::SphereCollider> collider;
    eng::Ref<eng::Node> rotator;
    std::vector<eng::Ref<eng::MeshRenderer>> meshes;
    float movementDuration = 2;
    eng::Ease movementEase = eng::Ease::InOutQuad;
    eng::Vec3 startPoint{0};
    eng::Vec3 endPoint{0};
    MovementDirection movementDirection = MovementDirection::NotSet;
    bool enableMovement = false;
    bool isHit = false;
    eng::Ref<LevelController> level;

    // Starts the spin. Without a level (the meta game's power-ups) a hit has no effects.
    void InitPowerUp(LevelController* level);
    // Takes the power-up once: later calls do nothing.
    void OnHit();
    // Only the x of the two points is used.
    void StartMovement(const eng::Vec3& startPoint, const eng::Vec3& endPoint,
                       MovementDirection direction, float delay);

  private:
    // Where the power-up is seen: the spinning part stands above the template's origin.
    eng::Vec3 seenAt() const;
};
