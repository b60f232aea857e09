#pragma once
// An animation clip: keyframed local rotations (and optionally positions) of the joints
// of a rig, named by their path below the node that plays the clip. Clips are shared,
// read-only data; many players may play one clip at once.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

struct JointKey {
    float time = 0;  // seconds from the start of the clip
    Quat rotation{1, 0, 0, 0};
    Vec3 position{0};  // read only when the track has positions
};

struct JointPose {
    Quat rotation{1, 0, 0, 0};
    Vec3 position{0};
};

struct JointTrack {
    // Names separated by '/', below the playing node; empty means the node itself.
    std::string joint;
    bool hasPosition = false;
    std::vector<JointKey> keys;  // in time order
};

// Where the sampling of one track last stood: the key pair it blended between and that
// pair's slerp set-up. A clock moving on between the same two keys then neither searches the
// keys nor sets the blend up again. One per track, kept by whoever samples; a cursor left
// behind by the clock (or by another track) is simply found again.
struct TrackCursor {
    const JointTrack* track = nullptr;
    size_t next = 0;  // the later key of the pair; keys.size() for the loop's wrap
    math::SlerpArc arc;
};

struct RigClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<JointTrack> tracks;

    // What is wrong with the clip (naming the track and key), or empty when it can be played:
    // a finite length >= 0, at least one key per track, key times within [0, length] and in
    // order.
    std::string problem() const;

    // Where the clip's clock stands `seconds` after it started: wrapped into [0, length)
    // when looping, held at the end otherwise.
    float localTime(float seconds) const;
    // The pose of one track at a clip time (see localTime). Rotations between keys are
    // slerped; a looping clip blends its last key back into its first across the wrap.
    JointPose sample(const JointTrack& track, float clipTime) const;
    // The same pose, to the bit, for a caller sampling the track again and again.
    JointPose sample(const JointTrack& track, float clipTime, TrackCursor& cursor) const;
};

}  // namespace eng
