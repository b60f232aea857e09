/*
 * Links the tappable video prompt to the building or kiosk that offers it. The two assign methods
 * write the prompt's nodes and timings into the target and leave a reference back on the card, so
 * a later tap reaches that target's own OnButtonPressed. Assigning has to come before the tap: a
 * card with neither reference set ignores it.
 */
#include "meta/meta_button_popup_controller.hpp"

#include "engine/core/node.hpp"
#include "engine/gfx/text_label.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"

void MetaButtonPopupController::OnButtonPressed() {
    if (MetaBuildableItemController* building = assignedBuilding.get()) building->OnButtonPressed();
    if (MetaRvKioskController* kiosk = assignedKiosk.get()) kiosk->OnButtonPressed();
}

void MetaRvPromptUiController::AssignToBuilding(MetaBuildableItemController& building) {
    building.rvPromptUiContainer = rvPromptUiContainer;
    building.rvPromptScaler = rvPromptScaler;
    building.rvPromptBuildText = rvPromptBuildText;
    building.rvPromptScaleDuraction = rvPromptScaleDuraction;
    building.rvPromptScaleUpStartDelay = rvPromptScaleUpStartDelay;
    // The button is optional: without one the prompt is still handed over and moved, but no tap is
    // linked to it.
    if (MetaButtonPopupController* b = button.get())
        b->assignedBuilding = eng::Ref<MetaBuildableItemController>(building);
    eng::Node* under = building.footprintContainer.get();
    node().setParent(under ? under : &building.node(), false);
    node().setLocalPosition(localPosition);
}

void MetaRvPromptUiController::AssignToKiosk(MetaRvKioskController& kiosk) {
    kiosk.rvPromptUiContainer = rvPromptUiContainer;
    kiosk.rvPromptScaler = rvPromptScaler;
    kiosk.rvPromptBuildText = rvPromptBuildText;
    kiosk.rvPromptScaleDuraction = rvPromptScaleDuraction;
    kiosk.rvPromptScaleUpStartDelay = rvPromptScaleUpStartDelay;
    if (MetaButtonPopupController* b = button.get())
        b->assignedKiosk = eng::Ref<MetaRvKioskController>(kiosk);
    eng::Node* under = kiosk.popupUIPosition.get();
    node().setParent(under ? under : &kiosk.node(), false);
    node().setLocalPosition(localPositionForKiosk);
    // AssignToBuilding has no such step and sets no scale on the prompt.
    node().setLocalScale(scaleForKiosk);
}
