#pragma once
// A bar over an arena fighter's head that empties as the fighter is worn down: full at the
// size it had when the fight started, empty when no size is left. It shows only while the
// fighter stands in a fight, and turns to the camera.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class PlayerController;

class HealthBarController final : public eng::ComponentBase<HealthBarController> {
  public:
    eng::Ref<PlayerController> character;
    eng::Ref<eng::Node> bar;                       // shown while fighting
    eng::Ref<eng::Node> fill;                      // scaled along x from the bar's left end
    eng::Ref<eng::Node> memberFill, opponentFill;  // the fill's colour for each side
    float aboveHead = 0.45f;

    // After the characters, their skeletons and the camera have moved.
    int frameOrder() const override { return 150; }
    void onFrame() override;

  private:
    // Full is the size a fighter brought into the arena: a winner sent on to another
    // match carries its losses there.
    float sizeAtFirstFight_ = 0;
    bool sizeRecorded_ = false;
    bool shown_ = false;
};
