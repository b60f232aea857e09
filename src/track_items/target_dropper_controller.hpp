#pragma once
// A target on a post beside the track, or hanging from a gantry above it. The pickups that
// follow it in the layout wait high above their places until the runner hits the target;
// then the target is knocked down and they drop into place one after another.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/ease.hpp"

class DroppedItemContainerController;
class LevelController;
namespace eng {
class MeshRenderer;
}

class TargetDropperController final : public eng::ComponentBase<TargetDropperController> {
  public:
    // Center comes last: stored layouts depend on these numbers.
    enum class Side { Left = 0, Right = 1, Center = 2 };
    static constexpr int kRenderQueue = 1998;

    Side side = Side::Center;
    float rotationDuration = 1;
    eng::Ease rotationEase = eng::Ease::OutElastic;
    float droppedItemHeight = 4;
    float dropDuration = 1;
    eng::Ease dropEase = eng::Ease::InQuad;
    float dropDelay = 0.1f;  // seconds between one item's fall and the next
    eng::Ref<eng::Node> trigger, target, height;
    eng::Ref<eng::Node> rightSideContainer, leftSideContainer, centerContainer;
    eng::Ref<eng::Node> rightSideTargetMount, leftSideTargetMount, centerTargetMount;
    eng::Ref<eng::Node> rightSideRotator, leftSideRotator, centerRotator;
    eng::Ref<eng::Node> finalRotator, finalTargetMount;
    std::vector<eng::Ref<eng::MeshRenderer>> meshes;
    eng::Ref<eng::Node> droppedItemContainer;  // DroppedItemContainerController template
    std::vector<eng::Ref<DroppedItemContainerController>> itemsToDrop;
    eng::Ref<LevelController> level;
    bool isHit = false;

    // Shows the variant for `side`, raises its post to `height` and keeps held items
    // `dropHeight` above their places.
    void InitTargetDropper(LevelController* level, Side side, float height, float dropHeight);
    // Lifts a placed pickup above its place until the target is hit.
    void AddItemToDropList(eng::Node& item);
    // Knocks the target down and drops the held items, once; later hits do nothing.
    void OnTargetHit();
    void TargetRotationComplete() {}
};
