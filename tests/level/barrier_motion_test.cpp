// Road barriers, bars and platforms on their own: set-up, motion, throws and breaks.
#include <cmath>

#include "barrier_fixture.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "player/player_controller.hpp"
#include "track_items/crossbar_barrier_controller.hpp"
#include "track_items/road_barrier_controller.hpp"
#include "track_items/rotating_bar_controller.hpp"
#include "track_items/rotating_platform_controller.hpp"

namespace {

using eng::Vec3;
using CrossSize = CrossbarBarrierController::BarrierVerticalSize;
using BarSize = RotatingBarController::BarrierVerticalSize;

// Adds a runner to throw from and two readings of a bar's pose. Tests spawn a barrier, initialise
// it, throw or break it, and then compare velocity, height or yaw.
class Barriers : public BarrierFixture {
  protected:
    // Something to throw a barrier away from: a bare player component on a node.
    PlayerController& playerAt(Vec3 position) {
        eng::Node& n = world().createNode("Runner");
        n.setPosition(position);
        return n.add<PlayerController>();
    }
    // The height is local to the bar's own root, so where the bar stands does not change it.
    float barHeight(const BarBarrier& bar) { return bar.yPosition->localPosition().y; }
    // Wrapping lets a backward turn compare directly with a negative number: 340 degrees reads as
    // -20.
    static float yaw(const eng::Node& n) { return eng::math::wrapAngle180(n.eulerAngles().y); }
};

TEST_F(Barriers, ARoadBarrierFliesAwayFromTheRunnerAndUpAtASpeedInItsRange) {
    struct Case {
        Vec3 runner;
    };
    // The barrier stands at z = 10, so the runners are straight in front, in front to one side,
    // behind, and level with it at the side.
    for (Case c : {Case{{0, 0, 7}}, Case{{-2, 0, 9}}, Case{{1.5f, 0, 12}}, Case{{3, 0, 10}}}) {
        auto& barrier = spawn<RoadBarrierController>(barriers.roadBarrierPrefab);
        barrier.InitBarrier(level, {0, 0, 10}, false);
        barrier.Throw(playerAt(c.runner));
        ASSERT_TRUE(barrier.rb);
        const Vec3 v = barrier.rb->velocity();
        const float speed = glm::length(v);
        EXPECT_GE(speed, barrier.minThrowVelocity - 1e-3f);
        EXPECT_LE(speed, barrier.maxThrowVelocity + 1e-3f);
        // 45 degrees up, and the level part points straight away from the runner.
        EXPECT_NEAR(v.y / speed, std::sin(glm::radians(45.0f)), 1e-3f);
        // Barrier position minus runner position, flattened. A runner at (3, 0, 10) gives (-3, 0,
        // 0), which normalises to (-1, 0, 0).
        const Vec3 away = glm::normalize(Vec3(-c.runner.x, 0, 10 - c.runner.z));
        EXPECT_NEAR(glm::dot(glm::normalize(Vec3(v.x, 0, v.z)), away), 1, 1e-3f);
        // A solid, non-kinematic body is what lets physics carry the barrier and make it collide
        // after the throw.
        EXPECT_FALSE(barrier.collider->isTrigger());
        EXPECT_FALSE(barrier.rb->isKinematic());
        EXPECT_GT(glm::length(barrier.rb->angularVelocity()), 0);
    }
}

TEST_F(Barriers, ASecondThrowChangesNothing) {
    auto& barrier = spawn<RoadBarrierController>(barriers.roadBarrierPrefab);
    barrier.InitBarrier(level, {0, 0, 10}, false);
    barrier.Throw(playerAt({0, 0, 8}));
    const Vec3 first = barrier.rb->velocity();
    // This runner is on the far side, so a second throw that took effect would turn the velocity
    // round and show up in the comparison.
    barrier.Throw(playerAt({3, 0, 12}));
    std::vector<eng::RigidBody*> bodies;
    barrier.node().getAll(bodies);
    EXPECT_EQ(bodies.size(), 1u);
    EXPECT_EQ(barrier.rb->velocity(), first);
}

// The body it flies with comes with the barrier, switched off while it stands in its lane
// (nothing falls or is pushed), and the throw switches it on rather than adding one.
TEST_F(Barriers, ARoadBarrierStandsStillUntilThrownAndFliesOnTheBodyItCameWith) {
    auto& barrier = spawn<RoadBarrierController>(barriers.roadBarrierPrefab);
    barrier.InitBarrier(level, {0, 0, 10}, false);
    ASSERT_TRUE(barrier.rb);
    eng::RigidBody* body = barrier.rb.get();
    EXPECT_FALSE(body->enabled());
    EXPECT_EQ(barrier.collider->attachedBody(), nullptr);
    // Counted before the throw, so an added component of whatever type would be noticed, not just
    // a second body.
    const size_t components = barrier.node().components().size();
    frames(30);
    EXPECT_EQ(barrier.node().position(), Vec3(0, 0, 10));

    barrier.Throw(playerAt({0, 0, 8}));
    EXPECT_EQ(barrier.rb.get(), body);
    EXPECT_TRUE(body->enabled());
    EXPECT_EQ(barrier.collider->attachedBody(), body);
    EXPECT_EQ(barrier.node().components().size(), components);
    frames(10);
    // Ten frames are a sixth of a second, so passing 0.5 needs an average climb of more than 3
    // units per second.
    EXPECT_GT(barrier.node().position().y, 0.5f);
}

TEST_F(Barriers, AnEndSequenceThrowWithoutDirectionsStillFliesTwiceAsFast) {
    // The speed may land anywhere between the two limits, so several throws test the range better
    // than one. The fixture sets no throw directions, which leaves the list empty here.
    for (int i = 0; i < 6; ++i) {
        auto& barrier = spawn<RoadBarrierController>(barriers.roadBarrierPrefab);
        barrier.InitBarrier(level, {0, 0, 10}, true);
        barrier.Throw(playerAt({0, 0, 8}));
        const float speed = glm::length(barrier.rb->velocity());
        EXPECT_GE(speed, 2 * barrier.minThrowVelocity - 1e-3f);
        EXPECT_LE(speed, 2 * barrier.maxThrowVelocity + 1e-3f);
    }
}

TEST_F(Barriers, AnEndSequenceThrowTakesOneOfTheManagersThrowDirections) {
    eng::Node& sideways = world().createNode("ThrowRight");
    // A yaw of 90 degrees turns forward from +z to +x. The runner at z = 8 would push the barrier
    // along +z, so flight along +x shows that the direction node decided it, with no 45 degree
    // lift added.
    sideways.setEulerAngles({0, 90, 0});
    manager->pools.npcThrowDirections = {eng::Ref<eng::Node>(sideways)};
    auto& barrier = spawn<RoadBarrierController>(barriers.roadBarrierPrefab);
    barrier.InitBarrier(level, {0, 0, 10}, true);
    barrier.Throw(playerAt({0, 0, 8}));
    const Vec3 v = barrier.rb->velocity();
    EXPECT_NEAR(glm::dot(glm::normalize(v), Vec3(1, 0, 0)), 1, 1e-4f);
    EXPECT_GE(glm::length(v), 2 * barrier.minThrowVelocity - 1e-3f);
    EXPECT_LE(glm::length(v), 2 * barrier.maxThrowVelocity + 1e-3f);
}

TEST_F(Barriers, AThrownBarrierIsHiddenAfterFourRealSecondsEvenInSlowTime) {
    auto& barrier = spawn<RoadBarrierController>(barriers.roadBarrierPrefab);
    barrier.InitBarrier(level, {0, 0, 10}, false);
    // At this scale 3.9 real seconds are only 1.56 game seconds, and four game seconds would take
    // 10 real ones. Being hidden by 4.1 real seconds therefore proves the timer ignores the time
    // scale.
    world().clock().setTimeScale(0.4f);
    barrier.Throw(playerAt({0, 0, 8}));
    seconds(3.9);
    EXPECT_TRUE(barrier.node().activeSelf());
    seconds(0.2);
    EXPECT_FALSE(barrier.node().activeSelf());
}

TEST_F(Barriers, EveryBarrierMeshDrawsInQueue1998) {
    auto& road = spawn<RoadBarrierController>(barriers.roadBarrierPrefab);
    road.InitBarrier(level, {0, 0, 10}, false);
    auto& cross = spawn<CrossbarBarrierController>(barriers.crossbarBarrierPrefab);
    cross.InitBarrier(level, CrossSize::Half, 0, false, false);
    auto& spinning = spawn<RotatingBarController>(barriers.rotatingBarFullWidthPrefab);
    spinning.InitBarrier(level, BarSize::One, 0, false, false, true, 0, false);
    for (eng::Node* root : {&road.node(), &cross.node(), &spinning.node()}) {
        std::vector<eng::MeshRenderer*> renderers;
        root->getAllInChildren(renderers, true);
        // Without this check a root with no renderers would pass, because the loop below would
        // have nothing to test.
        ASSERT_FALSE(renderers.empty());
        for (eng::MeshRenderer* r : renderers)
            EXPECT_EQ(r->sharedMaterial()->renderQueue(), 1998) << r->node().name();
    }
}

// Top and bottom edge of the shown bar above the bar's root at each size, at height 0 and
// with 0.5 added.
struct SizeCase {
    CrossSize size;
    float top;
    // Top minus thickness gives the bottom edge, and it is 2.25 at each size in the table: 3.25 -
    // 1, 3 - 0.75, 2.75 - 0.5 and 2.5 - 0.25. Sizes differ only in how far they reach up.
    float thickness;
};

// Indexes the names by the enum's numeric value, so their order has to follow the enum. A value
// past the end, such as 7, becomes "Size7". The result is also used as a gtest name suffix, so it
// must stay alphanumeric and unique per case.
std::string crossSizeName(CrossSize size) {
    static const char* const kNames[] = {"One", "ThreeQuarters", "Half", "OneQuarter"};
    size_t i = static_cast<size_t>(size);
    return i < std::size(kNames) ? kNames[i] : "Size" + std::to_string(i);
}

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << crossSizeName(c.size) << ": top at " << c.top << ", " << c.thickness << " thick";
}

