/*
 * Checks what a hit does to gems, gem stacks and power-ups. A test places a copy, initialises it
 * with the level, lets it spin for a known time and calls OnHit itself, with no collision
 * involved. The results are then read from the item's node, the manager's wallet, the burst pool
 * and the haptic pulses. Second hits are made on items shown again, to prove that the effects come
 * once.
 */
#include <gmock/gmock.h>

#include "engine/gfx/mesh_renderer.hpp"
#include "level/pickup_fixture.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/gem_stack_controller.hpp"
#include "track_items/power_up_controller.hpp"
#include "track_items/power_up_particles_controller.hpp"

namespace {

using PowerUpType = PowerUpController::PowerUpType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Where the spinning part faces, flattened: (sin yaw, cos yaw).
eng::Vec2 facing(const eng::Ref<eng::Node>& rotator) {
    eng::Vec3 f = rotator->forward();
    // No turn gives (0, 1), a quarter turn (1, 0) and a half turn (0, -1).
    return {f.x, f.z};
}

// A tolerance of 0.05 is a little under 3 degrees. A gem turns 1.5 degrees a frame, so it may be
// one frame off and still pass.
void expectFacing(const eng::Ref<eng::Node>& rotator, eng::Vec2 expected) {
    eng::Vec2 f = facing(rotator);
    EXPECT_NEAR(f.x, expected.x, 0.05f);
    EXPECT_NEAR(f.y, expected.y, 0.05f);
}

TEST_F(PickupTest, AGemSpinsAQuarterTurnASecondAndCountsOnceWhenHit) {
    auto& gem = place<GemController>(pickups.gemPrefab, {1, 0, 5});
    gem.InitGem(level);
    EXPECT_EQ(gem.mesh->sharedMaterial()->renderQueue(), 1998);
    seconds(1);
    expectFacing(gem.rotator, {1, 0});
    seconds(1);
    expectFacing(gem.rotator, {0, -1});

    const int before = manager->wallet.currentGemCount;
    gem.OnHit();
    EXPECT_TRUE(gem.isHit);
    EXPECT_FALSE(gem.node().activeSelf());
    const eng::Vec2 stopped = facing(gem.rotator);
    seconds(0.5);
    // Compared exactly, since a spin that has ended must not move the part at all.
    EXPECT_EQ(facing(gem.rotator), stopped);  // the spin ended with the hit

    // A second touch (two contacts in one frame, or a gem shown again) takes nothing more.
    gem.node().setActive(true);
    gem.OnHit();
    // The first hit hid the gem, so staying visible shows that the second did nothing, not even
    // hide it.
    EXPECT_TRUE(gem.node().activeSelf());
    EXPECT_EQ(manager->wallet.currentGemCount, before + 1);
}

TEST_F(PickupTest, AStackPlacesItsGemsAtTheirHeightsAndEachIsCollectedOnItsOwn) {
    auto& stack = place<GemStackController>(pickups.gemStackPrefab);
    // Four gems, the first at height 1 and the next ones 0.5 apart: 1, 1.5, 2 and 2.5. The stack's
    // own position also comes from this call, as place left it at the origin.
    stack.InitGemStack(level, {0.5f, 0, 12}, 4, 1, 0.5f);
    EXPECT_EQ(stack.node().position(), eng::Vec3(0.5f, 0, 12));
    ASSERT_EQ(stack.node().childCount(), 4u);
    std::vector<GemController*> gems;
    for (eng::Node* child : stack.node().children()) {
        gems.push_back(child->get<GemController>());
        ASSERT_NE(gems.back(), nullptr);
        EXPECT_EQ(gems.back()->level.get(), level);
    }
    const float heights[] = {1, 1.5f, 2, 2.5f};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(gems[i]->node().localPosition(), eng::Vec3(0, heights[i], 0));

    seconds(1);
    for (GemController* gem : gems)
        expectFacing(gem->rotator, {1, 0});  // every gem spins

    gems[1]->OnHit();
    EXPECT_FALSE(gems[1]->node().activeSelf());
    EXPECT_TRUE(gems[0]->node().activeSelf());
    EXPECT_TRUE(gems[2]->node().activeSelf());

    auto& empty = place<GemStackController>(pickups.gemStackPrefab);
    // A count of zero gives a stack with no gems.
    empty.InitGemStack(level, {0, 0, 20}, 0, 1, 0.5f);
    EXPECT_EQ(empty.node().childCount(), 0u);
}

struct PowerUpCase {
    const char* name;
    // A pointer to a member, because the cases are made before any fixture exists. The test
    // applies it to its own pickups with .*.
    eng::Ref<eng::Node> PickupTemplates::*prefab;
    PowerUpType type;
};

void PrintTo(const PowerUpCase& c, std::ostream* out) {
    *out << "a " << c.name << " power-up";
}

// PickupTest is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class PowerUpHit : public PickupTest, public ::testing::WithParamInterface<PowerUpCase> {};

TEST_P(PowerUpHit, PlaysTheBurstOfItsTypeFromThePoolOnceAndHides) {
    const PowerUpCase& c = GetParam();
    auto& powerUp = place<PowerUpController>(pickups.*c.prefab, {1.5f, 0, 8});
    ASSERT_EQ(powerUp.powerupType, c.type);
    powerUp.InitPowerUp(level);
    ASSERT_FALSE(powerUp.meshes.empty());
    for (const auto& mesh : powerUp.meshes)
        EXPECT_EQ(mesh->sharedMaterial()->renderQueue(), 1998);
    seconds(0.5);
    expectFacing(powerUp.rotator, {1, 0});  // twice a gem's spin
    // Drops whatever was recorded so far, so that the check after the hit sees only the hit's
    // pulse.
    haptics();

    // Taken before the hit: the burst must show where the spinning part was, not at the power-up's
    // root.
    const eng::Vec3 seenAt = powerUp.rotator->position();
    powerUp.OnHit();
    EXPECT_FALSE(powerUp.node().activeSelf());
    // The pool is fresh for this test, so its first burst is entry 0 and next then moves from 0 to
    // 1.
    PowerUpParticlesController& burst = *manager->pools.powerupParticlePool().entries[0];
    EXPECT_TRUE(burst.particlesObject->activeSelf());
    EXPECT_EQ(burst.particlesObject->position(), seenAt);
    std::shared_ptr<eng::Material> expected;
    for (const auto& entry : burst.powerUpMaterials)
        if (entry.type == c.type) expected = entry.material;
    // Stays null if the burst has no material for this type, which would make the comparison below
    // meaningless.
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(burst.renderer->material, expected);
    EXPECT_THAT(haptics(), ElementsAre("Selection"));

    seconds(0.2);
    powerUp.node().setActive(true);
    powerUp.OnHit();
    EXPECT_EQ(manager->pools.powerupParticlePool().next, 1);  // no second burst
    EXPECT_THAT(haptics(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Types, PowerUpHit,
    ::testing::Values(
        PowerUpCase{"Taller", &PickupTemplates::powerupTallerPrefab, PowerUpType::Taller},
        PowerUpCase{"Shorter", &PickupTemplates::powerupShorterPrefab, PowerUpType::Shorter},
        PowerUpCase{"Wider", &PickupTemplates::powerupWiderPrefab, PowerUpType::Wider},
        PowerUpCase{"Thinner", &PickupTemplates::powerupThinnerPrefab, PowerUpType::Thinner}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PickupTest, APowerUpWithoutALevelHidesWithoutBurstOrHaptic) {
    auto& powerUp = place<PowerUpController>(pickups.powerupWiderPrefab, {0, 0, 4});
    // With no level there is no way to the manager's pool, yet the hit must still hide the item.
    powerUp.InitPowerUp(nullptr);
    seconds(0.5);
    haptics();
    powerUp.OnHit();
    EXPECT_FALSE(powerUp.node().activeSelf());
    // A burst would have moved this to 1.
    EXPECT_EQ(manager->pools.powerupParticlePool().next, 0);
    EXPECT_FALSE(manager->pools.powerupParticlePool().entries[0]->particlesObject->activeSelf());
    EXPECT_THAT(haptics(), IsEmpty());
}

}  // namespace
