// The figure's placement of its bones, held to the plain way of doing it: every scratch node
// and bone written through world-space setters, one node at a time. The head, the chest and
// the kicking foot feed the character's collider, barrier cuts and the boss kick, so the
// fast placement must agree with it, not only look alike.
#include <ostream>
#include <string>

#include "player/skeleton_fixture.hpp"
#include "support/case_names.hpp"

using eng::Node;
using eng::Quat;
using eng::Vec3;
using PlayerAnimation = SkeletonController::PlayerAnimation;

namespace {

constexpr float kFrame = 1.0f / 60;
// Allows for rounding, as the two ways reach the same pose through different arithmetic; it is far
// below anything visible.
constexpr float kTolerance = 1e-5f;

// What a bone shows: its local pose, its stretch and where its end sphere sits.
struct BonePose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 stretch{0};
    Vec3 end{0};
};

// The pose is copied out by value, so it survives the second placement writing to the same nodes.
BonePose poseOf(const BoneSegmentController& segment) {
    return {segment.node().localPosition(), segment.node().localRotation(),
            segment.lengthScalerContainer->localScale(),
            segment.targetSphereContainer->localPosition()};
}

// Widens the stance by scaling world x alone, so limbs move away from the x = 0 plane: with a
// multiplier of 3.7, a joint at x = 0.1 goes to 0.37. This relies on the rig staying where it
// stands instead of travelling with the character.
Vec3 spread(const Node& joint, const SkeletonController& body) {
    Vec3 p = joint.position();
    p.x *= body.xMultiplier;
    return p;
}

void stretch(BoneSegmentController& segment, float length) {
    // The head has a fixed length, whatever distance is passed in.
    if (segment.isHead) length = segment.headLength;
    Node& scaler = *segment.lengthScalerContainer;
    // The scale has to be set first: lengthExtent is read afterwards, at the place the new stretch
    // gives it.
    scaler.setLocalScale(Vec3(segment.currentWidth, segment.currentWidth, length));
    segment.targetSphereContainer->setPosition(segment.lengthExtent->position());
}

// The upper body, every bone, the torso and the broken halves, node by node.
void placeNodeByNode(SkeletonController& body) {
    // The scratch node converts between spaces: a rig pose goes in as world values and is read
    // back as local ones, which are then given to the figure's nodes. That carries the pose over
    // to a character standing and facing elsewhere.
    Node& util = *body.referenceLocalUtil;
    const Vec3 chest = body.referenceTorsoEnd->position();
    util.setPosition(chest);
    if (body.torsoLengthAdjustment != 0) {
        // Turns the scratch node from the hips towards the chest, so that its forward axis runs
        // along the spine, then slides it from the chest by the height adjustment. If hips and
        // chest coincide, it keeps the turn it had.
        util.setPosition(body.referenceTorsoStart->position());
        const Vec3 along = chest - util.position();
        if (glm::length(along) >= eng::math::kEpsilon)
            util.setRotation(eng::math::lookRotation(along));
        util.setPosition(chest);
        util.setPosition(util.position() +
                         util.rotation() * (eng::math::kForward * body.torsoLengthAdjustment));
    }
    // The turn along the spine served just to find the position; the upper body takes the chest
    // joint's own rotation.
    util.setRotation(body.referenceTorsoEnd->rotation());
    body.upperBodyParent->setLocalPosition(util.localPosition());
    body.upperBodyParent->setLocalRotation(util.localRotation());

    for (auto& ref : body.boneSegments) {
        BoneSegmentController& segment = *ref;
        SectionTrackerController* section = segment.trackingSection.get();
        // Bones in a section use that section's scratch node and the torso uses the common one. A
        // segment with neither, or without a source joint, is passed over.
        Node* scratch = section ? section->util.get() : segment.isTorso ? &util : nullptr;
        if (!scratch || !segment.referenceSource) continue;
        const Vec3 source = spread(*segment.referenceSource, body);
        scratch->setPosition(source);
        Vec3 target{0};
        if (segment.referenceTarget) {
            target = spread(*segment.referenceTarget, body);
            // When the ends meet there is no direction to look along, so the scratch node keeps
            // its last turn.
            if (glm::length(target - source) >= eng::math::kEpsilon)
                scratch->setRotation(eng::math::lookRotation(target - source));
        } else {
            scratch->setRotation(segment.referenceSource->rotation());
        }
        segment.node().setLocalPosition(scratch->localPosition());
        // The head copies the neck's world rotation, so the neck has to come earlier in
        // boneSegments for this to read its new turn.
        if (section && segment.isHead)
            segment.node().setRotation(segment.neck->node().rotation());
        else
            segment.node().setLocalRotation(scratch->localRotation());
        if (!segment.referenceTarget) continue;
        stretch(segment,
                glm::distance(source, target) + (section ? 0 : body.torsoLengthAdjustment));
    }

    // Runs after the loop because it aims at the upper body's final place, replacing the turn and
    // length the loop gave the torso.
    BoneSegmentController& torso = *body.torsoSegment;
    const Vec3 top = body.upperBodyRoot->node().position();
    torso.node().lookAt(top);
    stretch(torso, glm::distance(torso.node().position(), top));
    if (!body.isBackBroken) return;
    const Vec3 hips = torso.node().position();
    const Vec3 end = torso.targetSphereContainer->position();
    // The halves face each other from the torso's two ends. Their lengths were set by the barrier
    // hit and are left alone here.
    body.brokenTorsoTop->node().setPosition(end);
    body.brokenTorsoTop->node().lookAt(hips);
    body.brokenTorsoBottom->node().setPosition(hips);
    body.brokenTorsoBottom->node().lookAt(end);
}

