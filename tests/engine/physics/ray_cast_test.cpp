/*
 * Checks ray casts against colliders: the geometry of each shape, which hit is chosen, what is
 * skipped, and whether a cast notices changes made since the one before. The change tests share a
 * pattern: cast once so that the physics can store what it knows, alter the scene, cast again and
 * compare. Their tables hold the alteration as a function, and each round destroys its nodes and
 * runs a frame so that the next starts clear. Errors logged by a cast land in the fixture's list.
 */
#include "physics_fixture.hpp"

using namespace eng;

namespace {
::testing::AssertionResult near3(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    // Success is the tested side on purpose: a comparison with NaN is false, so a NaN in either
    // vector counts as a mismatch.
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}
}  // namespace

// The shapes stand far enough apart that each ray meets just the one it is meant for. Box sizes
// are full widths, so a box of size 2 at z = 10 has its near face at z = 9.
TEST_F(PhysicsTest, RayHitsEachShapeWithPointNormalAndDistance) {
    Node& box = node("box", {0, 0, 10});
    box.add<BoxCollider>(Vec3(2, 2, 2));
    Node& tilted = node("tilted", {20, 0, 10});
    tilted.setEulerAngles({0, 45, 0});
    tilted.add<BoxCollider>(Vec3(2, 2, 2));
    Node& ball = node("ball", {0, 10, 10});
    ball.add<SphereCollider>(1.5f);
    Node& pill = node("pill", {0, -10, 10});
    pill.add<CapsuleCollider>(0.5f, 4.0f, Axis::X);
    Node& stretched = node("stretched", {0, 20, 10});
    stretched.setLocalScale({1, 1, 3});
    stretched.add<SphereCollider>(1.0f);  // scaled by its largest factor: radius 3

    struct Case {
        Vec3 origin, direction;
        Node* expected;
        Vec3 point, normal;
        float distance;
    };
    // Half the diagonal of the tilted box, whose corner points at the ray's side. The ray passes
    // 0.3 beside the centre, so it enters at 10 - (side - 0.3), about 8.886, on a slanted face
    // where the normal is clear; straight through the centre it would strike the edge between two
    // faces.
    const float side = std::sqrt(2.0f);
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, &box, {0, 0, 9}, {0, 0, -1}, 9},
        {{5, 0.5f, 10}, {-1, 0, 0}, &box, {1, 0.5f, 10}, {1, 0, 0}, 4},
        {{0, 5, 10}, {0, -1, 0}, &box, {0, 1, 10}, {0, 1, 0}, 4},  // starts above the box
        {{20.3f, 0, 0},
         {0, 0, 1},
         &tilted,
         {20.3f, 0, 10.3f - side},
         {0.7071f, 0, -0.7071f},
         10.3f - side},
        {{0, 10, 0}, {0, 0, 2}, &ball, {0, 10, 8.5f}, {0, 0, -1}, 8.5f},  // direction normalised
        {{-1, -10, 0}, {0, 0, 1}, &pill, {-1, -10, 9.5f}, {0, 0, -1}, 9.5f},  // round side
        {{-10, -10, 10}, {1, 0, 0}, &pill, {-2, -10, 10}, {-1, 0, 0}, 8},     // end cap
        {{0, 20, 0}, {0, 0, 1}, &stretched, {0, 20, 7}, {0, 0, -1}, 7},
    };
    for (const Case& c : cases) {
        auto hit = physics.rayCast({c.origin, c.direction}, 100);
        // An empty hit must end the test here, since the lines below read through it.
        ASSERT_TRUE(hit) << c.expected->name();
        EXPECT_EQ(&hit->collider->node(), c.expected);
        EXPECT_TRUE(near3(hit->point, c.point)) << c.expected->name();
        EXPECT_TRUE(near3(hit->normal, c.normal)) << c.expected->name();
        // The distance is in world units even when the direction is not of unit length: the ball's
        // ray has length 2 and still reports 8.5, not 4.25.
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.expected->name();
    }
}

