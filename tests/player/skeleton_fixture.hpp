/*
 * Loads the rig content, turns it into templates and builds the skeleton under a character node
 * before each test. Load and build problems gather in one list, which SetUp leaves for the tests
 * to inspect. Physics is not installed here, so a test that needs it adds it.
 */
#pragma once
// A world with one character skeleton built from the shipped rig content.
#include <gtest/gtest.h>

#include "engine/anim/animation.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tweens.hpp"
#include "player/rig_templates.hpp"

struct CountingHost : SkeletonHost {
    int widthChanges = 0, heightChanges = 0, sizeChanges = 0;
    void OnSkeletonWidthChanged() override { ++widthChanges; }
    void OnSkeletonHeightChanged() override { ++heightChanges; }
    void OnSkeletonSizeChanged() override { ++sizeChanges; }
};

class SkeletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Tweens::install(world);
        eng::Animation::install(world);
        rig = loadRigContent(BONERUN_CONTENT_DIR, problems);
        templates = buildRigTemplates(world, rig.tuning.segment);
        character = &world.createNode("Character");
        yAdjustment = &world.createNode("yAdjustment", character);
        skeleton = &buildSkeleton(world, *character, *yAdjustment, templates, rig, problems);
    }

    // A joint's world position as the figure reads it: x spread about the rig's centre.
    eng::Vec3 scaled(const eng::Node& joint) const {
        // Only x is scaled: with a multiplier of 2, a joint at (0.3, 1, 0) reads as (0.6, 1, 0).
        eng::Vec3 p = joint.position();
        p.x *= skeleton->xMultiplier;
        return p;
    }
    eng::Vec3 lift() const { return yAdjustment->position(); }

    // Declared first so that it is destroyed last, after the templates built from it.
    eng::World world;
    content::Problems problems;
    RigContent rig;
    RigTemplates templates;
    eng::Node* character = nullptr;
    eng::Node* yAdjustment = nullptr;
    SkeletonController* skeleton = nullptr;
    // SetUp does not connect this, so its counts stay at zero until a test does.
    CountingHost host;
};

inline void expectNear(const eng::Vec3& a, const eng::Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
