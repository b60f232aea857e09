#pragma once
// Settings for a whole UI subtree: its alpha multiplies down the tree, and it can let
// touches through or make its buttons inert. Disabled groups have no effect.
#include "engine/core/component.hpp"

namespace eng {

class Node;

class CanvasGroup final : public ComponentBase<CanvasGroup> {
  public:
    float alpha = 1;
    bool blocksTouches = true;  // false: elements below receive no touches
    bool interactable = true;   // false: buttons below do not act
};

// The product of the alphas of the enabled groups on the node and its ancestors.
float groupAlpha(const Node& node);
// Whether touches may reach elements of this node.
bool touchesReach(const Node& node);
// Whether the groups above allow buttons of this node to act.
bool groupsInteractable(const Node& node);

}  // namespace eng
