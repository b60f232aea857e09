#pragma once
// One per skeleton section: hangs in the reference rig under the section's parent joint and
// lends its scratch node, in whose frame the section's segments are posed.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class SectionTrackerController final : public eng::ComponentBase<SectionTrackerController> {
  public:
    eng::Ref<eng::Node> trackFromParent;
    eng::Ref<eng::Node> localParent;
    eng::Ref<eng::Node> util;
    bool isTorso = false;
    bool isHead = false;
};
