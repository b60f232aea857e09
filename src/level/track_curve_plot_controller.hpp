#pragma once
// A vertical curve of the track: a circular arc in the track's vertical plane, laid as a
// chain of short straight chords. The arc is traced by turning two pivots about the
// track's sideways axis: `pivotPoint` swings `pivotEndPoint` along the arc and
// `lookPivot` keeps `lookTarget` one step ahead, so each chord runs from one arc point
// to the next.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "level/track_curve_segment_controller.hpp"

class LevelController;

class TrackCurvePlotController final : public eng::ComponentBase<TrackCurvePlotController> {
  public:
    enum class CurveType { Up = 0, Down = 1 };

    CurveType curveType = CurveType::Down;
    float radius = 8;
    float curveDegrees = 30;
    int segmentCount = 24;
    float segmentDegrees = 0;           // curveDegrees / segmentCount, set when plotting
    float segmentLength = 0;            // chord length, set when plotting
    eng::Ref<eng::Node> pivotPoint;     // arc centre; child of the root, no own rotation
    eng::Ref<eng::Node> pivotEndPoint;  // child of pivotPoint
    eng::Ref<eng::Node> lookPivot;
    eng::Ref<eng::Node> lookTarget;  // child of lookPivot
    eng::Ref<eng::Node> finalEndpoint;
    float startDistance = 0;
    float endDistance = 0;
    float totalLength = 0;
    eng::Ref<TrackCurveSegmentController> segmentPrefab;
    // [0] goes to the end of every Down curve, [1] to the end of every Up curve.
    std::vector<eng::Ref<eng::Node>> inclineTriggers;
    eng::Ref<LevelController> level;
    std::vector<eng::Ref<TrackCurveSegmentController>> segments;

    // Segments and the incline trigger become children of the level. A template missing
    // its pivots or segment leaves the curve empty (length 0) and logs why.
    void InitCurve(LevelController& owner, const eng::Vec3& startPosition,
                   const eng::Quat& startRotation, CurveType type, float startingDistance);
    // Null outside [startDistance, endDistance]; otherwise the first segment covering it.
    eng::Node* GetPositionFromDistance(float distance);
};
