#include <cmath>
#include <cstring>
#include <limits>

#include "engine/anim/anim_fixture.hpp"

using namespace eng;

namespace {

// Yaw keys at the given times; the clip is `length` long.
RigClip yawClip(float length, bool loop, std::vector<std::pair<float, float>> keys) {
    RigClip clip;
    clip.name = "Test";
    clip.length = length;
    clip.loop = loop;
    JointTrack track;
    track.joint = "hips";
    for (auto [time, yaw] : keys)
        track.keys.push_back({time, math::euler(0, yaw, 0), {}});
    clip.tracks.push_back(track);
    return clip;
}

float yawAt(const RigClip& clip, float seconds) {
    return math::eulerAngles(clip.sample(clip.tracks[0], clip.localTime(seconds)).rotation).y;
}

}  // namespace

TEST(RigClip, SamplesBetweenKeysAndAtTheEnds) {
    struct Case {
        bool loop;
        float seconds, yaw;
    };
    // Keys at 0.2 (yaw 20) and 0.6 (yaw 60) in a clip one second long.
    const Case cases[] = {
        {false, 0.0f, 20},  // before the first key: held
        {false, 0.4f, 40},  // halfway between the keys
        {false, 0.8f, 60},  // after the last key: held
        {false, 5.0f, 60},  // past the end of a one-shot
        // A loop blends the last key into the first across the wrap (0.6 s of it).
        {true, 0.9f, 40},
        {true, 0.05f, 30},
        {true, 1.4f, 40},  // wrapped
    };
    RigClip clip = yawClip(1, false, {{0.2f, 20}, {0.6f, 60}});
    for (const Case& c : cases) {
        clip.loop = c.loop;
        EXPECT_NEAR(yawAt(clip, c.seconds), c.yaw, 0.05)
            << (c.loop ? "loop" : "one-shot") << " at " << c.seconds;
    }
}

TEST(RigClip, RotationsTakeTheShortWayRound) {
    RigClip clip = yawClip(1, false, {{0, 350}, {1, 10}});
    EXPECT_NEAR(math::wrapAngle180(yawAt(clip, 0.5f)), 0, 0.05);
    EXPECT_NEAR(math::wrapAngle180(yawAt(clip, 0.25f)), -5, 0.05);
}

TEST(RigClip, ProblemsNameTheClipTrackKeyAndField) {
    struct Case {
        const char* what;
        void (*spoil)(RigClip&);
        const char* expected;
    };
    const Case cases[] = {
        {"negative length", [](RigClip& c) { c.length = -1; }, "\"length\""},
        {"no keys", [](RigClip& c) { c.tracks[0].keys.clear(); }, "track 0 (\"hips\"): \"keys\""},
        {"key past the end", [](RigClip& c) { c.tracks[0].keys[1].time = 2; }, "key 1: \"time\""},
        {"keys out of order", [](RigClip& c) { c.tracks[0].keys[0].time = 0.7f; },
         "key 1: \"time\" 0.5 comes before"},
        {"zero rotation", [](RigClip& c) { c.tracks[0].keys[0].rotation = Quat(0, 0, 0, 0); },
         "key 0: \"rotation\""},
        {"bad position",
         [](RigClip& c) {
             c.tracks[0].hasPosition = true;
             c.tracks[0].keys[1].position.x = NAN;
         },
         "key 1: \"position\""},
    };
    EXPECT_EQ(yawClip(1, true, {{0, 0}, {0.5f, 10}}).problem(), "");
    for (const Case& c : cases) {
        RigClip clip = yawClip(1, true, {{0, 0}, {0.5f, 10}});
        c.spoil(clip);
        std::string problem = clip.problem();
        EXPECT_NE(problem.find("animation clip \"Test\""), std::string::npos) << c.what;
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.what << ": " << problem;
    }
}

namespace {

// The pose a track shows at a clip time, worked out afresh each time: the keys searched
// from the start and each blend set up from its two keys.
JointPose freshPose(const RigClip& clip, const JointTrack& track, float clipTime) {
    const std::vector<JointKey>& keys = track.keys;
    const JointKey &first = keys.front(), &last = keys.back();
    auto blend = [](const JointKey& a, const JointKey& b, float t) {
        return JointPose{math::slerp(a.rotation, b.rotation, t),
                         math::lerp(a.position, b.position, t)};
    };
    if (clipTime < first.time || clipTime >= last.time) {
        float span = clip.length - last.time + first.time;
        if (!clip.loop || span <= 0) {
            const JointKey& held = clipTime < first.time ? first : last;
            return {held.rotation, held.position};
        }
        float since =
            clipTime >= last.time ? clipTime - last.time : clipTime + clip.length - last.time;
        return blend(last, first, since / span);
    }
    size_t next = 1;
    while (keys[next].time <= clipTime)
        ++next;
    const JointKey &a = keys[next - 1], &b = keys[next];
    return blend(a, b, (clipTime - a.time) / (b.time - a.time));
}

bool sameBits(const JointPose& a, const JointPose& b) {
    return std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0 &&
           std::memcmp(&a.position, &b.position, sizeof a.position) == 0;
}

}  // namespace

// A player keeps one cursor per track and samples on with it frame after frame; whatever
// way its clock goes, the poses must be the ones worked out afresh, to the bit.
TEST(RigClip, SamplingWithACursorGivesTheFreshPoseWhateverTheClockDoes) {
    RigClip clip =
        yawClip(1, true, {{0.1f, 10}, {0.3f, 200}, {0.3f, 40}, {0.55f, 41}, {0.8f, 300}});
    for (JointKey& k : clip.tracks[0].keys)
        k.position = Vec3(k.time, 2 * k.time, -k.time);
    clip.tracks[0].hasPosition = true;
    RigClip single = yawClip(1, true, {{0.4f, 30}});

    std::vector<float> forward, backward, jumps;
    for (int frame = 0; frame < 200; ++frame)
        forward.push_back(clip.localTime(frame / 60.0f));
    backward.assign(forward.rbegin(), forward.rend());
    for (int i = 0; i < 200; ++i)
        jumps.push_back(clip.localTime(std::fmod(i * 0.377f, 3.0f)));
    const std::pair<const char*, const std::vector<float>*> clocks[] = {
        {"forward", &forward}, {"backward", &backward}, {"jumping", &jumps}};

    for (bool loop : {true, false}) {
        for (const auto& [name, times] : clocks) {
            clip.loop = single.loop = loop;
            TrackCursor cursor, singleCursor;
            for (float t : *times) {
                const JointTrack& track = clip.tracks[0];
                EXPECT_TRUE(sameBits(clip.sample(track, t, cursor), freshPose(clip, track, t)))
                    << (loop ? "loop, " : "one-shot, ") << name << " clock at " << t;
                const JointTrack& lone = single.tracks[0];
                EXPECT_TRUE(
                    sameBits(single.sample(lone, t, singleCursor), freshPose(single, lone, t)))
                    << "single key, " << (loop ? "loop, " : "one-shot, ") << name << " at " << t;
            }
            // A cursor left by another track is found again, not trusted.
            EXPECT_TRUE(sameBits(single.sample(single.tracks[0], 0.2f, cursor),
                                 freshPose(single, single.tracks[0], 0.2f)));
        }
    }
}

TEST(RigClip, AClockThatIsNotANumberStandsAtTheStart) {
    RigClip clip = yawClip(1, true, {{0.2f, 20}, {0.6f, 60}});
    TrackCursor cursor;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(
        sameBits(clip.sample(clip.tracks[0], nan, cursor), clip.sample(clip.tracks[0], 0.0f)));
}
