#pragma once
// Sits on a building's trigger volume so the runner's contact handler can tell which
// building it walked onto.
#include "engine/core/component.hpp"

class MetaBuildableItemController;

class MetaBuildableItemTriggerController final
    : public eng::ComponentBase<MetaBuildableItemTriggerController> {
  public:
    eng::Ref<MetaBuildableItemController> parent;

    // The building, or null when the trigger lost it (a bad template).
    MetaBuildableItemController* Building() const;
};
