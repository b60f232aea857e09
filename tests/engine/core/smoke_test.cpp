/*
 * Runs one world with one node through a single frame.
 */
#include <gtest/gtest.h>
#include "engine/core/world.hpp"
TEST(Smoke, Builds) {
    eng::World w;
    w.createNode("a");
    w.frame(1.0 / 60);
    EXPECT_EQ(w.liveNodeCount(), 1u);
}
