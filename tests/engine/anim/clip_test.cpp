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
