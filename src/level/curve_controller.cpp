/*
 * Turns a start pose, a radius and an angle into a chain of markers under the pivot, each holding
 * a pose and its path length from the start. InitCurve must run first: it walks endPoint along the
 * arc and drops a marker at each step. GetPositionFromDistance then looks for the marker pair
 * around a distance and writes the pose into the shared scratch node util[0], so a caller must use
 * the answer before the next query.
 */
#include "level/curve_controller.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace {

// A long arc at a fine step is sampled more coarsely rather than with ever more markers.
constexpr int kMostMarkers = 2000;

}  // namespace

// endPoint is both input and result: its pose is the start on entry and the far end on return, so
// a second call would start from the plotted end.
void CurveController::InitCurve() {
    curveDegrees = std::fabs(curveDegrees);
    totalLength = 0;
    curvePositions.clear();
    eng::Node* end = endPoint.get();
    eng::Node* center = centerPoint.get();
    eng::Node* parent = pivot.get();
    // The negated comparisons also turn away NaN, which would otherwise reach the step calculation
    // below.
    if (!end || !center || !parent || !curvePositionPrefab || util.empty() || !util[0] ||
        !(pathPositionFrequency > 0) || !(std::fabs(radius) > 0)) {
        eng::logError("CurveController '" + node().name() +
                      "': template lacks its end point, centre, pivot, marker or step; path "
                      "left empty");
        return;
    }
    end->setParent(parent);
    // The centre sits `radius` above the start (below for a negative radius); the end point
    // swings around it in the vertical plane of the start's heading.
    const eng::Vec3 start = end->position();
    const eng::Quat startRotation = end->rotation();
    const eng::Vec3 centre = start + eng::math::kUp * radius;
    center->setPosition(centre);
    eng::Vec3 heading = startRotation * eng::math::kForward;
    // Flattened so that the arc stays in a vertical plane even when the start is pitched.
    heading.y = 0;
    heading =
        glm::length(heading) > eng::math::kEpsilon ? glm::normalize(heading) : eng::math::kForward;
    const eng::Vec3 sideways = glm::cross(eng::math::kUp, heading);
    // Each step covers one chord of `pathPositionFrequency`.
    const float stepDegrees = std::max(
        glm::degrees(2 *
                     std::asin(std::min(1.0f, pathPositionFrequency / (2 * std::fabs(radius))))),
        curveDegrees / kMostMarkers);
    // A climbing path turns its heading up, a dipping one down.
    const float sign = radius > 0 ? -1.0f : 1.0f;

    // The marker at distance 0 must come first: the loop measures each step from the last marker
    // placed.
    InstantiateCurvePosition(start, startRotation, 0);
    float swept = 0;
    for (int i = 0; i <= kMostMarkers && swept < curveDegrees; ++i) {
        // With the defaults a step is 2 * asin(0.5 / 20), about 2.87 degrees, so 90 degrees take
        // 32 steps, the last cut short to end exactly at 90.
        swept = std::min(curveDegrees, swept + stepDegrees);
        const eng::Quat turn = eng::math::angleAxis(sign * swept, sideways);
        end->setPosition(centre + turn * (start - centre));
        end->setRotation(turn * startRotation);
        const eng::Node& last = curvePositions.back()->node();
        totalLength += glm::distance(last.position(), end->position());
        InstantiateCurvePosition(end->position(), end->rotation(), totalLength);
        if (renderElements && renderElementPrefab)
            InstantiateRenderedElement(curvePositions[curvePositions.size() - 2]->node(),
                                       curvePositions.back()->node());
    }
    center->lookAt(end->position());

    if (eng::Node* o = offset.get()) o->setLocalPosition(baseOffset);
    // Pitched last: markers, visuals and endPoint hang under the pivot, so the finished arc turns
    // as one piece.
    parent->rotate(eng::math::kRight, pivotDegrees);
}

eng::Node* CurveController::GetPositionFromDistance(float distance) {
    eng::Node* result = util.empty() ? nullptr : util[0].get();
    if (!result) return nullptr;
    for (size_t i = 0; i + 1 < curvePositions.size(); ++i) {
        const CurvePositionController* from = curvePositions[i].get();
        const CurvePositionController* to = curvePositions[i + 1].get();
        if (!from || !to || distance < from->distance || distance > to->distance) continue;
        // A later pair that also holds the distance answers instead: a distance exactly on
        // a marker takes that marker's pose.
        const CurvePositionController& at = distance == to->distance ? *to : *from;
        result->setPosition(at.node().position());
        result->setRotation(at.node().rotation());
        // With markers at 0.5 and 1.0, a distance of 0.7 takes the pose at 0.5 and moves it on by
        // 0.2.
        if (&at == from && distance != from->distance)
            result->translate(eng::math::kForward * (distance - from->distance));
    }
    return result;
}

void CurveController::InstantiateCurvePosition(const eng::Vec3& position, const eng::Quat& rotation,
                                               float markerDistance) {
    eng::Node& marker =
        world().instantiate(curvePositionPrefab->node(), position, rotation, pivot.get());
    auto* controller = marker.get<CurvePositionController>();
    controller->distance = markerDistance;
    curvePositions.emplace_back(controller);
}

void CurveController::InstantiateRenderedElement(const eng::Node& from, const eng::Node& to) {
    eng::Node& element =
        world().instantiate(*renderElementPrefab, from.position(), from.rotation(), pivot.get());
    element.lookAt(to.position());
    // The z scale becomes the gap between the two markers, so a template one unit long in z just
    // fills it.
    const eng::Vec3 scale = element.localScale();
    element.setLocalScale(
        eng::Vec3(scale.x, scale.y, glm::distance(from.position(), to.position())));
}