class BarSizes : public Barriers, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BarSizes, ACrossbarShowsOneVariantAtItsBaseHeightPlusTheLayoutsHeight) {
    const SizeCase c = GetParam();
    for (float height : {0.0f, 0.5f}) {
        auto& bar = spawn<CrossbarBarrierController>(barriers.crossbarBarrierPrefab);
        bar.InitBarrier(level, c.size, height, false, false);
        ASSERT_TRUE(bar.activeBarrier);
        // The size's numeric value is the index into the variants, so their order in the prefab
        // has to match the enum.
        EXPECT_EQ(bar.activeBarrier.get(), bar.barriers[static_cast<size_t>(c.size)].get());
        int shown = 0;
        for (const auto& variant : bar.barriers)
            shown += variant->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        EXPECT_FLOAT_EQ(barHeight(bar), c.top + height);
        auto* zone = bar.activeBarrier->getInChildren<BarricadeTriggerController>();
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->parentCrossBarBarrierController.get(), &bar);
        // World heights can be compared with the table because the bar is spawned at the origin.
        // For Half with 0.5 added, the top is 3.25 and the bottom 2.75.
        EXPECT_NEAR(zone->topPosition->position().y, c.top + height, 1e-4f);
        EXPECT_NEAR(zone->bottomPosition->position().y, c.top + height - c.thickness, 1e-4f);
        seconds(1);
        EXPECT_FLOAT_EQ(barHeight(bar), c.top + height);  // no oscillation asked for
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BarSizes,
                         ::testing::Values(SizeCase{CrossSize::One, 3.25f, 1.0f},
                                           SizeCase{CrossSize::ThreeQuarters, 3.0f, 0.75f},
                                           SizeCase{CrossSize::Half, 2.75f, 0.5f},
                                           SizeCase{CrossSize::OneQuarter, 2.5f, 0.25f}),
                         [](const auto& c) { return crossSizeName(c.param.size); });

