// The shipped clips: every "mode" the game writes has a clip, the fight strikes chain from the
// fighting stance, and no clip walks the figure away from its place or through the ground.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "player/skeleton_fixture.hpp"

using eng::JointTrack;
using eng::Node;
using eng::RigClip;

namespace {

constexpr int kStance = 20;
const int kFightModes[] = {21, 22, 23, 24, 25, 26, 27, 28, 29};

class ClipCoverageTest : public SkeletonTest {
  protected:
    const RigClip* clipFor(int mode) const {
        for (const AnimationStateTuning& state : rig.tuning.states)
            if (state.mode == mode) return rig.clips.find(state.clip).get();
        return nullptr;
    }
    static const JointTrack* track(const RigClip& clip, const std::string& joint) {
        for (const JointTrack& t : clip.tracks)
            if (t.joint == joint) return &t;
        return nullptr;
    }
    // Poses the rig by hand with one moment of a clip.
    void pose(const RigClip& clip, float time) {
        Node& root = skeleton->anim->node();
        for (const JointTrack& t : clip.tracks) {
            Node* joint = root.find(t.joint);
            ASSERT_NE(joint, nullptr) << clip.name << " names " << t.joint;
            eng::JointPose p = clip.sample(t, time);
            joint->setLocalRotation(p.rotation);
            if (t.hasPosition) joint->setLocalPosition(p.position);
        }
    }
};

TEST_F(ClipCoverageTest, EveryModeTheGameWritesHasAClip) {
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.texts().front());
    std::set<int> modes{50};
    for (int m = 1; m <= 10; ++m)
        modes.insert(m);
    for (int m = 20; m <= 29; ++m)
        modes.insert(m);
    for (int mode : modes) {
        EXPECT_NE(clipFor(mode), nullptr) << "mode " << mode;
        EXPECT_TRUE(skeleton->anim->hasState(mode)) << "mode " << mode;
    }
}

TEST_F(ClipCoverageTest, LoopingAndHeldClipsAsTheGameUsesThem) {
    // Held clips freeze on their last frame; the rest cycle while the mode stays.
    const std::map<int, bool> loops = {
        {1, true},   {2, true},   {3, true},   {4, false},  {5, false},  {6, true},   {7, true},
        {8, true},   {9, true},   {10, false}, {20, true},  {21, false}, {22, false}, {23, false},
        {24, false}, {25, false}, {26, false}, {27, false}, {28, false}, {29, false}, {50, true},
    };
    for (auto [mode, loop] : loops) {
        const RigClip* clip = clipFor(mode);
        ASSERT_NE(clip, nullptr) << "mode " << mode;
        EXPECT_EQ(clip->loop, loop) << clip->name;
    }
}

TEST_F(ClipCoverageTest, StrikesStartAndEndInTheFightingStance) {
    // A strike plays to its end before the next one starts, so both ends must match the
    // stance or the figure jumps between strikes.
    const RigClip* stance = clipFor(kStance);
    ASSERT_NE(stance, nullptr);
    for (int mode : kFightModes) {
        const RigClip* strike = clipFor(mode);
        ASSERT_NE(strike, nullptr) << "mode " << mode;
        SCOPED_TRACE(strike->name);
        EXPECT_GE(strike->length, 0.3f);
        EXPECT_LE(strike->length, 0.6f);
        for (const JointTrack& held : stance->tracks) {
            const JointTrack* moving = track(*strike, held.joint);
            ASSERT_NE(moving, nullptr) << held.joint;
            const eng::JointPose want = stance->sample(held, 0);
            for (float time : {0.0f, strike->length}) {
                const eng::JointPose got = strike->sample(*moving, time);
                EXPECT_LT(eng::math::angle(want.rotation, got.rotation), 3.0f)
                    << held.joint << " at " << time;
                if (held.hasPosition) {
                    EXPECT_LT(glm::distance(want.position, got.position), 0.01f)
                        << held.joint << " at " << time;
                }
            }
        }
    }
}

TEST_F(ClipCoverageTest, EveryClipPosesTheWholeBody) {
    // A joint a clip leaves out keeps whatever the clip before left there: a leg still
    // kicking while the figure idles.
    std::set<std::string> joints;
    for (const auto& clip : rig.clips.clips)
        for (const JointTrack& t : clip->tracks)
            joints.insert(t.joint);
    for (const auto& clip : rig.clips.clips) {
        for (const std::string& joint : joints)
            EXPECT_NE(track(*clip, joint), nullptr) << clip->name << " leaves out " << joint;
        const JointTrack* hips = track(*clip, "hips");
        ASSERT_NE(hips, nullptr) << clip->name;
        EXPECT_TRUE(hips->hasPosition) << clip->name << " leaves the hips where they were";
    }
}

TEST_F(ClipCoverageTest, NoClipMovesTheFigureOffItsPlace) {
    // The limbs spread about x = 0, so the hips must stay there; forward offsets are only
    // for a pose and come back by the end.
    for (const auto& clip : rig.clips.clips) {
        const JointTrack* hips = track(*clip, "hips");
        ASSERT_NE(hips, nullptr) << clip->name;
        for (const eng::JointKey& key : hips->keys)
            EXPECT_EQ(key.position.x, 0.0f) << clip->name << " at " << key.time;
        const eng::Vec3 first = hips->keys.front().position;
        const eng::Vec3 last = hips->keys.back().position;
        EXPECT_NEAR(first.z, last.z, 1e-4f) << clip->name;
        if (clip->loop) {
            EXPECT_NEAR(first.y, last.y, 1e-4f) << clip->name;
        }
    }
}

TEST_F(ClipCoverageTest, NoJointSinksIntoTheGround) {
    // Every sphere of the figure reaches 0.15 below its joint at any width.
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    skeleton->anim->setEnabled(false);
    Node& root = skeleton->anim->node();
    std::vector<Node*> joints;
    for (const auto& clip : rig.clips.clips)
        for (const JointTrack& t : clip->tracks)
            if (Node* j = root.find(t.joint)) joints.push_back(j);
    for (const char* end : {"hips/hip.L/knee.L/ankle.L", "hips/hip.R/knee.R/ankle.R",
                            "hips/chest/shoulder.L/elbow.L/wrist.L",
                            "hips/chest/shoulder.R/elbow.R/wrist.R", "hips/chest/neck/head"})
        if (Node* j = root.find(end)) joints.push_back(j);
    ASSERT_FALSE(joints.empty());

    for (const auto& clip : rig.clips.clips) {
        float lowest = 1e9f;
        for (int step = 0; step <= 40; ++step) {
            pose(*clip, clip->length * static_cast<float>(step) / 40);
            for (Node* joint : joints)
                lowest = std::min(lowest, joint->position().y - root.position().y);
        }
        EXPECT_GE(lowest, 0.14f) << clip->name;
    }
}

}  // namespace
