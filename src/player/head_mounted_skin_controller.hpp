#pragma once
// Marks a head skin object (a hat, a crown) worn on a character's head.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class HeadMountedSkinController final : public eng::ComponentBase<HeadMountedSkinController> {
  public:
    eng::Ref<eng::Node> animation;
    eng::Ref<eng::Node> skinObject;
};
