/*
 * Plots a curve as a chain of equal straight chords and maps track distances back onto it.
 * Plotting poses the root, sweeps two pivots one step apart around the arc centre, and places a
 * segment instance at each step with its own slice of distance. Lookups then search those slices,
 * so they find nothing until a curve has been plotted.
 */
#include "level/track_curve_plot_controller.hpp"

#include <glm/geometric.hpp>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "level/level_controller.hpp"

void TrackCurvePlotController::InitCurve(LevelController& owner, const eng::Vec3& startPosition,
                                         const eng::Quat& startRotation, CurveType type,
                                         float startingDistance) {
    level = owner;
    curveType = type;
    eng::Node& root = node();
    root.setPosition(startPosition);
    root.setRotation(startRotation);
    startDistance = startingDistance;
    // Equal start and end distances with no segments are what an early return below leaves behind:
    // a curve of length 0.
    endDistance = startingDistance;
    totalLength = 0;
    segments.clear();
    finalEndpoint.reset();

    eng::Node* pivot = pivotPoint.get();
    eng::Node* pivotEnd = pivotEndPoint.get();
    eng::Node* look = lookPivot.get();
    eng::Node* target = lookTarget.get();
    if (!pivot || !pivotEnd || !look || !target || !segmentPrefab || segmentCount < 1) {
        eng::logError("TrackCurvePlotController '" + root.name() +
                      "': template lacks its pivots, segment or segment count; curve left empty");
        return;
    }

    segmentDegrees = curveDegrees / static_cast<float>(segmentCount);
    // Turning about the sideways axis by +angle pitches forward towards down.
    const float step = type == CurveType::Up ? -segmentDegrees : segmentDegrees;
    const eng::Vec3 sideways(1, 0, 0);
    // The centre sits above the start for Up and below it for Down, so the arc leaves the root
    // along its forward axis.
    pivot->setLocalPosition(eng::Vec3(0, type == CurveType::Up ? radius : -radius, 0));
    pivot->setLocalRotation(eng::math::identity());
    pivotEnd->setPosition(root.position());
    look->setPosition(pivot->position());
    look->setRotation(pivot->rotation());
    // Both end nodes must sit on the root before look turns; the single step after this puts the
    // target one chord ahead. With radius 8 and 30 degrees over 24 segments, a step is 1.25
    // degrees and a chord about 0.175.
    target->setPosition(root.position());
    look->rotate(sideways, step);
    segmentLength = glm::distance(pivotEnd->position(), target->position());

    eng::Node& levelNode = owner.node();
    for (int i = 0; i < segmentCount; ++i) {
        eng::Node& segmentNode = world().instantiate(segmentPrefab->node(), &levelNode);
        auto* segment = segmentNode.get<TrackCurveSegmentController>();
        segment->InitCurveSegment(owner, pivotEnd->position(), pivotEnd->rotation(), segmentLength);
        segmentNode.lookAt(target->position(), eng::math::kUp);
        finalEndpoint = segment->endPoint;
        const float segmentStart = startDistance + totalLength;
        segment->SetDistances(segmentStart, segmentStart + segmentLength);
        totalLength += segmentLength;
        segments.emplace_back(segment);
        // Turning both pivots equally keeps that one-chord lead, so the measured length holds for
        // every segment.
        pivot->rotate(sideways, step);
        look->rotate(sideways, step);
    }
    endDistance = startDistance + totalLength;

    // These indices run opposite to the CurveType values, so the enum cannot be cast to an index.
    const size_t triggerIndex = type == CurveType::Down ? 0 : 1;
    eng::Node* endNode = finalEndpoint.get();
    if (triggerIndex < inclineTriggers.size() && inclineTriggers[triggerIndex] && endNode) {
        eng::Node& trigger = world().instantiate(*inclineTriggers[triggerIndex], &levelNode);
        trigger.setPosition(endNode->position());
    }
}

eng::Node* TrackCurvePlotController::GetPositionFromDistance(float distance) {
    if (distance < startDistance || distance > endDistance) return nullptr;
    for (const eng::Ref<TrackCurveSegmentController>& ref : segments) {
        TrackCurveSegmentController* segment = ref.get();
        // Both ends are inclusive, so a distance on a joint goes to the earlier segment.
        if (segment && segment->startDistance <= distance && distance <= segment->endDistance)
            return segment->GetPositionFromGlobalDistance(distance);
    }
    // Reached within range when the curve is empty and distance equals startDistance.
    return nullptr;
}
