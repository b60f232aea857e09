#pragma once
// One flying resource: a gem, or a ball of the thrower's own colour, that arcs from the
// runner's head onto a building. The arm is a pivot standing on the ground between the
// two; it starts pointing back at the head and swings over to the building's side, and
// the resource rides its end. The building is paid when the resource lands.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class MetaBuildableItemController;
class MetaGameController;
class PlayerController;

class MetaResourceThrowController final : public eng::ComponentBase<MetaResourceThrowController> {
  public:
    // How far down from the arm's pivot the ground is looked for.
    static constexpr float kGroundSearchDistance = 15;

    eng::Ref<PlayerController> player;
    eng::Ref<MetaBuildableItemController> targetBuilding;
    float throwDuration = 1;
    int count = 0;
    eng::Ref<eng::Node> pivot;
    eng::Ref<eng::Node> endPoint;
    eng::Ref<eng::Node> resourceParent;
    eng::Ref<eng::Node> gem;
    eng::Ref<eng::Node> ball;
    eng::Ref<eng::Node> playerHead;
    eng::Ref<eng::Node> target;
    eng::Ref<MetaGameController> meta;
    bool throwInProgress = false;

    void InitThrow(MetaGameController* owner);
    void DoThrow(PlayerController& character, MetaBuildableItemController& building, int units);
    void ThrowComplete();
    void onFrame() override;
};
