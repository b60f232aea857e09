#pragma once
// Carried by an environment's scenery template: whether the scenery sinks with a level whose
// curves lower the track, and a part to hide while the town is in use.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class EnvironmentMeshController final : public eng::ComponentBase<EnvironmentMeshController> {
  public:
    bool dropIfLevelContainsCurves = false;
    eng::Ref<eng::Node> hideIfMeta;
};
