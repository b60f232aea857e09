/*
 * Checks small core services one by one: the scaled and real clocks, pointer presses seen frame by
 * frame, seeded random ranges, and layer names with their bits.
 */
#include <set>

#include "engine/core/world.hpp"
#include "test_util.hpp"

using namespace eng;

TEST(Clock, ScaledAndRealClocksWithCap) {
    Clock c;
    c.advance(1.0 / 60);
    EXPECT_NEAR(c.sceneTime(), 1.0 / 60, 1e-9);
    c.setTimeScale(0);
    c.advance(0.5);  // a hitch: frame times are capped, the real clock is not
    EXPECT_FLOAT_EQ(c.deltaTime(), 0.0f);
    // The step of 0.5 s is cut to 1/3 s for the frame time, while realTime() gains all of it.
    // Scene time stays put because the scale is 0.
    EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(c.realTime(), 1.0 / 60 + 0.5, 1e-9);
    EXPECT_NEAR(c.sceneTime(), 1.0 / 60, 1e-9);
    c.setTimeScale(0.4f);
    c.advance(0.1);
    // 0.1 s is below the cap, so only the scale applies: 0.1 * 0.4 = 0.04.
    EXPECT_FLOAT_EQ(c.deltaTime(), 0.04f);
    EXPECT_EQ(c.frameCount(), 3u);
    EXPECT_EQ(c.targetFrameRate(), 60);
}

TEST(Pointer, EdgesLastExactlyOneFrameAndNoneIsLost) {
    Pointer p;
    p.press({100, 200});
    p.release({100, 200});  // both before a frame: down frame, then up frame
    p.beginFrame();
    EXPECT_TRUE(p.down());
    EXPECT_TRUE(p.held());
    EXPECT_FALSE(p.up());
    p.beginFrame();
    EXPECT_FALSE(p.down());
    EXPECT_FALSE(p.held());
    EXPECT_TRUE(p.up());
    p.beginFrame();
    EXPECT_FALSE(p.up());

    p.press({10, 10});
    p.beginFrame();
    p.move({40, 5});
    p.beginFrame();
    EXPECT_TRUE(p.held());
    EXPECT_FALSE(p.down());
    // Movement since the previous frame: {40, 5} minus {10, 10}. The added zero only turns it into
    // the Vec3 that near3 takes.
    EXPECT_TRUE(near3(Vec3(p.delta(), 0), {30, -5, 0}));
    EXPECT_TRUE(near3(Vec3(p.position(), 0), {40, 5, 0}));
}

TEST(Random, RangesAndDeterminism) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(21, 30);
        ASSERT_GE(v, 21);
        ASSERT_LT(v, 30);  // the maximum is never drawn
        seen.insert(v);
        float f = r.range(0.75f, 1.0f);
        ASSERT_GE(f, 0.75f);
        ASSERT_LE(f, 1.0f);
    }
    // 21 to 29 are nine values; the fixed seed makes the draws the same in each run.
    EXPECT_EQ(seen.size(), 9u);
    // A range without values, equal or reversed, gives its first bound.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.next(), b.next());
}

TEST(Layers, NamesMapToStableBits) {
    World w;
    int track = w.layer("Track");
    EXPECT_EQ(w.layer("Track"), track);
    EXPECT_NE(w.layer("MetaBarrier"), track);
    // The mask has the bit set whose position is the layer's number.
    EXPECT_EQ(w.layerMask({"Track"}), 1u << track);
    EXPECT_EQ(w.layerName(track), "Track");
    // Bit 0 stays with this name although other layers were asked for first.
    EXPECT_EQ(w.layer("Default"), 0);
}
