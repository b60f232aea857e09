/*
 * Checks the figure built over the animated rig: how many segments it has, where they sit, how
 * width and height reshape them, and how animation requests, barrier cuts and template copies
 * behave. The figure tests call InitSkeleton first, since the bone segments come from it. They
 * then change a size or a pose and, where placement matters, step the world one frame so that the
 * segments follow the joints. Tests that compare positions switch the rig player off, so that a
 * clip cannot move the joints between reading and checking. Two further tests cover reading the
 * tuning and matching states to clips.
 */
#include <cmath>
#include <ostream>
#include <set>

#include <nlohmann/json.hpp>

#include "player/skeleton_fixture.hpp"
#include "support/case_names.hpp"

using eng::Node;
using eng::Vec3;
using PlayerAnimation = SkeletonController::PlayerAnimation;

namespace {

constexpr float kFrame = 1.0f / 60;

TEST_F(SkeletonTest, ShippedRigContentLoadsCleanly) {
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.texts().front());
    // These are the modes that Idle, Run, Sprint and Fall send to the rig in the request table
    // further down.
    for (int mode : {1, 2, 8, 9})
        EXPECT_TRUE(skeleton->anim->hasState(mode)) << mode;
}

TEST_F(SkeletonTest, FigureHasOneSegmentPerBone) {
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    // Torso, two broken halves, 6 leg bones, chest-neck and neck-head plus the head, 6 arm bones.
    EXPECT_EQ(skeleton->boneSegments.size(), 18u);
    EXPECT_EQ(skeleton->sectionTrackers.size(), 2u);
    // The torso has to be the first entry in the list.
    EXPECT_EQ(skeleton->boneSegments[0], skeleton->torsoSegment);
    ASSERT_TRUE(skeleton->upperBodyRoot);
    EXPECT_EQ(skeleton->upperBodyRoot->referenceSource, skeleton->referenceTorsoEnd);
    ASSERT_TRUE(skeleton->kickingFootTransform);
    ASSERT_TRUE(skeleton->headTransform);

    int heads = 0;
    for (auto& segment : skeleton->boneSegments)
        heads += segment->isHead ? 1 : 0;
    EXPECT_EQ(heads, 1);
    Node* headSphere = skeleton->GetHeadSphereTransform();
    ASSERT_NE(headSphere, nullptr);
    // The head transform hangs under the sphere, as its first child, so it follows the sphere.
    EXPECT_EQ(headSphere->child(0), skeleton->headTransform.get());
    // The rig is detached so that it stays where it stands when the character moves.
    EXPECT_EQ(skeleton->anim->node().parent(), nullptr);
    // A second call must refuse and add nothing; building again would leave duplicate segments,
    // which the repeated count of 18 would reveal.
    EXPECT_FALSE(skeleton->InitSkeleton(&host));  // built once
    EXPECT_EQ(skeleton->boneSegments.size(), 18u);
}

TEST_F(SkeletonTest, SegmentEndsSitOnTheirJointsAfterAFrame) {
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    // Width 0.5 gives a spread of 1 + 3 * 0.5 = 2.5, so a segment that ignored the spread would
    // miss its joint in x.
    skeleton->UpdateSegmentWidths(0.5f);  // spread the limbs
    // Hold the rig still and pose it by hand, so the check does not depend on a clip.
    skeleton->anim->setEnabled(false);
    Node& rigRoot = skeleton->anim->node();
    // Both sides and the chest are bent differently, so that swapped limbs or a missed parent turn
    // cannot cancel out.
    rigRoot.find("hips/hip.L")->setLocalEulerAngles(Vec3(-40, 0, 0));
    rigRoot.find("hips/chest/shoulder.R")->setLocalEulerAngles(Vec3(20, 0, 60));
    rigRoot.find("hips/chest")->setLocalEulerAngles(Vec3(15, 0, 0));
    world.frame(kFrame);

    int checked = 0;
    for (auto& segment : skeleton->boneSegments) {
        // Segments without a tracking section, such as the torso, are not placed on a single joint
        // pair; the torso gets its own check below.
        if (!segment->trackingSection) continue;
        SCOPED_TRACE(segment->referenceSource->name());
        expectNear(segment->node().position(), scaled(*segment->referenceSource) + lift());
        if (segment->referenceTarget) {
            expectNear(segment->targetSphereContainer->position(),
                       scaled(*segment->referenceTarget) + lift());
            ++checked;
        }
    }
    // Of the 18 segments, 14 have both a section and a target joint. Without this count the loop
    // could skip bones and still pass.
    EXPECT_EQ(checked, 14);
    // The torso spans from the hips to the upper body.
    BoneSegmentController& torso = *skeleton->torsoSegment;
    expectNear(torso.node().position(), skeleton->referenceTorsoStart->position() + lift());
    // The torso ends at the upper body's node rather than at the chest joint, so the two stay
    // joined when the height changes.
    expectNear(torso.targetSphereContainer->position(), skeleton->upperBodyRoot->node().position());
}

