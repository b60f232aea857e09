#pragma once
// A slowly spinning ring of gems or size power-ups in the town. Whether it is there at all
// is drawn on each visit by its chance; a ring not drawn stays hidden and still. In the
// town a taller or wider power-up gives one size unit and a gem goes to the wallet.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "game/content/enum_names.hpp"

class MetaGameController;

class MetaPickupItemsRingController final
    : public eng::ComponentBase<MetaPickupItemsRingController> {
  public:
    enum class PickupType { Gem = 0, Taller = 1, Shorter = 2, Wider = 3, Thinner = 4 };

    float radius = 3;
    float height = 0.5f;  // of the items above the ring's origin
    int itemCount = 15;
    float spinSpeed = 50;  // degrees per second about the vertical
    PickupType pickupType = PickupType::Gem;
    float chanceOfInstantiation = 1;
    eng::Ref<eng::Node> placeholder;  // editor marker, hidden at the first frame
    eng::Ref<eng::Node> rotator;
    eng::Ref<eng::Node> endPoint;  // child of the rotator: where the next item goes
    eng::Ref<MetaGameController> meta;
    bool initialized = false;

    // Draws the visit's chance (unless it is certain) and fills the ring, or hides it.
    void InitPickupRing(MetaGameController* owner);
    // An item of that kind at `position` under the ring; null without its template.
    eng::Node* InstantiateItemAtPosition(PickupType type, const eng::Vec3& position);
    // Items not yet collected (0 for a ring hidden on this visit).
    int ItemsLeft() const;

    void onFrame() override;

  private:
    bool placeholderHidden_ = false;
};

content::EnumNames<MetaPickupItemsRingController::PickupType> enumNames(
    MetaPickupItemsRingController::PickupType);
