#pragma once
// A turntable on the track that carries gates, gems, bombs or road barriers. The level puts
// them on its slots (children of the turning part), so they turn with it.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class RotatingPlatformController final : public eng::ComponentBase<RotatingPlatformController> {
  public:
    float rotationSpeed = 50;  // degrees per second
    eng::Ref<eng::Node> rotator;
    // Slots whose world poses the level copies onto what it places.
    std::vector<eng::Ref<eng::Node>> multiplierPositions, gemPositions, bombPositions1,
        bombPositions2, barrierPositions1, barrierPositions2;

    void onFrame() override;
};