// Each height is measured from the same untouched chest joint, so UpdateHeight must replace the
// previous value, not add to it: after 2, a height of -0.25 leaves the chest 0.25 below its joint
// along the spine.
TEST_F(SkeletonTest, HeightLengthensTheTorso) {
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    skeleton->anim->setEnabled(false);
    // Read from the rig's joints, which height does not move; the figure's own nodes would already
    // include the adjustment.
    const Vec3 hips = skeleton->referenceTorsoStart->position();
    const Vec3 chest = skeleton->referenceTorsoEnd->position();
    const Vec3 along = glm::normalize(chest - hips);
    for (float height : {0.0f, 2.0f, -0.25f}) {
        SCOPED_TRACE(height);
        skeleton->UpdateHeight(height);
        world.frame(kFrame);
        expectNear(skeleton->upperBodyParent->position(), chest + along * height + lift());
        EXPECT_NEAR(skeleton->torsoSegment->currentLength, glm::distance(hips, chest) + height,
                    1e-4f);
        expectNear(skeleton->torsoSegment->targetSphereContainer->position(),
                   skeleton->upperBodyParent->position());
    }
    // The host hears of each call, including the first one with height 0.
    EXPECT_EQ(host.heightChanges, 3);
}

struct WidthCase {
    float width;
    // Follows 1 + 3 * width up to width 1: a width of 0.15 gives 1.45, and from 1 on it stays at
    // 4.
    float xMultiplier;
    // Follows 0.5 * width - 0.15 with the same cap: a width of 0.3 gives 0, and 1 gives 0.35.
    float lift;
    float limb;      // start sphere and cylinder thickness of a limb
    // Equals the width but stops at 0.6, the head's own size, so that a wide figure's neck does
    // not outgrow the head.
    float headNeck;  // the head segment's start sphere and cylinder
};

void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << "width " << c.width << ": limbs spread by " << c.xMultiplier << ", lifted by " << c.lift;
}

class SkeletonWidthTest : public SkeletonTest, public ::testing::WithParamInterface<WidthCase> {};

