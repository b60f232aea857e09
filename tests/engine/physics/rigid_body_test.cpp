/*
 * Puts rigid bodies through simulation steps and checks the positions, rotations and velocities
 * that come out. The tests set a body up, push it, advance the world with frame() and read the
 * body back. The order of pushing, stepping and reading matters: impulses and velocity changes
 * show at once, while plain forces wait for the next step. Gravity is turned off wherever a test
 * needs exact velocities.
 */
#include <cmath>

#include "physics_fixture.hpp"

using namespace eng;

namespace {
// The track: a static solid box whose top face is at y = 0.
Node& track(World& world) {
    Node& n = world.createNode("track");
    n.setPosition({0, -0.5f, 0});
    n.add<BoxCollider>(Vec3(20, 1, 20));
    return n;
}
}  // namespace

TEST_F(PhysicsTest, BodiesFallAndComeToRestOnAStaticBox) {
    track(world);
    struct Case {
        const char* name;
        std::function<void(Node&)> build;
        float restingHeight;  // of the body node
    };
    const Case cases[] = {
        {"sphere", [](Node& n) { n.add<SphereCollider>(0.5f); }, 0.5f},
        {"box", [](Node& n) { n.add<BoxCollider>(Vec3(1, 0.4f, 1)); }, 0.2f},
        {"capsule lying", [](Node& n) { n.add<CapsuleCollider>(0.25f, 2.0f, Axis::X); }, 0.25f},
        // A compound body: the collider sits on a child node below the body's origin.
        {"compound",
         [this](Node& n) {
             // The sphere's lowest point is 1 + 0.5 below the body's node, so the node itself
             // comes to rest at 1.5.
             Node& part = world.createNode("part", &n);
             part.setLocalPosition({0, -1, 0});
             part.add<SphereCollider>(0.5f);
         },
         1.5f},
    };
    // Bodies stand at x = -8, -4, 0 and 4, far enough apart not to touch and within the track's
    // half width of 10.
    float x = -8;
    for (const Case& c : cases) {
        Node& n = node(c.name, {x, 3, 0});
        x += 4;
        c.build(n);
        RigidBody& body = n.add<RigidBody>();
        // After a third of a second the body must have dropped by more than 0.5 from its start at
        // 3. The next 220 frames let it land and lose its speed.
        frame(20);
        EXPECT_LT(n.position().y, 2.5f) << c.name;  // it falls
        frame(220);
        EXPECT_NEAR(n.position().y, c.restingHeight, 0.03f) << c.name;
        EXPECT_LT(glm::length(body.velocity()), 0.05f) << c.name;
        EXPECT_LT(math::angle(n.rotation(), math::identity()), 2.0f) << c.name;
    }
}

TEST_F(PhysicsTest, KinematicBodiesAreMovedOnlyByTheirTransform) {
    Node& n = node("shard", {0, 5, 0});
    n.add<SphereCollider>(0.5f);
    RigidBody& body = n.add<RigidBody>();
    body.setKinematic(true);
    // These pushes must be dropped, not kept for later: a stored impulse would throw the body
    // upwards once it is released below, and the last check would fail.
    body.addForce({0, 100, 0}, ForceMode::Impulse);
    body.addExplosionForce(100, {0, 4, 0}, 5, 0, ForceMode::Impulse);
    frame(30);
    EXPECT_EQ(n.position(), Vec3(0, 5, 0));
    EXPECT_EQ(body.velocity(), Vec3(0));

    body.setKinematic(false);  // released at the hit: now gravity takes it
    frame(30);
    EXPECT_LT(n.position().y, 4.0f);
}

