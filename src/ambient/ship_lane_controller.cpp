/*
 * Projects the ship's offset from laneStart onto its flattened heading and, when that distance
 * leaves the range 0 to laneLength, shifts the ship by one whole length along the heading.
 */
#include "ambient/ship_lane_controller.hpp"

#include <glm/geometric.hpp>

#include "engine/core/node.hpp"

void ShipLaneController::onFrame() {
    if (laneLength <= 0) return;
    eng::Node& ship = node();
    // The heading flattened: the rock tilts the bow, not the lane.
    eng::Vec3 heading = ship.localRotation() * eng::math::kForward;
    heading.y = 0;
    heading = eng::math::normalizedOrZero(heading);
    if (heading == eng::Vec3(0)) return;
    const eng::Vec3 at = ship.localPosition();
    const float along = glm::dot(at - laneStart, heading);
    // At 403 along a lane of 400 the ship lands at 3, so overshoot and sideways offset are kept.
    if (along > laneLength)
        ship.setLocalPosition(at - heading * laneLength);
    else if (along < 0)
        ship.setLocalPosition(at + heading * laneLength);
}
