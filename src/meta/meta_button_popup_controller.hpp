#pragma once
// The tappable card of a video prompt, and the shared prompt template that a building
// without a prompt of its own takes a copy of.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {
class Node;
class TextLabel;
}  // namespace eng

class MetaBuildableItemController;
class MetaRvKioskController;

class MetaButtonPopupController final : public eng::ComponentBase<MetaButtonPopupController> {
  public:
    eng::Ref<MetaBuildableItemController> assignedBuilding;
    eng::Ref<MetaRvKioskController> assignedKiosk;

    // A tap that pressed and released on this card: its building's or its kiosk's claim.
    void OnButtonPressed();
};

class MetaRvPromptUiController final : public eng::ComponentBase<MetaRvPromptUiController> {
  public:
    eng::Ref<eng::Node> rvPromptUiContainer;
    eng::Ref<eng::Node> rvPromptScaler;
    eng::Ref<eng::TextLabel> rvPromptBuildText;
    float rvPromptScaleDuraction = 0.25f;
    float rvPromptScaleUpStartDelay = 1;
    eng::Ref<MetaButtonPopupController> button;
    eng::Vec3 localPosition{0, 3, 0};
    eng::Vec3 localPositionForKiosk{0, 2.5f, 0};
    eng::Vec3 scaleForKiosk{0.8f};

    // Hands the prompt's parts to the building, links the button to it and moves the
    // prompt under the building's footprint (under the building itself without one).
    void AssignToBuilding(MetaBuildableItemController& building);
    // The same for a kiosk: under its prompt position, placed and scaled for kiosks.
    void AssignToKiosk(MetaRvKioskController& kiosk);
};
