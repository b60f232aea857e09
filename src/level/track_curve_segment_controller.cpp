/*
 * Poses one stretched chord of a curve and finds points along it; InitCurveSegment and
 * SetDistances must both have run before a distance query gives a useful answer.
 */
#include "level/track_curve_segment_controller.hpp"

#include "level/level_controller.hpp"
#include "level/track_section_controller.hpp"

void TrackCurveSegmentController::InitCurveSegment(LevelController& owner,
                                                   const eng::Vec3& position,
                                                   const eng::Quat& rotation, float chordLength) {
    level = owner;
    length = chordLength;
    node().setPosition(position);
    node().setRotation(rotation);
    // Only z is scaled, so the width, the slab's thickness and the kerbs' cross-section stay as
    // built.
    node().setLocalScale(eng::Vec3(1, 1, chordLength));
}

void TrackCurveSegmentController::SetDistances(float start, float end) {
    startDistance = start;
    endDistance = end;
}

eng::Node* TrackCurveSegmentController::GetPositionFromGlobalDistance(float distance) {
    eng::Node* scratch = util.get();
    if (scratch && startDistance <= distance && distance <= endDistance)
        track::placeAlong(*scratch, node(), distance - startDistance);
    return scratch;
}
