#pragma once
// One chord of a vertical curve: a unit-length piece stretched along its forward axis
// to the chord's length.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class LevelController;

class TrackCurveSegmentController final : public eng::ComponentBase<TrackCurveSegmentController> {
  public:
    eng::Ref<eng::Node> endPoint;  // at local (0, 0, 1): the far end once stretched
    eng::Ref<eng::Node> util;
    float length = 0;
    float startDistance = 0;
    float endDistance = 0;
    eng::Ref<LevelController> level;

    void InitCurveSegment(LevelController& owner, const eng::Vec3& position,
                          const eng::Quat& rotation, float chordLength);
    void SetDistances(float start, float end);
    // As a straight section: the pose at that distance, or `util` unmoved outside the range.
    eng::Node* GetPositionFromGlobalDistance(float distance);
};