TEST_F(PhysicsTest, RayTakesTheNearestHitOnTheMaskedLayersOnly) {
    int track = world.layer("Track");
    Node& near = node("near", {0, 0, 5});
    // A default box is one unit wide, so far's near face is at 9.5, which the distances below
    // depend on.
    near.add<BoxCollider>();
    Node& far = node("far", {0, 0, 10});
    far.add<BoxCollider>();
    far.setLayer(track);
    Node& gem = node("gem", {0, 0, 3});
    gem.add<SphereCollider>(0.5f).setTrigger(true);  // triggers are hit as well

    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto any = physics.rayCast(ray);
    ASSERT_TRUE(any);
    EXPECT_EQ(&any->collider->node(), &gem);
    // The mask leaves out gem and near, although both stand closer on the same line.
    auto onTrack = physics.rayCast(ray, 100, world.layerMask({"Track"}));
    ASSERT_TRUE(onTrack);
    EXPECT_EQ(&onTrack->collider->node(), &far);
    EXPECT_NEAR(onTrack->distance, 9.5f, 1e-4f);
    EXPECT_FALSE(physics.rayCast(ray, 9.4f, 1u << track));  // too short
    // No collider here is on this layer, so the ray passes through them all.
    EXPECT_FALSE(physics.rayCast(ray, 100, world.layerMask({"MetaBarrier"})));
}

TEST_F(PhysicsTest, RayIgnoresWhatItStartsInsideAndWhatIsSwitchedOff) {
    Node& around = node("around", {0, 0, 0});
    // The origin lies inside this sphere, and the ray must not report the far side at distance 2
    // on its way out.
    around.add<SphereCollider>(2.0f);
    Node& behind = node("behind", {0, 0, 6});
    behind.add<BoxCollider>();
    // This box and the hidden one stand between the start and the expected hit, so either would
    // win if it still counted.
    Node& off = node("off", {0, 0, 4});
    off.add<BoxCollider>().setEnabled(false);
    Node& hidden = node("hidden", {0, 0, 3});
    hidden.add<BoxCollider>();
    hidden.setActive(false);

    auto hit = physics.rayCast({{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->node(), &behind);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-4f);
}

TEST_F(PhysicsTest, RayWithoutDirectionIsAnErrorAndHitsNothing) {
    // The box spans the origin, so a valid ray along +z from here would hit it at distance 15; the
    // misses below come from the bad input alone.
    node("box", {0, 0, 0}).add<BoxCollider>(Vec3(10));
    EXPECT_FALSE(physics.rayCast({{0, 0, -20}, {0, 0, 0}}));
    // The direction is fine this time; the negative length is what gets refused, with an error of
    // its own.
    EXPECT_FALSE(physics.rayCast({{0, 0, -20}, {0, 0, 1}}, -1));
    EXPECT_EQ(errors.size(), 2u);
}

// Ray casts keep each collider's bounds between casts; whatever moves, resizes, joins,
// leaves or changes layer after a cast must show in the next one.
TEST_F(PhysicsTest, RaySeesEveryChangeMadeSinceTheLastCast) {
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so a change reaches the
        // scene through these three parameters.
        void (*change)(World& world, Node& holder, Node& target);
        float expected;    // the distance of the hit, or 0 for none
        float startX = 0;  // where the target starts across the ray
    };
    const Case cases[] = {
        {"nothing changed", [](World&, Node&, Node&) {}, 9.5f},
        {"moved off the ray",
         [](World&, Node&, Node& t) {
             // The holder starts at the origin without rotation, so local and world positions
             // agree until a case moves it.
             t.setLocalPosition({5, 0, 10});
         },
         0},
        {"moved onto the ray",
         [](World&, Node&, Node& t) {
             t.setLocalPosition({0, 0, 10});
         },
         9.5f, 2},
        {"carried onto the ray by its parent",
         [](World&, Node& h, Node&) {
             // The target starts at (2, 0, 10), and the holder's move brings it to (0, 0, 6), with
             // its near face at 5.5. The target's local position never changes, so the update has
             // to come down from the parent.
             h.setPosition({-2, 0, -4});
         },
         5.5f, 2},
        {"carried nearer by its parent",
         [](World&, Node& h, Node&) {
             h.setPosition({0, 0, -4});
         },
         5.5f},
        {"grown across the ray from beside it",
         [](World&, Node&, Node& t) { t.get<BoxCollider>()->setSize(Vec3(5)); }, 7.5f, 2},
        {"moved to another layer", [](World& w, Node&, Node& t) { t.setLayer(w.layer("Scenery")); },
         0},
        {"hidden", [](World&, Node&, Node& t) { t.setActive(false); }, 0},
        {"a newcomer in front",
         [](World& w, Node&, Node&) {
             // Made as a root rather than under the holder, so destroying the holder does not
             // remove it; the clean-up below finds it by this name.
             Node& wall = w.createNode("wall");
             wall.setPosition({0, 0, 3});
             wall.setLayer(w.layer("Track"));
             wall.add<BoxCollider>();
         },
         2.5f},
        {"its parent waiting to be destroyed", [](World& w, Node& h, Node&) { w.destroy(h); }, 0},
        {"destroyed",
         [](World& w, Node&, Node& t) {
             // The frame lets the removal go through, whereas the case before casts while the
             // destroy is still pending. The target must not be used after this.
             w.destroy(t);
             w.frame(1.0 / 60);
         },
         0},
    };
    const uint32_t track = world.layerMask({"Track"});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& holder = node("holder");
        Node& target = node("target", {c.startX, 0, 10}, &holder);
        target.setLayer(world.layer("Track"));
        target.add<BoxCollider>();
        // Also checks the starting scene: a target starting at x = 2 spans 1.5 to 2.5 and leaves
        // the ray free.
        EXPECT_EQ(physics.rayCast(ray, 100, track).has_value(), c.startX == 0);  // kept from now
        c.change(world, holder, target);
        auto hit = physics.rayCast(ray, 100, track);
        if (c.expected == 0) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->distance, c.expected, 1e-4f);
        }
        world.destroy(holder);
        // A wall left standing would be hit at 2.5 in the following cases, two of which expect no
        // hit.
        for (Node* n : world.roots())
            if (n->name() == "wall") world.destroy(*n);
        frame();
    }
}

