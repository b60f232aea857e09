/*
 * Checks the pools that GameManager fills at boot and draws on during play. Entries start hidden
 * and are handed out in order through a cursor, next, which wraps, so the oldest entry is reused
 * even if it is still showing. Reuse has to reset whatever the last use left behind, such as
 * position, tint and live particles.
 */
#include "engine/gfx/particle_effect.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game_fixture.hpp"
#include "player/bone_segment_controller.hpp"
#include "track_items/power_up_particles_controller.hpp"

TEST_F(GameTest, EffectPoolsAreBuiltHiddenAndHandedOutRoundRobin) {
    bootToStart();
    GameManager& g = gm();
    ASSERT_EQ(g.pools.gemParticlePool().entries.size(), 20u);
    EXPECT_EQ(g.pools.deadHeadParticlePool().entries.size(), 10u);
    EXPECT_EQ(g.pools.collectEffectPool().entries.size(), 10u);
    for (const auto& entry : g.pools.gemParticlePool().entries)
        EXPECT_FALSE(entry->activeSelf());

    // Counted after boot, when the pools are already built, so any node made by the 21 requests
    // below would show up as a difference.
    size_t liveBefore = engine->world().liveNodeCount();
    for (int i = 0; i < 20; ++i)
        g.EnableGemParticlesAtPosition({0, 0, float(i)});
    // Twenty sparkles in use before the first one is reused.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(g.pools.gemParticlePool().entries[i]->activeSelf());
        EXPECT_FLOAT_EQ(g.pools.gemParticlePool().entries[i]->position().z, float(i));
    }
    g.EnableGemParticlesAtPosition({5, 0, 0});  // the 21st is the first again
    EXPECT_FLOAT_EQ(g.pools.gemParticlePool().entries[0]->position().x, 5);
    // 21 requests on 20 entries leave the cursor at 21 - 20 = 1.
    EXPECT_EQ(g.pools.gemParticlePool().next, 1);
    EXPECT_EQ(engine->world().liveNodeCount(), liveBefore);  // nothing created during play

    // Particles appear only once the effect has been stepped, so one frame has to pass before
    // looking for them.
    frames(1);
    auto* sparkle = g.pools.gemParticlePool().entries[0]->get<eng::ParticleEffect>();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_TRUE(sparkle->isPlaying());
    EXPECT_FALSE(sparkle->particles().empty());

    auto skin = std::make_shared<eng::Material>("skin", eng::ShaderKind::Toon);
    g.EnableDeadHeadParticlesAtPosition({1, 2, 3}, skin);
    // Compares pointers: the effect must wear the very material passed in, not one that looks like
    // it.
    EXPECT_EQ(g.pools.deadHeadParticlePool().entries[0]->get<eng::ParticleEffect>()->material,
              skin);
}

TEST_F(GameTest, PoolSizesComeFromTheEditorValues) {
    // The overrides are given at boot because the pools are sized while they are built; the 0
    // covers a pool with nothing to wrap around.
    boot({{"GameManager", {{"gemParticlePoolSize", 3}, {"collectEffectPoolSize", 0}}}});
    frames(2);
    EXPECT_EQ(gm().pools.gemParticlePool().entries.size(), 3u);
    gm().EnableCollectEffectAtPosition({0, 0, 0});  // an empty pool hands out nothing
    EXPECT_TRUE(gm().pools.collectEffectPool().entries.empty());
}

TEST_F(GameTest, BoneSegmentsComeFromTheirPoolWithRigidBodiesAndWrapAround) {
    bootToStart();
    GameManager& g = gm();
    ASSERT_EQ(g.pools.boneSegmentPool().entries.size(), 20u);
    for (const auto& segment : g.pools.boneSegmentPool().entries) {
        ASSERT_TRUE(segment);
        EXPECT_FALSE(segment->node().activeSelf());
        EXPECT_NE(segment->node().get<eng::RigidBody>(), nullptr);
    }
    BoneSegmentController* first = g.GetNextBoneSegmentFromPool();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->node().activeSelf());
    // Starts at 1 because the first segment is already out; these 19 requests use up the rest of
    // the 20.
    for (int i = 1; i < 20; ++i)
        g.GetNextBoneSegmentFromPool();
    EXPECT_EQ(g.GetNextBoneSegmentFromPool(), first);  // the 21st is the first again
}

TEST_F(GameTest, PowerUpBurstsTakeTheirKindsTintAndRestart) {
    bootToStart();
    GameManager& g = gm();
    ASSERT_EQ(g.pools.powerupParticlePool().entries.size(), 10u);
    PowerUpParticlesController& first = *g.pools.powerupParticlePool().entries[0];
    EXPECT_FALSE(first.particlesObject->activeSelf());  // built quiet

    using Type = PowerUpController::PowerUpType;
    g.EnablePowerupParticlesAtPosition({1, 0, 4}, Type::Shorter);
    EXPECT_TRUE(first.particlesObject->activeSelf());
    EXPECT_FLOAT_EQ(first.particlesObject->position().z, 4);
    // Copied now, since entry 0 is tinted again when the pool comes back round to it.
    eng::Color shorter = first.renderer->material->color("_Color");
    // Nine more bursts bring the total to ten, one for each entry, so the next request must wrap.
    for (int i = 1; i < 10; ++i)
        g.EnablePowerupParticlesAtPosition({0, 0, 0}, Type::Taller);
    frames(1);
    EXPECT_FALSE(first.renderer->particles().empty());
    // The eleventh burst is the first again, restarted in the new kind's tint.
    g.EnablePowerupParticlesAtPosition({0, 0, 9}, Type::Wider);
    EXPECT_FLOAT_EQ(first.particlesObject->position().z, 9);
    EXPECT_NE(first.renderer->material->color("_Color"), shorter);
    // No frame has run since the eleventh burst, so an empty list means that the restart cleared
    // the old particles.
    EXPECT_TRUE(first.renderer->particles().empty());
    EXPECT_EQ(g.pools.powerupParticlePool().next, 1);
}
