/*
 * Exercises one BoneSegmentController at a time, instantiated from the bone segment prefab rather
 * than as part of a whole figure. Tests call the segment directly, then step the world in fixed
 * frames so that physics, timers and colour fades can advance. Results are read back from the
 * segment's nodes, its rigid body and the materials on its meshes. Order matters for colours: a
 * skin has to be applied before a segment can be painted or flashed.
 */
#include <vector>

#include "engine/physics/collider.hpp"
#include "player/skeleton_fixture.hpp"

using eng::Color;
using eng::Node;
using eng::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60;

class LooseSegmentTest : public SkeletonTest {
  protected:
    // Each call instantiates a new copy of the prefab, so one test can hold two independent
    // segments. The reference is to a component on the copy's node and is good only while that
    // node exists.
    BoneSegmentController& looseSegment() {
        Node& node = world.instantiate(*templates.boneSegmentPrefab);
        return *node.get<BoneSegmentController>();
    }
};

TEST_F(LooseSegmentTest, SegmentWithRigidBodyFallsUnderGravity) {
    eng::Physics::install(world);
    BoneSegmentController& segment = looseSegment();
    segment.SetUpRigidbody();
    segment.SetUpRigidbody();  // a second call adds nothing
    segment.node().setPosition(Vec3(0, 5, 0));

    std::vector<eng::Collider*> colliders;
    segment.node().getAllInChildren(colliders);
    EXPECT_EQ(colliders.size(), 3u);
    ASSERT_TRUE(segment.rb);
    EXPECT_EQ(segment.rb->maxAngularVelocity(), 15);

    // Thirty frames of 1/60 make half a second. At an earthly 9.81 a free fall would cover about
    // 1.2 and reach about 4.9 per second, so the bounds below leave wide room for damping and step
    // timing.
    for (int i = 0; i < 30; ++i)
        world.frame(kFrame);
    EXPECT_LT(segment.node().position().y, 4.9f);
    EXPECT_LT(segment.rb->velocity().y, -1);
    // The figure no longer moves it.
    const Vec3 before = segment.node().position();
    segment.UpdatePosition();
    expectNear(segment.node().position(), before);
}

TEST_F(LooseSegmentTest, DisableAfterSecondsCountsRealTime) {
    BoneSegmentController& segment = looseSegment();
    // At a tenth of normal speed the 9.5 real seconds run below are only 0.95 scaled ones. A wait
    // counted in scaled time would leave the node active at the end, so the last check tells the
    // two clocks apart.
    world.clock().setTimeScale(0.1f);
    // Frames are capped at a third of a second, so real time passes in small steps.
    auto run = [&](float seconds) {
        // The frame count is cut to a whole number: 4 seconds give 40 frames of 0.1 and 1.5
        // seconds give 15.
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i)
            world.frame(0.1);
    };
    segment.DisableAfterSeconds(5);
    run(4);
    EXPECT_TRUE(segment.node().activeSelf());
    // Four seconds of the first wait are gone. If it kept running, it would end at 5 and the check
    // at 8 would find the node off; restarted here, the wait ends at 9, within the last run.
    segment.DisableAfterSeconds(5);  // restarts the wait
    run(4);
    EXPECT_TRUE(segment.node().activeSelf());
    run(1.5f);
    EXPECT_FALSE(segment.node().activeSelf());
}

TEST_F(LooseSegmentTest, LengthStretchesTheCylinderAndMovesTheEndSphere) {
    BoneSegmentController& segment = looseSegment();
    segment.node().setPosition(Vec3(1, 2, 3));
    segment.node().lookAt(Vec3(1, 2, 10));
    segment.UpdateWidth(0.25f);
    segment.UpdateLength(2.5f);
    // Width goes to x and y and length to z, so UpdateLength must keep what UpdateWidth has set.
    expectNear(segment.lengthScalerContainer->localScale(), Vec3(0.25f, 0.25f, 2.5f));
    // The bone starts at z 3 and looks along +z, so a length of 2.5 puts its end at 3 + 2.5 = 5.5.
    expectNear(segment.targetSphereContainer->position(), Vec3(1, 2, 5.5f));
    EXPECT_EQ(segment.currentLength, 2.5f);
    // The cylinder primitive stands along its y; it must lie along the bone.
    Node* cylinder = segment.lengthScalerContainer->child(0);
    expectNear(cylinder->up(), segment.node().forward());
}

// Makes a skin with colours but no material. The config decides what a flash writes: base and
// shadow for Toony, the single kColor for Matcap.
SegmentSkin skin(ShaderColorConfig config) {
    SegmentSkin s;
    s.usesMaterialColor = true;
    s.materialColor = {0.2f, 0.4f, 0.6f, 1};
    s.materialShadowColor = {0.1f, 0.2f, 0.3f, 1};
    s.shaderColorConfig = config;
    return s;
}

