/*
 * Steps particle effects through chosen frame times and checks their birth, ageing and end.
 * Activation starts an effect, but particles appear only in the next frame, with age 0. Later
 * frames age them by scaled time, and deactivation clears them at once. Many checks depend on that
 * first frame emitting without advancing the effect.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/gfx/particle_effect.hpp"
#include "engine/gfx/rendering.hpp"

using namespace eng;

class ParticleTest : public ::testing::Test {
  protected:
    World world;
    Rendering& rendering = Rendering::install(world);
    void frame(double seconds = 0.1) { world.frame(seconds); }
    // The settings are changed after the effect has started playing, which works because the burst
    // has not been emitted yet.
    ParticleEffect& burst(Node* parent = nullptr) {
        ParticleEffect& fx = world.createNode("sparkle", parent).add<ParticleEffect>();
        fx.burstCount = 12;
        fx.lifetime = 0.5f;
        fx.duration = 0.5f;
        return fx;
    }
};

TEST_F(ParticleTest, BurstPlaysAtActivationAndDiesAfterItsLifetime) {
    ParticleEffect& fx = burst();
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_TRUE(fx.particles().empty());  // the burst waits for the next step
    frame(0.2);
    ASSERT_EQ(fx.particles().size(), 12u);  // with the settings made after adding
    EXPECT_EQ(fx.particles()[0].age, 0.0f);
    // All twelve particles go out as a single draw item.
    EXPECT_EQ(rendering.drawCount(), 1u);
    frame(0.2);
    EXPECT_NEAR(fx.particles()[0].age, 0.2f, 1e-5f);
    frame(0.2);
    // Ages go from 0.2 to 0.4 to 0.6, which passes the 0.5 lifetime.
    frame(0.2);
    EXPECT_TRUE(fx.particles().empty());
    EXPECT_FALSE(fx.isPlaying());  // one-shot
    EXPECT_EQ(rendering.drawCount(), 0u);
}

TEST_F(ParticleTest, ReactivationRestartsFromTheBeginningAndHidingClears) {
    // A pooled effect: hidden, moved, shown again to replay.
    Node& pool = world.createNode("pool");
    ParticleEffect& fx = burst(&pool);
    frame(0.1);
    frame(0.3);
    EXPECT_GT(fx.time(), 0.0f);
    fx.node().setActive(false);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_TRUE(fx.particles().empty());
    // Time passing while hidden must not count towards the replay.
    frame(0.3);
    fx.node().setActive(true);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_EQ(fx.time(), 0.0f);
    frame(0.1);
    ASSERT_EQ(fx.particles().size(), 12u);
    EXPECT_EQ(fx.particles()[0].age, 0.0f);
    // Hiding a parent hides the effect too; showing it replays.
    pool.setActive(false);
    EXPECT_TRUE(fx.particles().empty());
    pool.setActive(true);
    frame(0.1);
    EXPECT_EQ(fx.particles().size(), 12u);
}

TEST_F(ParticleTest, SimulatesOnTheScaledClockAndFreezesAtTimeScaleZero) {
    ParticleEffect& fx = burst();
    fx.speed = 2;
    frame(0.1);
    world.clock().setTimeScale(0);
    frame(0.1);
    EXPECT_EQ(fx.particles()[0].position, Vec3(0));
    EXPECT_EQ(fx.particles()[0].age, 0.0f);
    world.clock().setTimeScale(0.5f);
    frame(0.1);
    EXPECT_NEAR(fx.particles()[0].age, 0.05f, 1e-5f);
    // A frame of 0.1 s at time scale 0.5 advances 0.05 s, and at speed 2 each particle is then 0.1
    // from where it was emitted.
    EXPECT_NEAR(glm::length(fx.particles()[0].position), 2 * 0.05f, 1e-4f);
}

TEST_F(ParticleTest, LoopsBurstAgainAndRateEmitsContinuously) {
    ParticleEffect& fx = burst();
    fx.looping = true;
    // Long enough that no particle dies during the test, so the counts only grow.
    fx.lifetime = 10;
    frame(0.25);  // the first burst
    frame(0.25);
    EXPECT_EQ(fx.particles().size(), 12u);
    frame(0.25);  // one duration in: the loop bursts again
    EXPECT_EQ(fx.particles().size(), 24u);
    fx.burstCount = 0;
    fx.ratePerSecond = 30;
    fx.maxParticles = 30;
    frame(0.1);
    // 30 per second over 0.1 s adds 3 to the 24 already alive.
    EXPECT_EQ(fx.particles().size(), 27u);
    // The rate asks for 10 more, which would make 37.
    frame(1.0 / 3);  // the cap holds whatever the rate asks
    EXPECT_EQ(fx.particles().size(), 30u);
}

TEST_F(ParticleTest, TemplatesDoNotPlayAndEffectsLeaveTheWorldRandomAlone) {
    Node& tmpl = world.createTemplateNode("fx");
    ParticleEffect& t = tmpl.add<ParticleEffect>();
    EXPECT_FALSE(t.isPlaying());
    // Copies the generator's state before the effects start. If an effect drew from the world's
    // generator, the two sequences would no longer match below.
    Random reference(world.random());
    world.instantiate(tmpl);
    world.instantiate(tmpl);
    frame();
    EXPECT_EQ(world.random().next(), reference.next());
}

TEST_F(ParticleTest, NonsenseSettingsAreClampedNotFollowed) {
    ParticleEffect& fx = burst();
    fx.burstCount = -5;
    fx.lifetime = -1;
    fx.duration = 0;
    fx.looping = true;
    // Restarts with the bad values already in place, so they are met from the first step.
    fx.play();
    frame(0.1);
    frame(0.1);  // a zero-length loop must not spin forever
    EXPECT_TRUE(fx.particles().empty());
}
