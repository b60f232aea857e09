#pragma once
// One block of the end staircase. On a Default staircase it shows its multiplier ("X1.4"),
// carries a barricade and a column of gems, flashes white when the runner touches it and
// records its value as the multiplier earned; on a Pinata staircase it is a plain block.
// Every touch costs the runner one step of size (the player's side of the contact).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class EndSequenceController;
class RoadBarrierController;
namespace eng {
class Material;
class MeshRenderer;
class TextLabel;
}  // namespace eng

class FinalMultiStepController final : public eng::ComponentBase<FinalMultiStepController> {
  public:
    eng::Ref<eng::Node> endPoint;  // where the next step starts
    eng::Ref<eng::Node> barricadePosition;
    eng::Ref<eng::MeshRenderer> pathCube;
    std::vector<eng::Ref<eng::MeshRenderer>> colorBars;
    std::vector<eng::Ref<eng::TextLabel>> texts;
    float value = 0;
    int gemCount = 5;
    float gemBasePosition = 2;
    eng::Ref<RoadBarrierController> barricade;
    eng::Color defaultColor;
    eng::Ref<EndSequenceController> endSequence;

    void InitStep(EndSequenceController& owner, const eng::Vec3& position,
                  std::shared_ptr<eng::Material> pathMaterial, eng::Color color, float stepValue);
    void TriggerHit();

    // "X" and the value with one decimal: 1.2 shows "X1.2".
    static std::string Label(float value);
};
