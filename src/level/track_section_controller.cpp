/*
 * Finds the pose at a track distance inside a straight piece by moving a scratch node from the
 * piece's origin along its forward axis.
 */
#include "level/track_section_controller.hpp"

namespace track {

void placeAlong(eng::Node& scratch, const eng::Node& piece, float offset) {
    scratch.setPosition(piece.position() + piece.forward() * offset);
    scratch.setRotation(piece.rotation());
}

}  // namespace track

void TrackSectionController::SetDistances(float start, float end) {
    startDistance = start;
    endDistance = end;
}

eng::Node* TrackSectionController::GetPositionFromGlobalDistance(float distance) {
    eng::Node* scratch = util.get();
    // Both ends count as inside: with a range of 10 to 15, distance 12 gives offset 2.
    if (scratch && startDistance <= distance && distance <= endDistance)
        track::placeAlong(*scratch, node(), distance - startDistance);
    return scratch;
}