TEST_F(Barriers, AnOscillatingBarBobsBetweenItsHeightsAndStartsWhereTheLayoutSays) {
    struct Case {
        bool reverse;
        float start, other;
    };
    // Half has its base at 2.75 and the layout adds 1, so the bar moves between 2.75 and 3.75.
    // Reverse starts it at the low end, otherwise it starts at the high end.
    for (Case c : {Case{true, 2.75f, 3.75f}, Case{false, 3.75f, 2.75f}}) {
        auto& bar = spawn<CrossbarBarrierController>(barriers.crossbarBarrierPrefab);
        bar.InitBarrier(level, CrossSize::Half, 1, true, c.reverse);
        EXPECT_FLOAT_EQ(barHeight(bar), c.start);
        seconds(1);
        // One stroke takes 2 seconds, so this is the middle, where the easing is fastest: about 1
        // unit per second, or 0.017 a frame. The tolerance allows for a few frames, while at the
        // flat ends below it can be much tighter.
        EXPECT_NEAR(barHeight(bar), (c.start + c.other) / 2, 0.05f);  // InOutQuad half way
        seconds(1);
        EXPECT_NEAR(barHeight(bar), c.other, 1e-3f);
        seconds(2);
        EXPECT_NEAR(barHeight(bar), c.start, 1e-3f);
        EXPECT_FLOAT_EQ(bar.yPosition->localPosition().x, 0);  // only the height moves
    }
}

TEST_F(Barriers, AnOscillatingBarWithoutHeightStaysAtItsBase) {
    // With no added height both ends of the stroke are 3.0, so asking for oscillation has no
    // visible effect. The 1.5 seconds end inside a stroke, not at a turning point.
    auto& bar = spawn<CrossbarBarrierController>(barriers.crossbarBarrierPrefab);
    bar.InitBarrier(level, CrossSize::ThreeQuarters, 0, true, false);
    seconds(1.5);
    EXPECT_FLOAT_EQ(barHeight(bar), 3.0f);
}

