#pragma once
// The zip line. Only what a layout names is declared so far; the component's behaviour
// joins this class later.
#include "level/zip_line_item_controller.hpp"

class ZipLineController {
  public:
    enum class ZipLineState { JumpingToZipLine = 0, OnZipLine = 1, JumpingOffZipLine = 2 };

    // How many items of one kind hang along the line.
    struct ItemTypeCount {
        ZipLineItemController::ItemType itemType = ZipLineItemController::ItemType::Gem;
        int count = 0;
        bool operator==(const ItemTypeCount&) const = default;
    };
};
