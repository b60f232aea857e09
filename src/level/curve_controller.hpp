#pragma once
// An arc path in a vertical plane, sampled into markers a short step apart and asked for a
// pose by distance along it. The zip line chains three of them: the jump up to the cable,
// the cable itself and the landing.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

// A sampled point of an arc path: its transform holds the pose, `distance` the path length
// from the first marker.
class CurvePositionController final : public eng::ComponentBase<CurvePositionController> {
  public:
    float distance = 0;
    bool hasFrameStep() const override { return false; }
};

class CurveController final : public eng::ComponentBase<CurveController> {
  public:
    eng::Vec3 baseOffset{0};  // given to `offset` once plotted
    float pivotDegrees = 0;   // pitch given to `pivot` once plotted (positive: down)
    float curveDegrees = 90;
    // Positive puts the centre above the start, so the path climbs; negative dips.
    float radius = 10;
    float pathPositionFrequency = 0.5f;
    bool renderElements = true;
    float totalLength = 0;
    eng::Ref<eng::Node> offset;
    eng::Ref<eng::Node> pivot;  // parent of the markers and rendered elements
    eng::Ref<eng::Node> centerPoint;
    eng::Ref<eng::Node> endPoint;           // the arc's far end once plotted
    std::vector<eng::Ref<eng::Node>> util;  // two scratch nodes; [0] answers queries
    eng::Ref<CurvePositionController> curvePositionPrefab;
    eng::Ref<eng::Node> renderElementPrefab;  // may be absent
    std::vector<eng::Ref<CurvePositionController>> curvePositions;

    // Plots the arc from `endPoint`'s pose: once per curve. A template missing its nodes
    // leaves the path empty (length 0) and logs why.
    void InitCurve();
    // The pose at that distance along the path; outside the path, scratch 0 as it was.
    eng::Node* GetPositionFromDistance(float distance);
    void InstantiateCurvePosition(const eng::Vec3& position, const eng::Quat& rotation,
                                  float markerDistance);
    void InstantiateRenderedElement(const eng::Node& from, const eng::Node& to);

    bool hasFrameStep() const override { return false; }
};
