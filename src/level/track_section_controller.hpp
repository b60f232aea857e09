#pragma once
// A straight piece of track of fixed length. It knows the range of track distance it
// covers and answers where the track is at a distance inside that range.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class TrackSectionController final : public eng::ComponentBase<TrackSectionController> {
  public:
    eng::Ref<eng::Node> endPoint;  // the next piece starts at its pose
    eng::Ref<eng::Node> util;      // scratch pose handed out by distance queries
    float length = 5;
    float startDistance = 0;
    float endDistance = 0;

    void SetDistances(float start, float end);
    // Inside [startDistance, endDistance] `util` is moved to the pose at that distance;
    // outside it is returned as it was. Null only when the template lacks `util`.
    eng::Node* GetPositionFromGlobalDistance(float distance);
};

namespace track {

// Puts `scratch` on `piece`'s pose moved `offset` along the piece's forward axis.
// World units, so a piece stretched by its scale moves the scratch no further.
void placeAlong(eng::Node& scratch, const eng::Node& piece, float offset);

}  // namespace track