TEST_F(PhysicsTest, AngularVelocityIsClampedToTheBodysMaximum) {
    Node& n = node("segment", {0, 0, 0});
    n.add<CapsuleCollider>(0.1f, 1.0f);
    RigidBody& body = n.add<RigidBody>();
    body.setUseGravity(false);
    // Without drag the spin keeps its speed, so the angle after 60 frames can be computed exactly.
    body.setAngularDrag(0);
    // The vector is about 509 long and is cut to the default limit of 7 as a whole. Its direction
    // stays, which is why x and z must remain equal.
    body.setAngularVelocity({360, 0, 360});  // "random 0..360" values
    EXPECT_NEAR(glm::length(body.angularVelocity()), 7.0f, 1e-4f);
    EXPECT_NEAR(body.angularVelocity().x, body.angularVelocity().z, 1e-4f);

    body.setMaxAngularVelocity(15);
    body.setAngularVelocity({0, 100, 0});
    EXPECT_NEAR(body.angularVelocity().y, 15.0f, 1e-4f);
    frame(60);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 15.0f, 1e-3f);
    // One second at 15 rad/s about y: 859.4 degrees, which is 139.4 past two full turns.
    EXPECT_NEAR(math::angle(n.rotation(), math::identity()), 139.44f, 1.0f);
    // A spin about y leaves the up axis where it was, so any tilt would show here.
    EXPECT_NEAR(glm::length(n.up() - math::kUp), 0, 1e-3f);
    // Lowering the limit also cuts the spin the body already has, without a new call to
    // setAngularVelocity.
    body.setMaxAngularVelocity(2);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, ExplosionPushesAwayFromItsPointFadingToNothingAtTheRadius) {
    auto brick = [this](const char* name, Vec3 at) -> RigidBody& {
        Node& n = node(name, at);
        n.add<BoxCollider>(Vec3(0.2f));
        RigidBody& b = n.add<RigidBody>();
        b.setUseGravity(false);
        return b;
    };
    RigidBody& nearBrick = brick("near", {2, 0, 0});
    RigidBody& farBrick = brick("far", {8, 0, 0});
    // Half a unit beyond the radius of 10, so it must get no push at all.
    RigidBody& outside = brick("outside", {0, 0, 10.5f});
    RigidBody& heavy = brick("heavy", {-2, 0, 0});
    heavy.setMass(4);
    for (RigidBody* b : {&nearBrick, &farBrick, &outside, &heavy})
        b->addExplosionForce(10, {0, 0, 0}, 10, 0, ForceMode::Impulse);

    // The push fades linearly with distance: at 2 of 10 it is 10 * 0.8 = 8, at 8 of 10 it is 2. An
    // impulse is divided by the mass, so the heavy brick gets 8 / 4 = 2, towards negative x.
    EXPECT_NEAR(nearBrick.velocity().x, 10 * (1 - 0.2f), 1e-4f);  // impulse: at once
    EXPECT_NEAR(farBrick.velocity().x, 10 * (1 - 0.8f), 1e-4f);
    EXPECT_NEAR(heavy.velocity().x, -10 * (1 - 0.2f) / 4, 1e-4f);
    EXPECT_EQ(outside.velocity(), Vec3(0));
    EXPECT_NEAR(nearBrick.velocity().y, 0, 1e-5f);

    // The upward modifier lowers the point for the direction: pieces fly up and out.
    RigidBody& lifted = brick("lifted", {0, 0, -3});
    lifted.addExplosionForce(10, {0, 0, 0}, 10, 3, ForceMode::Impulse);
    Vec3 v = lifted.velocity();
    EXPECT_GT(v.y, 0);
    EXPECT_NEAR(v.y, -v.z, 1e-4f);  // from (0, -3, 0) towards (0, 0, -3): 45 degrees up
    // The strength still comes from the distance to the real point, 3 of 10, which leaves 0.7.
    // Only the direction uses the lowered point.
    EXPECT_NEAR(glm::length(v), 10 * 0.7f, 1e-4f);

    // As a force it acts over one step: dv = F * step / mass.
    RigidBody& pushed = brick("pushed", {0, 5, 0});
    pushed.addExplosionForce(60, {0, 0, 0}, 10, 0, ForceMode::Force);
    // The force is only stored so far. The step below turns it into velocity: half strength at
    // distance 5, so 60 * 0.5 / 60 = 0.5.
    EXPECT_EQ(pushed.velocity(), Vec3(0));
    frame();
    EXPECT_NEAR(pushed.velocity().y, 60 * 0.5f / 60.0f, 1e-4f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedAfterOneStep;  // mass 2, push 6 along x
    };
    // Force gives 6 / 2 / 60 = 0.05 in one step and Impulse gives 3 at once. VelocityChange
    // ignores the mass and gives the full 6.
    const Case cases[] = {
        {ForceMode::Force, 6 / 2.0f / 60},
        {ForceMode::Impulse, 6 / 2.0f},
        {ForceMode::VelocityChange, 6},
    };
    for (const Case& c : cases) {
        Node& n = node("body");
        RigidBody& body = n.add<RigidBody>();
        body.setUseGravity(false);
        body.setMass(2);
        body.addForce({6, 0, 0}, c.mode);
        frame();
        EXPECT_NEAR(body.velocity().x, c.expectedAfterOneStep, 1e-4f);
        // If the force were not cleared after its step, the first case would read 0.1 here.
        frame();  // a force lasts one step only
        EXPECT_NEAR(body.velocity().x, c.expectedAfterOneStep, 1e-4f);
        world.destroy(n);
    }
}