TEST_F(Barriers, ARotatingBarSpinsItsWayAndAStillOneKeepsItsStartingRotation) {
    struct Case {
        bool rotating, reverse;
        float after1s;
    };
    // Each bar starts at 30 degrees and turns 50 a second: 30 + 50 = 80 forwards, 30 - 50 = -20 in
    // reverse, and 30 when it is still. One frame is about 0.83 degrees, which the tolerance of 1
    // covers.
    for (Case c : {Case{true, false, 80}, Case{true, true, -20}, Case{false, false, 30}}) {
        auto& bar = spawn<RotatingBarController>(barriers.rotatingBarFullWidthPrefab);
        bar.InitBarrier(level, BarSize::Half, 0, false, false, c.rotating, 30, c.reverse);
        EXPECT_NEAR(yaw(*bar.rotator), 30, 1e-3f);
        seconds(1);
        EXPECT_NEAR(yaw(*bar.rotator), c.after1s, 1.0f);
    }
}

TEST_F(Barriers, BreakingABarThrowsTheShownVariantOnceAndStopsItsMotion) {
    auto& bar = spawn<RotatingBarController>(barriers.rotatingBarFullWidthPrefab);
    bar.InitBarrier(level, BarSize::Half, 1, true, false, true, 0, false);
    // Lets both the bobbing and the spinning get under way, so that stopping them can be seen.
    seconds(0.5);
    eng::Node& flying = *bar.activeBarrier;
    auto* zone = flying.getInChildren<BarricadeTriggerController>();
    bar.BreakBarrier(playerAt({0, 0, -1}));
    // Height and yaw are recorded right after the break as the values that must hold from then on.
    const float height = barHeight(bar);
    const float spin = yaw(*bar.rotator);

    EXPECT_TRUE(bar.barrierIsThrown);
    // The trim is moved under the thrown variant so that it flies off with it instead of staying
    // on the pole.
    EXPECT_EQ(bar.topTrim->parent(), &flying);
    auto* body = flying.get<eng::RigidBody>();
    ASSERT_NE(body, nullptr);
    const Vec3 expected = bar.barrierThrowDirection->forward() * bar.barrierThrowVelocity;
    EXPECT_NEAR(glm::distance(body->velocity(), expected), 0, 1e-3f);
    EXPECT_GT(body->velocity().y, 0);  // up and away
    EXPECT_FALSE(flying.get<eng::Collider>()->isTrigger());
    EXPECT_TRUE(flying.get<eng::Collider>()->enabled());
    // The flying bar cuts nobody.
    EXPECT_FALSE(zone->node().get<eng::Collider>()->enabled());

    // Breaking again must not give the flying part a second body.
    bar.BreakBarrier(playerAt({0, 0, -1}));
    std::vector<eng::RigidBody*> bodies;
    flying.getAll(bodies);
    EXPECT_EQ(bodies.size(), 1u);

    seconds(1);
    EXPECT_FLOAT_EQ(barHeight(bar), height);      // bobbing stopped
    // A bar still spinning at its 50 degrees per second would be far from the recorded yaw after
    // this second.
    EXPECT_NEAR(yaw(*bar.rotator), spin, 1e-3f);  // spinning stopped
    // The Ref can still be tested once the node is destroyed, whereas the plain reference must not
    // be used after that.
    eng::Ref<eng::Node> gone(flying);
    seconds(4.2);
    // By now 5.2 seconds have passed since the break. The thrown variant is destroyed, unlike a
    // road barrier, which is only deactivated.
    EXPECT_FALSE(gone);
    EXPECT_TRUE(bar.node().activeInHierarchy());  // the pole and the rest stay
}

TEST_F(Barriers, APlatformTurnsItsSlotsAtItsSpeed) {
    // The platform gets no InitBarrier call: it turns as soon as it is spawned.
    auto& platform = spawn<RotatingPlatformController>(barriers.rotatingPlatformPrefab);
    const eng::Node& slot = *platform.multiplierPositions[0];
    const Vec3 before = slot.position();
    seconds(1);
    EXPECT_NEAR(yaw(*platform.rotator), 50, 1.0f);
    const Vec3 after = slot.position();
    EXPECT_NEAR(glm::length(after), glm::length(before), 1e-3f);  // same radius, turned
    // The platform stands at the origin, so a slot's position is also its arm from the centre. The
    // angle between two such arms matches the yaw only while they lie nearly flat, since a raised
    // arm sweeps a smaller angle.
    EXPECT_NEAR(eng::math::angle(before, after), 50, 1.0f);
}

}  // namespace