// Nothing here waits for a frame: scales, spread and lift must be right as soon as
// UpdateSegmentWidths returns.
TEST_P(SkeletonWidthTest, WidthThickensSegmentsAndSpreadsTheLimbs) {
    const WidthCase c = GetParam();
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    skeleton->UpdateSegmentWidths(c.width);
    EXPECT_NEAR(skeleton->xMultiplier, c.xMultiplier, 1e-5f);
    EXPECT_NEAR(yAdjustment->localPosition().y, c.lift, 1e-5f);
    for (auto& segment : skeleton->boneSegments) {
        const float thick = segment->isHead ? c.headNeck : c.limb;
        EXPECT_NEAR(segment->sourceSphereContainer->localScale().x, thick, 1e-5f);
        EXPECT_NEAR(segment->lengthScalerContainer->localScale().y, thick, 1e-5f);
        // The head's end sphere keeps its size of 0.6 at each width, even at 0, where the limbs
        // vanish.
        const float end = segment->isHead ? 0.6f : c.width;
        expectNear(segment->targetSphereContainer->localScale(), Vec3(end), 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, SkeletonWidthTest,
                         ::testing::Values(WidthCase{0, 1, -0.15f, 0, 0},
                                           WidthCase{0.15f, 1.45f, -0.075f, 0.15f, 0.15f},
                                           WidthCase{0.3f, 1.9f, 0, 0.3f, 0.3f},
                                           WidthCase{1, 4, 0.35f, 1, 0.6f},
                                           // Above 1 the segments thicken but spread no further.
                                           WidthCase{2, 4, 0.35f, 2, 0.6f}),
                         [](const auto& c) { return "Width" + numberName(c.param.width); });

TEST_F(SkeletonTest, FeetRestOnTheGroundAtEveryWidth) {
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    skeleton->anim->setEnabled(false);  // the standing pose
    for (float width : {0.0f, 0.15f, 0.6f, 1.0f}) {
        SCOPED_TRACE(width);
        skeleton->UpdateSegmentWidths(width);
        world.frame(kFrame);
        int feet = 0;
        for (auto& segment : skeleton->boneSegments) {
            // rfind with position 0 tests for a prefix: it returns 0 when the name starts with
            // "ankle" and something nonzero otherwise, so a nonzero result skips the segment.
            if (!segment->referenceTarget || segment->referenceTarget->name().rfind("ankle", 0))
                continue;
            // The sphere's scale is its diameter, hence half the width down from its centre.
            const float bottom = segment->targetSphereContainer->position().y - width / 2;
            EXPECT_NEAR(bottom, 0, 1e-4f);
            ++feet;
        }
        EXPECT_EQ(feet, 2);
    }
}

// The controller outlives its rig, so its frame update and the animation calls must cope with an
// empty anim reference.
TEST_F(SkeletonTest, DestroyedRigGoesAway) {
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    skeleton->DestroyAnimation();
    // The reference is checked after a frame has passed, not straight after the call.
    world.frame(kFrame);
    EXPECT_FALSE(skeleton->anim);
    world.frame(kFrame);  // the figure keeps its last pose without the rig
    skeleton->SetAnimationState(PlayerAnimation::Run);
    skeleton->ResetAnimator();
}

// UpdateLength(5) on a limb would stretch it; the head keeps its z scale of 0.3 and its recorded
// length, compared exactly because nothing may write to it.
TEST_F(SkeletonTest, HeadIgnoresLengthChanges) {
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    BoneSegmentController* head = nullptr;
    for (auto& segment : skeleton->boneSegments)
        if (segment->isHead) head = segment.get();
    ASSERT_NE(head, nullptr);
    const float before = head->currentLength;
    head->UpdateLength(5);
    EXPECT_NEAR(head->lengthScalerContainer->localScale().z, 0.3f, 1e-6f);
    EXPECT_EQ(head->currentLength, before);
}

TEST_F(SkeletonTest, DisabledSkeletonIgnoresSizeButStillReportsIt) {
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    skeleton->UpdateSegmentWidths(0.4f);
    skeleton->UpdateHeight(1);
    // Clears the counts from the two calls above, so that the checks below see just what happens
    // while disabled.
    host = CountingHost{};
    skeleton->DisableSkeleton();
    EXPECT_FALSE(skeleton->torsoSegment->node().activeSelf());
    skeleton->UpdateSegmentWidths(0.9f);
    skeleton->UpdateHeight(3);
    // The spread still belongs to width 0.4, that is 1 + 3 * 0.4 = 2.2; the width of 0.9 would
    // have given 3.7.
    EXPECT_NEAR(skeleton->xMultiplier, eng::math::lerp(1, 4, 0.4f), 1e-5f);
    EXPECT_EQ(skeleton->torsoLengthAdjustment, 1);
    EXPECT_NEAR(skeleton->boneSegments.back()->currentWidth, 0.4f, 1e-6f);
    EXPECT_EQ(host.widthChanges + host.heightChanges, 0);
    // One size change comes from the width call and one from the height call, though neither
    // altered the figure.
    EXPECT_EQ(host.sizeChanges, 2);  // the zip line still hears of it
    skeleton->EnableSkeleton();
    for (auto& segment : skeleton->boneSegments)
        EXPECT_TRUE(segment->node().activeSelf());
}

TEST_F(SkeletonTest, AnimationRequestsReachTheRig) {
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    eng::RigPlayer& anim = *skeleton->anim;
    // The numbers are the rig's state ids, shared with the tuning content, so they must not be
    // renumbered on one side alone.
    const std::pair<PlayerAnimation, int> table[] = {
        {PlayerAnimation::Idle, 1},
        {PlayerAnimation::Run, 2},
        {PlayerAnimation::Sprint, 8},
        {PlayerAnimation::Walk, 3},
        {PlayerAnimation::Jump, 4},
        {PlayerAnimation::Slide, 5},
        {PlayerAnimation::Dance, 6},
        {PlayerAnimation::Sad, 7},
        {PlayerAnimation::Fall, 9},
        {PlayerAnimation::FlyingKick, 10},
        {PlayerAnimation::WaitingToFight, 20},
        {PlayerAnimation::ZipLineHanging, 50},
    };
    for (auto [request, mode] : table) {
        skeleton->SetAnimationState(request);
        EXPECT_EQ(anim.integer("mode"), mode) << static_cast<int>(request);
    }
    // Fall puts a known mode in place first. Fighting and the value 13 select no mode of their own
    // here and must leave the 9 standing.
    skeleton->SetAnimationState(PlayerAnimation::Fall);
    skeleton->SetAnimationState(PlayerAnimation::Fighting);
    skeleton->SetAnimationState(static_cast<PlayerAnimation>(13));
    EXPECT_EQ(anim.integer("mode"), 9);
    // Setting the mode is just a request; the playing state is read after the rig has had a frame
    // to act on it.
    world.frame(kFrame);
    EXPECT_EQ(anim.currentState(), 9);  // the rig plays the Fall clip

    skeleton->SetAnimationState(PlayerAnimation::Sprint);
    world.frame(kFrame);
    EXPECT_EQ(anim.currentState(), 8);
    // The mode goes back to 1, Idle, at once, while the clip follows on the next frame.
    skeleton->ResetAnimator();
    EXPECT_EQ(anim.integer("mode"), 1);
    world.frame(kFrame);
    EXPECT_EQ(anim.currentState(), 1);
}

// Set equality checks both ways: no mode from outside may turn up, and each listed one must. With
// even draws, one fight mode would stay away for all 400 rounds with a chance of (8/9)^400, below
// 1e-20, so the test does not depend on luck. The punch and kick sets share no mode and together
// make up the fight set.
TEST_F(SkeletonTest, RandomFightModesStayInTheirSets) {
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    eng::RigPlayer& anim = *skeleton->anim;
    std::set<int> fight, punch, kick;
    for (int i = 0; i < 400; ++i) {
        skeleton->SetNextRandomFightAnimation();
        fight.insert(anim.integer("mode"));
        skeleton->SetNextRandomPunchAnimation();
        punch.insert(anim.integer("mode"));
        skeleton->SetNextRandomKickAnimation();
        kick.insert(anim.integer("mode"));
    }
    EXPECT_EQ(fight, (std::set<int>{21, 22, 23, 24, 25, 26, 27, 28, 29}));
    EXPECT_EQ(punch, (std::set<int>{21, 22, 23, 29}));
    EXPECT_EQ(kick, (std::set<int>{24, 25, 26, 27, 28}));
}

TEST_F(SkeletonTest, BarrierCutSplitsTheTorsoUntilTheCutHeals) {
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    skeleton->anim->setEnabled(false);
    world.frame(kFrame);
    BoneSegmentController& torso = *skeleton->torsoSegment;
    const float hipsY = torso.node().position().y;
    const float chestY = torso.targetSphereContainer->position().y;
    // The cut's upper edge lies 0.1 below the chest and its lower edge 0.15 above the hips, which
    // gives the two stumps their lengths; the gap between them is the barrier.
    const float top = chestY - 0.1f, bottom = hipsY + 0.15f;
    skeleton->DoBarrierTorsoHit(Vec3(0, top, 0), Vec3(0, bottom, 0));
    EXPECT_TRUE(skeleton->isBackBroken);
    // The whole torso and the halves take turns: one is hidden while the other shows, or they
    // would overlap.
    EXPECT_FALSE(torso.meshes[0]->enabled());
    EXPECT_TRUE(skeleton->brokenTorsoTop->meshes[0]->enabled());
    EXPECT_NEAR(skeleton->brokenTorsoTop->currentLength, 0.1f, 1e-4f);
    EXPECT_NEAR(skeleton->brokenTorsoBottom->currentLength, 0.15f, 1e-4f);
    // The top half starts at the chest and reaches down to the cut.
    EXPECT_NEAR(skeleton->brokenTorsoTop->node().position().y, chestY, 1e-4f);
    // A barrier edge outside the torso leaves that half empty, not inverted.
    skeleton->DoBarrierTorsoHit(Vec3(0, chestY + 1, 0), Vec3(0, hipsY - 1, 0));
    EXPECT_EQ(skeleton->brokenTorsoTop->currentLength, 0);
    EXPECT_EQ(skeleton->brokenTorsoBottom->currentLength, 0);

    // Healing must undo the whole swap, including both halves, even when they had shrunk to length
    // 0.
    skeleton->OnBrokenTorsoComplete();
    EXPECT_FALSE(skeleton->isBackBroken);
    EXPECT_TRUE(torso.meshes[0]->enabled());
    EXPECT_FALSE(skeleton->brokenTorsoTop->meshes[0]->enabled());
    EXPECT_FALSE(skeleton->brokenTorsoBottom->meshes[0]->enabled());
}

// A skeleton is wired up inside a template and then copied, so the references between its nodes
// have to be redirected to the copy's nodes. One left pointing at the template would make the copy
// drive shared objects.
TEST_F(SkeletonTest, CharacterTemplateCopiesBuildTheirOwnFigure) {
    Node& tpl = world.createTemplateNode("character");
    Node& tplAdjust = world.createTemplateNode("yAdjustment", &tpl);
    buildSkeleton(world, tpl, tplAdjust, templates, rig, problems);
    Node& copy = world.instantiate(tpl);
    auto* copied = copy.get<SkeletonController>();
    ASSERT_NE(copied, nullptr);
    // Every reference points into the copy, not back into the template.
    EXPECT_TRUE(copied->anim->node().isDescendantOf(copy));
    EXPECT_TRUE(copied->trackingSections[1].parentTransform->isDescendantOf(copy));
    EXPECT_TRUE(copied->torsoSegment->node().isDescendantOf(copy));
    // The host is optional: building without one must work.
    ASSERT_TRUE(copied->InitSkeleton(nullptr));
    EXPECT_EQ(copied->boneSegments.size(), 18u);
    for (auto& segment : copied->boneSegments)
        EXPECT_FALSE(segment->node().isTemplate());
}

TEST_F(SkeletonTest, IncompleteTemplateBuildsNothing) {
    skeleton->trackingSections[0].chains.clear();
    EXPECT_FALSE(skeleton->InitSkeleton(&host));
    // A refused build must leave no half-made segments behind.
    EXPECT_TRUE(skeleton->boneSegments.empty());
    skeleton->trackingSections.clear();
    // Id 3 stands for a prefab choice that the skeleton cannot resolve.
    skeleton->useBoneSegmentPrefabId = 3;
    EXPECT_FALSE(skeleton->InitSkeleton(&host));
    skeleton->useBoneSegmentPrefabId = 0;
    skeleton->torsoSegment.reset();
    EXPECT_FALSE(skeleton->InitSkeleton(&host));
    world.frame(kFrame);  // an unbuilt skeleton does nothing in its frame
}

TEST(RigTuningTest, BadValuesAreReportedAndKeepDefaults) {
    content::Problems problems;
    auto json = nlohmann::json::parse(
        R"({"segmentWidth": 3, "segment": {"headScale": -1, "headSize": 1}, "extra": 1})");
    RigTuning tuning = readRigTuning(json, problems);
    EXPECT_EQ(tuning.segmentWidth, 0.2f);
    EXPECT_EQ(tuning.segment.headScale, 0.6f);
    // Two values are out of range, segmentWidth 3 and headScale -1, and two keys are unknown,
    // headSize and extra: four reports in all.
    EXPECT_EQ(problems.size(), 4u);
}

// Mode 1 finds its clip and mode 2 asks for "Runn", which no clip is called. The bad state is
// dropped and reported by name, while the good one still works.
TEST(RigTuningTest, StateNamingAMissingClipIsReported) {
    eng::World world;
    content::Problems problems;
    RigContent rig;
    rig.tuning.states = {{1, "Idle"}, {2, "Runn"}};
    rig.clips = eng::parseRigClips(R"({"name": "Idle", "length": 1, "loop": true, "tracks": []})");
    // Stops here if the inline clip does not parse, since mode 1 would then fail for a reason this
    // test is not about.
    ASSERT_TRUE(rig.clips.ok()) << rig.clips.error;
    Node& parent = world.createNode("parent");
    HumanoidRig humanoid = buildHumanoidRig(world, parent, rig, problems);
    EXPECT_TRUE(humanoid.anim->hasState(1));
    EXPECT_FALSE(humanoid.anim->hasState(2));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.all()[0].message.find("Runn"), std::string::npos);
}

}  // namespace
