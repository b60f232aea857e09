#pragma once
// One tab of the shop screen; its press goes to the tab container.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace eng {
class Image;
class Label;
}  // namespace eng
class TabContainerController;

class TabController final : public eng::ComponentBase<TabController> {
  public:
    eng::Ref<eng::Image> buttonOutline, buttonFill;
    eng::Ref<eng::Label> text;
    int tabIndex = 0;
    eng::Ref<TabContainerController> tabContainer;
    bool isSelected = false;

    void InitTab(TabContainerController& container, bool selected, int index);
    void Select();
    void Unselect();
    void UpdateUI();
    void OnTabPressed();
};