// A ray across the track looks only at the colliders beside its stretch of track; one that
// comes there by any means after a cast must be found by the next, and one that leaves
// must not be. A row of boxes along the track keeps the search from seeing everything.
TEST_F(PhysicsTest, RayAcrossTheTrackSeesEveryColliderThatCameNearOrLeft) {
    struct Case {
        const char* name;
        float startZ;  // where the target starts along the track
        bool startsEnabled;
        bool startsOnTrack;
        void (*change)(World& world, Node& holder, Node& target);
        float expected;  // the distance of the hit, or 0 for none
    };
    const Case cases[] = {
        {"moved along the track onto the ray", 40, true, true,
         [](World&, Node&, Node& t) {
             t.setLocalPosition({0, 0, 0});
         },
         4.5f},
        {"moved along the track off the ray", 0, true, true,
         [](World&, Node&, Node& t) {
             t.setLocalPosition({0, 0, 40});
         },
         0},
        {"carried onto the ray by its parent", 40, true, true,
         [](World&, Node& h, Node&) {
             h.setPosition({0, 0, -40});
         },
         4.5f},
        {"grown along the track to reach the ray", 3, true, true,
         [](World&, Node&, Node& t) {
             // At z = 3 with length 1 the box ends at 2.5, short of the ray; with length 7 it
             // reaches back to -0.5. Its height stays 1, so the top is still 4.5 below the ray's
             // start.
             t.get<BoxCollider>()->setSize({1, 1, 7});
         },
         4.5f},
        {"enabled", 0, false, true,
         [](World&, Node&, Node& t) { t.get<BoxCollider>()->setEnabled(true); }, 4.5f},
        {"disabled", 0, true, true,
         [](World&, Node&, Node& t) { t.get<BoxCollider>()->setEnabled(false); }, 0},
        {"moved onto the track's layer", 0, true, false,
         [](World& w, Node&, Node& t) { t.setLayer(w.layer("Track")); }, 4.5f},
        {"moved off the track's layer", 0, true, true,
         [](World& w, Node&, Node& t) { t.setLayer(w.layer("Scenery")); }, 0},
        {"destroyed", 0, true, true,
         [](World& w, Node&, Node& t) {
             w.destroy(t);
             w.frame(1.0 / 60);
         },
         0},
    };
    const int trackLayer = world.layer("Track");
    const uint32_t track = 1u << trackLayer;
    for (int i = 0; i < 60; ++i) {  // the row, beside the ray but never under it
        // Posts stand every 2 units from z = -60 to 58, and at x = 3 they reach in no further than
        // 2.5, so the ray at x = 0 misses them.
        Node& post = node("post", {3, 0, i * 2.0f - 60});
        post.setLayer(trackLayer);
        post.add<BoxCollider>();
    }
    const Ray down{{0, 5, 0}, {0, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& holder = node("holder");
        Node& target = node("target", {0, 0, c.startZ}, &holder);
        // Otherwise the target keeps the layer a new node gets, which the mask leaves out.
        if (c.startsOnTrack) target.setLayer(trackLayer);
        target.add<BoxCollider>().setEnabled(c.startsEnabled);
        // The target is under the ray at the start only when it stands at z = 0, is enabled and is
        // on the track's layer. A start at z = 3 does not reach it.
        const bool hitBefore = c.startsEnabled && c.startsOnTrack && c.startZ == 0;
        EXPECT_EQ(physics.rayCast(down, 100, track).has_value(), hitBefore);
        frame();  // the physics step reads the target as well: its caches are warm
        // Cast again after the frame, so that the change is made against whatever the physics step
        // stored as well as the first cast.
        EXPECT_EQ(physics.rayCast(down, 100, track).has_value(), hitBefore);
        c.change(world, holder, target);
        auto hit = physics.rayCast(down, 100, track);
        if (c.expected == 0) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            // Makes sure the hit is the target and not one of the posts in the row.
            EXPECT_EQ(&hit->collider->node(), &target);
            EXPECT_NEAR(hit->distance, c.expected, 1e-4f);
        }
        world.destroy(holder);
        frame();
    }
}

