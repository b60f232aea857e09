#pragma once
// One item hung from a zip line's cable: an arm at an angle around the cable with a gem or
// a power-up at its end, kept upright. The arm may swing to and fro for ever.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/ease.hpp"

class ZipLineController;

class ZipLineItemController final : public eng::ComponentBase<ZipLineItemController> {
  public:
    enum class ItemType { Gem = 0, Taller = 1, Shorter = 2, Wider = 3, Thinner = 4, None = 5 };

    eng::Ref<eng::Node> rotator;   // turns about the cable (its forward axis)
    eng::Ref<eng::Node> extender;  // the arm; the item hangs at its end
    eng::Ref<eng::Node> upSideUp;  // the item's holder, kept upright
    bool enableMovement = false;
    float movementDuration = 3;
    eng::Ease movementEase = eng::Ease::InOutQuad;
    bool movementDirection = false;  // the next swing's direction
    float movementBoundary = 75;     // degrees either side of hanging straight down
    eng::Ref<eng::Node> item;        // the gem or power-up
    eng::Ref<ZipLineController> zipLine;

    // `rotation` is the arm's angle around the cable, `distance` its length. A `None` item
    // holds nothing and leaves the arm as the template has it.
    void InitItem(ZipLineController& owner, ItemType itemType, float distance, float rotation,
                  bool rotationDirection, float rotationPercentage, bool movement);

    void onFrame() override;

  private:
    // One leg of the swing; each leg starts the next.
    void swing(float toDegrees, float seconds);
};