TEST_F(LooseSegmentTest, ColoursNeedASkin) {
    BoneSegmentController& segment = looseSegment();
    const Color before = segment.meshes[0]->material()->color(eng::prop::kBaseColor);
    // No skin has been applied, so neither call may touch the material, not even the tween, which
    // otherwise sets its starting colour at once.
    segment.SetSegmentColor({1, 0, 0, 1}, {0, 1, 0, 1});
    segment.TweenSegmentColor({1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, 0.2f,
                              eng::Ease::Linear);
    EXPECT_EQ(segment.meshes[0]->material()->color(eng::prop::kBaseColor), before);
    EXPECT_EQ(segment.meshes[0]->material()->renderQueue(), BoneSegmentController::kRenderQueue);
}

TEST_F(LooseSegmentTest, ToonyFlashChangesBothColoursAndFadesBack) {
    BoneSegmentController& segment = looseSegment();
    segment.ApplySkin(skin(ShaderColorConfig::Toony));
    // Taken once and read to the end of the test, so it relies on flashes recolouring this
    // material in place instead of swapping it.
    eng::Material& m = *segment.meshes[1]->material();
    EXPECT_EQ(m.color(eng::prop::kBaseColor), skin(ShaderColorConfig::Toony).materialColor);

    const Color flash{1, 0, 0, 1}, flashShadow{0.5f, 0, 0, 1};
    const Color back{0, 1, 0, 1}, backShadow{0, 0.5f, 0, 1};
    segment.TweenSegmentColor(flash, back, flashShadow, backShadow, 0.2f, eng::Ease::Linear);
    // No frame has run since the call: the flash colours must be there immediately.
    EXPECT_EQ(m.color(eng::prop::kBaseColor), flash);
    EXPECT_EQ(m.color(eng::prop::kShadowColor), flashShadow);
    world.frame(0.1f);
    // A second flash kills the first fade and starts again from its own colours.
    segment.TweenSegmentColor(flash, back, flashShadow, backShadow, 0.2f, eng::Ease::Linear);
    EXPECT_EQ(m.color(eng::prop::kBaseColor), flash);
    // Half a second outlasts the 0.2 second fade, so the end colours can be compared exactly.
    for (int i = 0; i < 5; ++i)
        world.frame(0.1f);
    EXPECT_EQ(m.color(eng::prop::kBaseColor), back);
    EXPECT_EQ(m.color(eng::prop::kShadowColor), backShadow);
    EXPECT_FALSE(m.hasColor(eng::prop::kColor));
}

TEST_F(LooseSegmentTest, AFixedColourStopsItsSegmentsFlashOnEveryMeshAndNoOtherSegments) {
    BoneSegmentController& held = looseSegment();
    BoneSegmentController& fading = looseSegment();
    const Color flash{1, 0, 0, 1}, flashShadow{0.5f, 0, 0, 1};
    const Color back{0, 1, 0, 1}, backShadow{0, 0.5f, 0, 1};
    const Color fixed{0, 0, 1, 1}, fixedShadow{0, 0, 0.5f, 1};
    for (BoneSegmentController* segment : {&held, &fading}) {
        segment->ApplySkin(skin(ShaderColorConfig::Toony));
        segment->TweenSegmentColor(flash, back, flashShadow, backShadow, 0.2f, eng::Ease::Linear);
    }
    // Halfway through the 0.2 second fades, so both are still running when the fixed colour
    // arrives.
    world.frame(0.1f);
    held.SetSegmentColor(fixed, fixedShadow);
    // The fades had 0.1 seconds left; one still alive on a held mesh would have painted over the
    // fixed colour by now.
    for (int i = 0; i < 3; ++i)
        world.frame(0.1f);
    // With a single mesh the loop could not show that the fade stops on all of them.
    ASSERT_GT(held.meshes.size(), 1u);
    for (auto& mesh : held.meshes) {
        EXPECT_EQ(mesh->material()->color(eng::prop::kBaseColor), fixed);
        EXPECT_EQ(mesh->material()->color(eng::prop::kShadowColor), fixedShadow);
    }
    for (auto& mesh : fading.meshes) {
        EXPECT_EQ(mesh->material()->color(eng::prop::kBaseColor), back);
        EXPECT_EQ(mesh->material()->color(eng::prop::kShadowColor), backShadow);
    }
}

TEST_F(LooseSegmentTest, MatcapFlashChangesOnlyItsColour) {
    BoneSegmentController& segment = looseSegment();
    segment.ApplySkin(skin(ShaderColorConfig::Matcap));
    eng::Material& m = *segment.meshes[0]->material();
    // Read after the skin is applied, so the comparison at the end shows what the flash changed
    // and not what the skin did.
    const Color base = m.color(eng::prop::kBaseColor), shadow = m.color(eng::prop::kShadowColor);
    segment.TweenSegmentColor({1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 1}, 0.2f,
                              eng::Ease::Linear);
    EXPECT_EQ(m.color(eng::prop::kColor), (Color{1, 0, 0, 1}));
    for (int i = 0; i < 4; ++i)
        world.frame(0.1f);
    EXPECT_EQ(m.color(eng::prop::kColor), (Color{0, 1, 0, 1}));
    EXPECT_EQ(m.color(eng::prop::kBaseColor), base);
    EXPECT_EQ(m.color(eng::prop::kShadowColor), shadow);
}

TEST_F(LooseSegmentTest, SkinMaterialReplacesTheSegmentsOwn) {
    BoneSegmentController& segment = looseSegment();
    SegmentSkin s;
    s.usesMaterial = true;
    s.material = std::make_shared<eng::Material>("gold", eng::ShaderKind::Matcap);
    segment.ApplySkin(s);
    for (auto& mesh : segment.meshes) {
        EXPECT_EQ(mesh->material()->name(), "gold");
        EXPECT_EQ(mesh->material()->renderQueue(), BoneSegmentController::kRenderQueue);
    }
    // Each renderer paints its own copy, so the shop's material stays as it was.
    EXPECT_EQ(s.material->renderQueue(), eng::queue::kGeometry);
}

TEST_F(LooseSegmentTest, HiddenMeshesStayOnTheNode) {
    BoneSegmentController& segment = looseSegment();
    // Hiding works through the renderers, so the node itself stays active.
    segment.SetMeshVisibility(false);
    for (auto& mesh : segment.meshes)
        EXPECT_FALSE(mesh->enabled());
    EXPECT_TRUE(segment.node().activeSelf());
    segment.SetMeshVisibility(true);
    for (auto& mesh : segment.meshes)
        EXPECT_TRUE(mesh->enabled());
}

}  // namespace