// The absolute dot product of two unit quaternions is 1 for equal turns and falls as they part; a
// half turn apart gives 0.
void expectSame(const BonePose& fast, const BonePose& plain) {
    expectNear(fast.position, plain.position, kTolerance);
    // q and -q are the same turn.
    EXPECT_GT(std::abs(glm::dot(fast.rotation, plain.rotation)), 1 - kTolerance);
    expectNear(fast.stretch, plain.stretch, kTolerance);
    expectNear(fast.end, plain.end, kTolerance);
}

struct PoseCase {
    std::string name;
    PlayerAnimation animation;
    float seconds;  // played before the comparison
    float turn;     // the character's heading, degrees
    float width;
    float height;
    bool brokenBack;
};

void PrintTo(const PoseCase& c, std::ostream* os) {
    *os << c.name;
}

class SkeletonPlacementTest : public SkeletonTest,
                              public ::testing::WithParamInterface<PoseCase> {};

TEST_P(SkeletonPlacementTest, BonesSitWhereNodeByNodePlacementPutsThem) {
    const PoseCase& c = GetParam();
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    // Off the origin and turned, so that mixing up world and local space cannot go unnoticed.
    character->setPosition(Vec3(1.5f, 0.25f, 40));
    character->setLocalEulerAngles(Vec3(0, c.turn, 0));
    skeleton->UpdateSegmentWidths(c.width);
    skeleton->UpdateHeight(c.height);
    skeleton->SetAnimationState(c.animation);
    for (float t = 0; t < c.seconds; t += kFrame)
        world.frame(kFrame);
    if (c.brokenBack) {
        const float hipsY = skeleton->torsoSegment->node().position().y;
        const float chestY = skeleton->torsoSegment->targetSphereContainer->position().y;
        // Needs the hips and chest heights of the pose just played, so it comes after the frames
        // above.
        skeleton->DoBarrierTorsoHit(Vec3(0, chestY - 0.1f, 0), Vec3(0, hipsY + 0.1f, 0));
        world.frame(kFrame);
    }
    // The rig holds its pose from here on: both placements read the same joints.
    skeleton->anim->setEnabled(false);
    // One more frame lets the fast placement work on the frozen joints.
    world.frame(kFrame);

    // Both ways write to the same nodes, so the fast results and the head's position must be saved
    // before placeNodeByNode overwrites them.
    std::vector<BonePose> fast;
    for (auto& segment : skeleton->boneSegments)
        fast.push_back(poseOf(*segment));
    const Vec3 head = skeleton->headTransform->position();
    placeNodeByNode(*skeleton);
    for (size_t i = 0; i < fast.size(); ++i) {
        const BoneSegmentController& segment = *skeleton->boneSegments[i];
        SCOPED_TRACE(segment.node().name() + " from " +
                     (segment.referenceSource ? segment.referenceSource->name() : "nothing"));
        expectSame(fast[i], poseOf(segment));
    }
    // The head ball rides on the neck's turn.
    expectNear(head, skeleton->headTransform->position(), kTolerance);
}

// Between them the cases turn the character both ways, widen the spread to 3.7, lengthen the
// torso, bow the head and split the back, so that the special branches above are reached.
INSTANTIATE_TEST_SUITE_P(
    Poses, SkeletonPlacementTest,
    ::testing::Values(
        PoseCase{"running", PlayerAnimation::Run, 0.4f, 0, 0.2f, 0, false},
        PoseCase{"turned while sprinting", PlayerAnimation::Sprint, 0.3f, 35, 0.2f, 0, false},
        PoseCase{"wide", PlayerAnimation::Run, 0.25f, -20, 0.9f, 0, false},
        PoseCase{"tall", PlayerAnimation::Run, 0.25f, 10, 0.3f, 0.8f, false},
        PoseCase{"head bowed while sad", PlayerAnimation::Sad, 0.5f, 170, 0.4f, 0.2f, false},
        PoseCase{"broken back", PlayerAnimation::Run, 0.2f, 5, 0.3f, 0.4f, true}),
    [](const auto& c) { return camelName(c.param.name); });

TEST_F(SkeletonTest, ABoneWhoseEndsMeetKeepsItsTurn) {
    ASSERT_TRUE(skeleton->InitSkeleton(&host));
    skeleton->anim->setEnabled(false);
    Node& rig = skeleton->anim->node();
    rig.find("hips/chest/shoulder.L")->setLocalEulerAngles(Vec3(0, 0, -50));
    // Places the arm in its bent pose first, so that the turn to be kept is not simply the default
    // one.
    world.frame(kFrame);
    BoneSegmentController* upperArm = nullptr;
    for (auto& segment : skeleton->boneSegments)
        if (segment->referenceSource && segment->referenceSource->name() == "shoulder.L")
            upperArm = segment.get();
    ASSERT_NE(upperArm, nullptr);
    const Quat before = upperArm->node().localRotation();

    // The elbow folds onto the shoulder: the bone has no direction to turn to.
    rig.find("hips/chest/shoulder.L/elbow.L")->setLocalPosition(Vec3(0));
    world.frame(kFrame);
    // The length does drop to 0; it is just the turn that must stay, rather than snap to some
    // default or become NaN.
    EXPECT_EQ(upperArm->currentLength, 0);
    EXPECT_GT(std::abs(glm::dot(upperArm->node().localRotation(), before)), 1 - kTolerance);
}

}  // namespace