TEST_F(PhysicsTest, MovingBodyHitsAnotherAndPassesOnItsMomentum) {
    auto ball = [this](const char* name, Vec3 at) -> RigidBody& {
        Node& n = node(name, at);
        n.add<SphereCollider>(0.5f);
        RigidBody& b = n.add<RigidBody>();
        b.setUseGravity(false);
        b.setFriction(0);
        return b;
    };
    RigidBody& striker = ball("striker", {-3, 0, 0});
    RigidBody& target = ball("target", {0, 0, 0});
    // With equal masses and full bounce on both sides, a head-on hit swaps the velocities: the
    // striker stops and the target leaves with about 5.
    striker.setRestitution(1);
    target.setRestitution(1);
    striker.setVelocity({5, 0, 0});
    // The surfaces are 2 units apart, so at speed 5 they meet after 0.4 seconds. The rest of the
    // second lets the balls separate.
    frame(60);
    EXPECT_NEAR(striker.velocity().x + target.velocity().x, 5, 0.05f);  // momentum kept
    EXPECT_GT(target.velocity().x, 4.5f);
    EXPECT_LT(striker.velocity().x, 0.5f);
    EXPECT_GT(target.node().position().x - striker.node().position().x, 1.0f);
}

TEST_F(PhysicsTest, BadBodySettingsAreRefusedWithAnError) {
    RigidBody& body = node("body").add<RigidBody>();
    body.setMass(-1);
    body.setMass(0);
    body.setVelocity({NAN, 0, 0});
    body.addForce({0, INFINITY, 0});
    body.addExplosionForce(10, {0, 0, 0}, 0);
    // One error for each refused call: two masses, the velocity, the force and the zero radius.
    // The mass keeps its default of 1.
    EXPECT_EQ(errors.size(), 5u);
    EXPECT_EQ(body.mass(), 1.0f);
    EXPECT_EQ(body.velocity(), Vec3(0));
    // The step would carry a stored infinite force into the position, so finite coordinates
    // afterwards show that nothing bad was kept.
    frame();
    EXPECT_TRUE(std::isfinite(body.node().position().y));
}

TEST_F(PhysicsTest, StackedBricksSettleAsleepAndAnExplosionWakesThem) {
    track(world);
    std::vector<RigidBody*> bricks;
    for (int i = 0; i < 4; ++i) {
        // Bricks are 0.5 high and start 0.01 above their resting height. Each is shifted by 0.05
        // along x, so the stack leans a little but must stay up without sliding.
        Node& n = node("brick", {0.05f * i, 0.26f + 0.5f * i, 0});
        n.add<BoxCollider>(Vec3(1, 0.5f, 0.5f));
        bricks.push_back(&n.add<RigidBody>());
    }
    frame(300);
    for (int i = 0; i < 4; ++i) {
        Node& n = bricks[i]->node();
        EXPECT_TRUE(bricks[i]->isSleeping()) << i;
        EXPECT_NEAR(n.position().y, 0.25f + 0.5f * i, 0.02f) << i;
        EXPECT_NEAR(n.position().x, 0.05f * i, 0.02f) << i;
        EXPECT_LT(math::angle(n.rotation(), math::identity()), 1.0f) << i;
    }
    // The blast point lies behind the stack at z = -1, so the push goes towards positive z. A
    // brick that stayed asleep would not move, and the position check would catch it.
    for (RigidBody* b : bricks)
        b->addExplosionForce(8, {0, 1, -1}, 20, 1, ForceMode::Impulse);
    frame(30);
    for (RigidBody* b : bricks) {
        EXPECT_FALSE(b->isSleeping());
        EXPECT_GT(b->node().position().z, 1.0f);  // thrown away from the point
    }
}
