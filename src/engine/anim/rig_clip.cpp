#include "engine/anim/rig_clip.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace eng {

namespace {

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool usableRotation(const Quat& q) {
    bool components =
        std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
    // A quaternion near zero length has no direction to normalise; one that is merely not of unit
    // length passes.
    return components && glm::dot(q, q) > math::kEpsilon;
}

JointPose poseAt(const JointKey& k) {
    return {k.rotation, k.position};
}

// Blends the pair ending at key `next` (keys.size(): the last key into the first), setting
// the pair's slerp up only when the cursor stood elsewhere.
JointPose blend(const JointTrack& track, size_t next, float t, TrackCursor& cursor) {
    const JointKey& a = track.keys[next - 1];
    const JointKey& b = next < track.keys.size() ? track.keys[next] : track.keys.front();
    if (cursor.track != &track || cursor.next != next)
        cursor = {&track, next, math::slerpArc(a.rotation, b.rotation)};
    return {math::slerp(cursor.arc, t), math::lerp(a.position, b.position, t)};
}

// The first key after `clipTime` (which lies within the keys), where the cursor's pair or
// the one after it will nearly always do.
size_t nextKey(const std::vector<JointKey>& keys, float clipTime, const TrackCursor& cursor,
               const JointTrack& track) {
    auto holds = [&](size_t next) {
        return next > 0 && next < keys.size() && keys[next - 1].time <= clipTime &&
               clipTime < keys[next].time;
    };
    if (cursor.track == &track) {
        if (holds(cursor.next)) return cursor.next;
        if (holds(cursor.next + 1)) return cursor.next + 1;
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), clipTime,
                                 [](float t, const JointKey& k) { return t < k.time; });
    return static_cast<size_t>(next - keys.begin());
}

}  // namespace

std::string RigClip::problem() const {
    std::ostringstream out;
    out << "animation clip \"" << name << "\": ";
    if (!std::isfinite(length) || length < 0) {
        out << "\"length\" must be a finite number of seconds >= 0 (got " << length << ")";
        return out.str();
    }
    for (size_t t = 0; t < tracks.size(); ++t) {
        const JointTrack& track = tracks[t];
        auto fail = [&](size_t k, auto&&... what) {
            out << "track " << t << " (\"" << track.joint << "\"): key " << k << ": ";
            (out << ... << what);
            return out.str();
        };
        if (track.keys.empty()) {
            out << "track " << t << " (\"" << track.joint << "\"): \"keys\" is empty";
            return out.str();
        }
        for (size_t k = 0; k < track.keys.size(); ++k) {
            const JointKey& key = track.keys[k];
            if (!std::isfinite(key.time) || key.time < 0 || key.time > length)
                return fail(k, "\"time\" ", key.time, " lies outside the clip (0 to ", length, ")");
            // Equal times are allowed and make a jump: of two keys at 0.5, the pose blends towards
            // the first and continues from the second.
            if (k > 0 && key.time < track.keys[k - 1].time)
                return fail(k, "\"time\" ", key.time, " comes before the previous key's");
            if (!usableRotation(key.rotation)) return fail(k, "\"rotation\" is not a rotation");
            if (track.hasPosition && !finite(key.position))
                return fail(k, "\"position\" is not finite");
        }
    }
    return {};
}

float RigClip::localTime(float seconds) const {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    // With length 0.6, 1.5 s gives 0.3. A looping clip of length 0 skips this line, as fmod by
    // zero is NaN, and gets 0 from the line below.
    if (loop && length > 0) return std::fmod(seconds, length);
    return std::min(seconds, length);
}

JointPose RigClip::sample(const JointTrack& track, float clipTime) const {
    TrackCursor cursor;
    return sample(track, clipTime, cursor);
}

JointPose RigClip::sample(const JointTrack& track, float clipTime, TrackCursor& cursor) const {
    const std::vector<JointKey>& keys = track.keys;
    if (keys.empty()) return {};
    // A clock that is not a number stands at the start rather than outside every key.
    if (std::isnan(clipTime)) clipTime = 0;
    const JointKey& first = keys.front();
    const JointKey& last = keys.back();
    if (clipTime < first.time || clipTime >= last.time) {
        // Outside the keys: a loop blends from its last key into its first, which comes
        // round again one length later; a one-shot holds its end keys.
        float span = length - last.time + first.time;
        if (!loop || span <= 0) return poseAt(clipTime < first.time ? first : last);
        float since = clipTime >= last.time ? clipTime - last.time : clipTime + length - last.time;
        return blend(track, keys.size(), since / span, cursor);
    }
    size_t next = nextKey(keys, clipTime, cursor, track);
    const JointKey& a = keys[next - 1];
    const JointKey& b = keys[next];
    return blend(track, next, (clipTime - a.time) / (b.time - a.time), cursor);
}

}  // namespace eng
