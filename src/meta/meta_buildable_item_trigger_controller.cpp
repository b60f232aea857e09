/*
 * Turns a trigger volume into the building it belongs to.
 */
#include "meta/meta_buildable_item_trigger_controller.hpp"

#include "meta/meta_buildable_item_controller.hpp"

MetaBuildableItemController* MetaBuildableItemTriggerController::Building() const {
    return parent.get();
}
