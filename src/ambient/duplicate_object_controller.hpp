#pragma once
// A showcase tool: every tap drops one more copy of an object where that object stood
// when the tool was first enabled. One copy per press, however long the finger stays.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/node.hpp"

class DuplicateObjectController final : public eng::ComponentBase<DuplicateObjectController> {
  public:
    eng::Ref<eng::Node> objToDup;
    eng::Vec3 startPos{0};  // objToDup's world position when first enabled

    void onFirstEnable() override;
    void onFrame() override;
};
