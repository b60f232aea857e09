#pragma once
// A booster on the track: a shield that lets the runner break bars and ignore bombs, or a
// slow-motion "time" booster. Once collected it floats above the runner's head for its
// duration in level time (which the time booster itself slows), then shrinks away. What it
// does to the runner is the player's business (OnPlayerPickedUpBooster, OnBoosterComplete).
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/ease.hpp"
#include "track_items/side_slide.hpp"

class LevelController;
class PlayerController;
namespace eng {
class SphereCollider;
}

class BoosterController final : public eng::ComponentBase<BoosterController> {
  public:
    enum class BoosterType { Shield = 0, Time = 1 };
    using MovementDirection = SideSlide::MovementDirection;

    static constexpr float kFlyToHeadSeconds = 0.25f;
    static constexpr float kShrinkSeconds = 0.5f;

    BoosterType boosterType = BoosterType::Shield;
    float boosterDuration = 4;
    eng::Ref<eng::SphereCollider> trigger;
    eng::Ref<eng::Node> meshContainerBase;
    eng::Ref<eng::Node> mesh;
    float rotationSpeed = 100;  // degrees per real second
    float hitScaleDown = 0.75f;
    float movementDuration = 2;
    eng::Ease movementEase = eng::Ease::InOutQuad;
    eng::Vec3 startPoint{0};
    eng::Vec3 endPoint{0};
    MovementDirection movementDirection = MovementDirection::NotSet;
    bool enableMovement = false;
    eng::Ref<PlayerController> attachedToPlayer;
    eng::Ref<eng::Node> playerHeadTransform;
    float floatDistance = 0.5f;
    eng::Ref<LevelController> level;
    bool hasBeenTriggered = false;
    float boosterEndTime = 0;
    // Set when the shrink starts, so the player hears of the end once.
    bool isBeingRemoved = false;

    void InitBooster(LevelController* level);
    // Collects the booster for `player`; later calls do nothing.
    void OnHitByPlayer(PlayerController& player);
    // Only the x of the two points is used.
    void StartMovement(const eng::Vec3& startPoint, const eng::Vec3& endPoint,
                       MovementDirection direction);
    // Ends the effect on the carrying player, shrinks the mesh away and destroys the
    // booster. Runs once; later calls do nothing.
    void RemoveBooster();

    // After the characters and their skeletons, so it floats where the head is this frame.
    int frameOrder() const override { return 10; }
    void onFrame() override;

  private:
    void followHead();
    float levelTime() const;
};
