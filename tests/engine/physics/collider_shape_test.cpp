/*
 * Checks collider geometry from the component down to the contact points. The first tests turn
 * colliders on scaled, rotated nodes into world shapes, fit them to mesh bounds and feed them bad
 * sizes. The later ones skip the world and pass shapes straight to the overlap and contact
 * functions, with distances chosen close to the limit on either side.
 */
#include "engine/physics/narrow_phase.hpp"
#include "physics_fixture.hpp"

using namespace eng;
using physics::Shape;

namespace {
::testing::AssertionResult near3(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Takes half extents, measured along the box's own axes after the turn about y.
Shape box(Vec3 center, Vec3 half, float yawDegrees = 0) {
    Quat q = math::euler(0, yawDegrees, 0);
    const Vec3 axes[3] = {q * math::kRight, q * math::kUp, q * math::kForward};
    return Shape::box(center, axes, half);
}
}  // namespace

TEST_F(PhysicsTest, ShapesFollowNonUniformScaleAndRotationOfParents) {
    Node& parent = node("parent", {1, 0, 0});
    parent.setLocalScale({2, 3, 1});
    Node& child = node("child", {0, 0, 0}, &parent);
    child.setLocalPosition({0, 1, 0});

    // Capsule: the length takes the scale along its axis, the radius the larger other one.
    auto& capsule = child.add<CapsuleCollider>(0.5f, 2.0f);
    // The child is at (1, 3, 0) in the world. Height 2 times the y scale 3 gives 6, and radius 0.5
    // times the larger of 2 and 1 gives 1. The core segment is shorter than the capsule by one
    // radius at each end, so it runs from 3 - 2 to 3 + 2.
    Shape s = capsule.worldShape();
    EXPECT_NEAR(s.radius, 1.0f, 1e-5f);
    EXPECT_TRUE(near3(s.p0, {1, 1, 0}));
    EXPECT_TRUE(near3(s.p1, {1, 5, 0}));

    // Box under a parent turned a quarter about y: its x extent now runs along world z.
    parent.setEulerAngles({0, 90, 0});
    auto& cube = child.add<BoxCollider>(Vec3(1, 1, 1), Vec3(0.5f, 0, 0));
    physics::Aabb b = cube.worldBounds();
    // The local offset 0.5 is scaled to 1 along x, and the turn carries it to -z. The scaled size
    // (2, 3, 1) swaps x and z in the same way.
    EXPECT_TRUE(near3((b.min + b.max) * 0.5f, {1, 3, -1}));
    EXPECT_TRUE(near3(b.max - b.min, {1, 3, 2}));
}

TEST_F(PhysicsTest, CollidersFitToLocalBounds) {
    Node& n = node("mesh");
    auto& sphere = n.add<SphereCollider>();
    sphere.fitTo({0, 1, 0}, {1, 2, 1});
    // Half of the largest extent, so the sphere covers the longest side.
    EXPECT_EQ(sphere.radius(), 1.0f);
    EXPECT_EQ(sphere.center(), Vec3(0, 1, 0));

    struct Case {
        Vec3 size;
        Axis axis;
        float height, radius;
    };
    const Case cases[] = {
        {{1, 2, 1}, Axis::Y, 2, 0.5f},        // a cylinder mesh
        {{3, 1, 0.5f}, Axis::X, 3, 0.5f},     // lying along x
        {{0.2f, 0.4f, 5}, Axis::Z, 5, 0.2f},  // a bar along z
    };
    for (const Case& c : cases) {
        auto& capsule = n.add<CapsuleCollider>();
        // The longest extent sets the axis and height, and the larger of the other two sets the
        // radius: (3, 1, 0.5) gives x, 3 and 1 / 2.
        capsule.fitTo(Vec3(0), c.size);
        EXPECT_EQ(capsule.axis(), c.axis);
        EXPECT_FLOAT_EQ(capsule.height(), c.height);
        EXPECT_FLOAT_EQ(capsule.radius(), c.radius);
    }
    auto& cube = n.add<BoxCollider>();
    cube.fitTo({0, 0.5f, 0}, {2, -1, 3});  // a mirrored mesh still has a positive size
    EXPECT_EQ(cube.size(), Vec3(2, 1, 3));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PhysicsTest, BadColliderSizesAreRefusedWithAnError) {
    auto& capsule = node("c").add<CapsuleCollider>(0.5f, 2.0f);
    capsule.setRadius(-1);
    capsule.setHeight(NAN);
    capsule.setCenter({INFINITY, 0, 0});
    // Each refused setter reports once, through the fixture's log sink, and leaves the old value
    // in place.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(capsule.radius(), 0.5f);
    EXPECT_EQ(capsule.height(), 2.0f);
    EXPECT_EQ(capsule.center(), Vec3(0));
}

TEST(ShapeOverlap, TouchingAndNearMisses) {
    struct Case {
        const char* what;
        Shape a, b;
        bool overlap;
    };
    // A round shape with two equal end points is a sphere. The corner sphere is 0.3 * sqrt(3) =
    // 0.52 away, just over its radius 0.5, although the bounding boxes overlap. The two slanted
    // capsules pass the box edge at 0.35 and 0.49 against a radius of 0.4. A box turned by 45
    // degrees reaches 1.41 along x, so it meets a face at 1.3 but not one at 1.9.
    const Case cases[] = {
        {"sphere on box face", Shape::round({0, 1.4f, 0}, {0, 1.4f, 0}, 0.5f),
         box({0, 0, 0}, {1, 1, 1}), true},
        {"sphere off box corner", Shape::round({1.3f, 1.3f, 1.3f}, {1.3f, 1.3f, 1.3f}, 0.5f),
         box({0, 0, 0}, {1, 1, 1}), false},
        // Only the middle of the capsule comes near the corner.
        {"capsule across a box corner", Shape::round({2, 0.5f, 0}, {0.5f, 2, 0}, 0.4f),
         box({0, 0, 0}, {1, 1, 1}), true},
        {"capsule passing a box corner", Shape::round({2.2f, 0.5f, 0}, {0.5f, 2.2f, 0}, 0.4f),
         box({0, 0, 0}, {1, 1, 1}), false},
        {"capsule through a box", Shape::round({-5, 0, 0}, {5, 0, 0}, 0.1f),
         box({0, 0, 0}, {1, 1, 1}), true},
        {"parallel capsules", Shape::round({0, 0, 0}, {0, 4, 0}, 0.5f),
         Shape::round({0.9f, 1, 0}, {0.9f, 3, 0}, 0.5f), true},
        {"crossed capsules apart", Shape::round({-2, 0, 0}, {2, 0, 0}, 0.2f),
         Shape::round({0, 0.5f, -2}, {0, 0.5f, 2}, 0.2f), false},
        {"turned box beside a box", box({0, 0, 0}, {1, 1, 1}, 45), box({2.9f, 0, 0}, {1, 1, 1}, 0),
         false},
        {"turned boxes touching", box({0, 0, 0}, {1, 1, 1}, 45), box({2.3f, 0, 0}, {1, 1, 1}, 0),
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(physics::overlaps(c.a, c.b), c.overlap) << c.what;
        // The answer must not depend on the order of the arguments, whichever kinds of shape meet.
        EXPECT_EQ(physics::overlaps(c.b, c.a), c.overlap) << c.what;
    }
}

TEST(ShapeContacts, BoxRestingOnBoxTouchesAtItsFourLowerCorners) {
    physics::ContactPoint points[physics::kMaxContacts];
    Shape top = box({0.3f, 0.99f, 0}, {0.5f, 0.5f, 0.5f});
    Shape ground = box({0, 0, 0}, {5, 0.5f, 5});
    // The top box's underside is at 0.99 - 0.5 = 0.49, which is 0.01 below the ground's upper face
    // at 0.5. The points lie on the sunken corners, and the normal points from the second shape
    // towards the first.
    int count = physics::findContacts(top, ground, points);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(near3(points[i].normal, math::kUp));
        EXPECT_NEAR(points[i].depth, 0.01f, 1e-4f);
        EXPECT_NEAR(points[i].point.y, 0.49f, 1e-4f);
    }
}
