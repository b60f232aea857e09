/*
 * Colours one shop tab from its container's palette: a change of selection sets the flag and then
 * repaints, while a press goes up to the container, which answers by calling Select or Unselect on
 * its tabs.
 */
#include "shop/tab_controller.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "shop/tab_container_controller.hpp"

void TabController::InitTab(TabContainerController& container, bool selected, int index) {
    tabContainer = eng::Ref<TabContainerController>(container);
    isSelected = selected;
    tabIndex = index;
    UpdateUI();
}

void TabController::Select() {
    isSelected = true;
    UpdateUI();
}

void TabController::Unselect() {
    isSelected = false;
    UpdateUI();
}

void TabController::UpdateUI() {
    const TabContainerController* c = tabContainer.get();
    // Without a container there is no palette to read, so the colours stay as they are.
    if (!c) return;
    if (eng::Image* i = buttonOutline.get())
        i->color = isSelected ? c->selectedOutlineColor : c->unselectedOutlineColor;
    if (eng::Image* i = buttonFill.get())
        i->color = isSelected ? c->selectedFillColor : c->unselectedFillColor;
    if (eng::Label* l = text.get())
        l->color = isSelected ? c->selectedTextColor : c->unselectedTextColor;
}

void TabController::OnTabPressed() {
    if (TabContainerController* c = tabContainer.get()) c->OnTabPressedByUser(*this);
}