// Of colliders hit at the very same distance the one made first wins, wherever the
// others have been moved to and back since.
TEST_F(PhysicsTest, RayTiesGoToTheColliderMadeFirst) {
    const int trackLayer = world.layer("Track");
    std::vector<Node*> boxes;
    // All four tops are at y = 0.5, so the distance is 4.5 for each. The length of 2 lets the box
    // at z = 0.5 cover the ray as well, from -0.5 to 1.5, which adds a tie from a different
    // position.
    for (float z : {0.0f, 0.0f, 0.0f, 0.5f}) {
        Node& box = node("box", {0, 0, z});
        box.setLayer(trackLayer);
        box.add<BoxCollider>(Vec3(1, 1, 2));
        boxes.push_back(&box);
    }
    const Ray down{{0, 5, 0}, {0, -1, 0}};
    auto first = physics.rayCast(down, 100, 1u << trackLayer);
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->collider->node(), boxes[0]);
    // The first one goes far along the track and comes back behind the others.
    boxes[0]->setPosition({0, 0, 80});
    auto without = physics.rayCast(down, 100, 1u << trackLayer);
    ASSERT_TRUE(without);
    // With the first box out of reach, the tie passes to the next one made.
    EXPECT_EQ(&without->collider->node(), boxes[1]);
    boxes[0]->setPosition({0, 0, 0});
    // Sets the second box again after the first has returned, so that the latest move is not the
    // winner's. Negative zero is the same place with another bit pattern, and it must not upset
    // the tie.
    boxes[1]->setPosition({0, 0, -0.0f});
    auto again = physics.rayCast(down, 100, 1u << trackLayer);
    ASSERT_TRUE(again);
    EXPECT_EQ(&again->collider->node(), boxes[0]);
    // Exact equality is meant: coming back to the same position must give the very same distance,
    // or the tie would be decided by rounding.
    EXPECT_EQ(again->distance, first->distance);
}
