#pragma once
// Where a block template wants a kiosk. The kiosk template comes from the meta game (block
// templates cannot hold copies of other templates), so the block places it here when it
// is set up and gives it the slot's offer.
#include "engine/core/component.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"

class MetaKioskSlot final : public eng::ComponentBase<MetaKioskSlot> {
  public:
    MetaRvKioskController::KioskRvType rvType = MetaRvKioskController::KioskRvType::SizeUp100;
};
