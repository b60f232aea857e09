#pragma once
// A vertical stack of gems. The stack only places its gems and carries them while it
// slides; each gem is collected on its own.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/ease.hpp"
#include "track_items/side_slide.hpp"

class LevelController;

class GemStackController final : public eng::ComponentBase<GemStackController> {
  public:
    using MovementDirection = SideSlide::MovementDirection;

    float movementDuration = 2;
    eng::Ease movementEase = eng::Ease::InOutQuad;
    eng::Vec3 startPoint{0};
    eng::Vec3 endPoint{0};
    MovementDirection movementDirection = MovementDirection::NotSet;
    bool enableMovement = false;
    eng::Ref<LevelController> level;
    // The gem template the stack is built of (wired by the pickup templates).
    eng::Ref<eng::Node> gemPrefab;

    // Moves to `position` and stacks `gemCount` gems as children at local heights
    // startHeight, startHeight + stepHeight, ...
    void InitGemStack(LevelController* level, const eng::Vec3& position, int gemCount,
                      float startHeight, float stepHeight);
    // Only the x of the two points is used.
    void StartMovement(const eng::Vec3& startPoint, const eng::Vec3& endPoint,
                       MovementDirection direction, float delay);
};
