/*
 * Collects boosters by calling OnHitByPlayer directly and follows their effects on the runner and
 * on the game clock. Each test places a runner and an initialised booster, advances frames, hits
 * the booster and then samples state at chosen times. A shield recolours the body; a time booster
 * slows the clock that its own duration is measured on, so its real length is longer than its
 * level time. A finished booster destroys its node, so the tests that wait for this keep a Ref to
 * it.
 */
#include <gmock/gmock.h>

#include "engine/gfx/mesh_renderer.hpp"
#include "level/pickup_fixture.hpp"
#include "track_items/booster_controller.hpp"

namespace {

using ::testing::ElementsAre;
using Color = eng::Color;
using Direction = SideSlide::MovementDirection;

// The tolerance of 0.1 per channel is wide but still separates the pure colours used here. Alpha
// is not compared.
void expectNear(Color actual, Color expected, const char* when) {
    EXPECT_NEAR(actual.r, expected.r, 0.1f) << when;
    EXPECT_NEAR(actual.g, expected.g, 0.1f) << when;
    EXPECT_NEAR(actual.b, expected.b, 0.1f) << when;
}

void expectNear(eng::Vec3 actual, eng::Vec3 expected) {
    EXPECT_LT(glm::length(actual - expected), 1e-4f)
        << actual.x << ", " << actual.y << ", " << actual.z;
}

class BoosterTest : public PickupTest {
  protected:
    // The enum value is the index into boosterPrefabs, so the prefab list must follow the order of
    // BoosterType. InitBooster comes before any hit.
    BoosterController& booster(BoosterController::BoosterType type, eng::Vec3 at = {0, 0, 3}) {
        auto& b = place<BoosterController>(pickups.boosterPrefabs[static_cast<size_t>(type)], at);
        b.InitBooster(level);
        return b;
    }
    static Color body(const PlayerController& p, size_t segment = 0) {
        return p.skeleton->boneSegments[segment]->meshes[0]->material()->color(
            eng::prop::kBaseColor);
    }
    static Color shadow(const PlayerController& p) {
        return p.skeleton->boneSegments.back()->meshes[0]->material()->color(
            eng::prop::kShadowColor);
    }
    // Reads the head's position at the time of the call, so it must be called afresh after the
    // runner has moved.
    static eng::Vec3 aboveHead(const PlayerController& p, const BoosterController& b) {
        return p.skeleton->GetHeadSphereTransform()->position() + eng::Vec3(0, b.floatDistance, 0);
    }
};

TEST_F(BoosterTest, AShieldCyclesTheBodyColoursAndReturnsToTheDefaultsWhenItEnds) {
    PlayerController& p = runner();
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    p.shieldBoosterColors = {red, green, blue};
    // The shadow list is the body list shifted by one, so red goes with a blue shadow and mixed-up
    // lists would show.
    p.shieldBoosterShadowColors = {blue, red, green};
    BoosterController& shield = booster(BoosterController::BoosterType::Shield);
    // The Ref turns false once the node is destroyed; the plain reference shield must not be used
    // after that.
    eng::Ref<eng::Node> carried(shield.node());
    frames(1);
    haptics();

    shield.OnHitByPlayer(p);
    EXPECT_TRUE(p.boosterShieldEnabled);
    EXPECT_FALSE(shield.trigger->enabled());
    EXPECT_THAT(haptics(), ElementsAre("SoftImpact"));
    // A new colour every 0.2 s on every segment, wrapping round the list.
    frames(11);
    // At 60 frames a second 0.2 s is 12 frames, so the samples at frames 11, 23, 35 and 47 each
    // fall just before the next colour change.
    expectNear(body(p), red, "first");
    expectNear(body(p, p.skeleton->boneSegments.size() - 1), red, "first, last segment");
    expectNear(shadow(p), blue, "first shadow");
    frames(12);
    expectNear(body(p), green, "second");
    frames(12);
    expectNear(body(p), blue, "third");
    frames(12);
    expectNear(body(p), red, "wrapped");

    // Carried above the head, shrunk a little, for its four seconds.
    expectNear(shield.node().position(), aboveHead(p, shield));
    EXPECT_NEAR(glm::length(shield.meshContainerBase->localPosition()), 0, 1e-4f);
    EXPECT_NEAR(shield.meshContainerBase->localScale().x, shield.hitScaleDown, 1e-4f);
    // The 47 frames so far are about 0.8 s. This wait brings the total to about 3.9 s, just short
    // of the four seconds, and the next one passes them.
    seconds(3.1);
    EXPECT_TRUE(p.boosterShieldEnabled);
    seconds(0.2);
    EXPECT_FALSE(p.boosterShieldEnabled);
    seconds(0.5);
    expectNear(body(p), p.defaultBaseColor, "after the shield");
    expectNear(shadow(p), p.defaultShadowColor, "after the shield, shadow");
    seconds(1);
    expectNear(body(p), p.defaultBaseColor, "a second later");  // the cycle stopped
    EXPECT_FALSE(carried);                                      // shrunk away and destroyed
}

TEST_F(BoosterTest, ATimeBoosterSlowsTheGameForItsDurationInLevelTimeThenIsGone) {
    PlayerController& p = runner();
    BoosterController& slow = booster(BoosterController::BoosterType::Time);
    eng::Ref<eng::Node> node(slow.node());
    frames(1);
    slow.OnHitByPlayer(p);
    EXPECT_TRUE(p.boosterTimeEnabled);
    EXPECT_FLOAT_EQ(clock().timeScale(), 0.4f);
    // The physics step shrinks with the time scale, so slowed physics advances in finer steps
    // rather than in fewer ones.
    EXPECT_FLOAT_EQ(clock().physicsStep(), 0.4f / 60);

    // Four seconds of level time at 0.4 are ten real seconds.
    seconds(9.8);
    EXPECT_FLOAT_EQ(clock().timeScale(), 0.4f);
    ASSERT_TRUE(node);
    expectNear(slow.node().position(), aboveHead(p, slow));
    // Now 10.2 real seconds have passed, which is 4.08 s of level time.
    seconds(0.4);
    EXPECT_FALSE(p.boosterTimeEnabled);
    EXPECT_FLOAT_EQ(clock().timeScale(), manager->config.defaultTimeScale);
    EXPECT_FLOAT_EQ(clock().physicsStep(), 1.0f / 60);
    // It shrinks away and is destroyed.
    seconds(0.6);
    EXPECT_FALSE(node);
}

TEST_F(BoosterTest, AnEarlierTimeBoosterEndingLeavesALaterOneRunning) {
    PlayerController& p = runner();
    BoosterController& first = booster(BoosterController::BoosterType::Time, {-1, 0, 3});
    BoosterController& second = booster(BoosterController::BoosterType::Time, {1, 0, 3});
    frames(1);
    first.OnHitByPlayer(p);
    seconds(5);  // two seconds of level time
    second.OnHitByPlayer(p);
    seconds(6);  // the first ended after four
    // Level time is now 11 x 0.4 = 4.4 s. The second booster, hit at 2 s, has 1.6 s left, or 4
    // real seconds, so the first one's end must not restore the clock.
    EXPECT_FLOAT_EQ(clock().timeScale(), 0.4f);
    EXPECT_TRUE(p.boosterTimeEnabled);
    seconds(4.5);  // the second ends six seconds of level time after the start
    EXPECT_FLOAT_EQ(clock().timeScale(), 1);
    EXPECT_FALSE(p.boosterTimeEnabled);
}

TEST_F(BoosterTest, ACollectedBoosterStopsSlidingRidesAboveTheHeadAndIgnoresMoreHits) {
    PlayerController& p = runner();
    PlayerController& other = runner();
    other.node().setPosition({3, 0, 0});
    BoosterController& shield = booster(BoosterController::BoosterType::Shield);
    shield.StartMovement({-1.75f, 0, 3}, {1.75f, 0, 3}, Direction::LeftToRight);
    seconds(0.5);
    // Makes sure the booster really was sliding when it is hit; otherwise the later position check
    // would prove nothing about stopping.
    ASSERT_GT(shield.node().position().x, 0.1f);
    const eng::Vec3 meshWas = shield.meshContainerBase->position();

    shield.OnHitByPlayer(p);
    // The mesh starts where it was and flies to the head.
    expectNear(shield.meshContainerBase->position(), meshWas);
    seconds(1);
    expectNear(shield.node().position(), aboveHead(p, shield));
    EXPECT_NEAR(shield.meshContainerBase->position().x, shield.node().position().x, 1e-4f);

    shield.OnHitByPlayer(other);
    EXPECT_EQ(shield.attachedToPlayer.get(), &p);
    EXPECT_FALSE(other.boosterShieldEnabled);
}

}  // namespace
