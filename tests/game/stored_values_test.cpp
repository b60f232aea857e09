/*
 * Checks how whole numbers kept between runs are read back, and how counts are added and
 * multiplied at the limits of int. Each case in the table puts one number in a fresh store and
 * reads it twice: a number in range comes back unchanged, and one out of range is replaced,
 * written back and logged once. The fixture collects log lines, so the tests can count the
 * complaints as well as the values. The town index gets a test of its own because its range
 * depends on how many blocks there are.
 */
#include "game/stored_values.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/key_value_store.hpp"
#include "game/persistent_keys.hpp"
#include "support/case_names.hpp"

namespace {

struct Edge {
    const char* key;
    int storedValue;
    int expected;
    // Whether the stored value is out of range, which decides if a log line is expected.
    bool damaged;
};

constexpr int kMax = INT_MAX;
constexpr int kMin = INT_MIN;

// Pairs values at the edge of a key's range with values just past it. A damaged value goes to the
// key's fallback, not to the nearest limit: progress 101 becomes 0, not 100, and a boss count of
// -1 becomes 1.
const Edge kEdges[] = {
    {keys::GemCount, kMax, kMax, false},
    {keys::GemCount, -1, 0, true},
    {keys::GemCount, kMin, 0, true},
    {keys::LevelSequenceCounter, kMax, kMax, false},
    {keys::LevelSequenceCounter, 0, 1, true},
    {keys::LevelSequenceCounter, kMin, 1, true},
    {keys::LevelIndex, kMax, kMax, false},
    {keys::LevelIndex, -1, 0, true},
    {keys::LevelLoopIndex, kMax, kMax, false},
    {keys::LevelLoopIndex, -4, 0, true},
    {keys::GemCollectLevelIndex, -2, 0, true},
    {keys::TeamCollectLevelIndex, kMin, 0, true},
    {keys::BossKillCount, kMax, kMax, false},
    {keys::BossKillCount, -1, 1, true},
    {keys::CurrentMetaBlockIndex, -3, 0, true},
    {keys::EnableSound, 0, 0, false},
    {keys::EnableSound, 2, 1, true},
    {keys::EnableHaptics, kMax, 1, true},
    {keys::PregrameAnimationComplete, -1, 0, true},
    {"block_park_index_0_Newsstand_progress", -9, 0, true},
    {"block_park_index_0_Newsstand_progress", kMax, kMax, false},
    {keys::HeadSkinPurchased, 2, 0, true},
    {"skinHead-Crown_unlocked", 1, 1, false},
    {"skinHead-Crown_unlocked", 7, 0, true},
    {"skinBody-blue_unlocked", -1, 0, true},
    {"Body_currentUnlockIndex", -1, 0, true},
    {"Head_currentUnlockIndex", stored::kMostSkinUnlocks, stored::kMostSkinUnlocks, false},
    {"Head_currentUnlockIndex", kMax, 0, true},
    {keys::CurrentProgressAmount, 100, 100, false},
    {keys::CurrentProgressAmount, 101, 0, true},
    {keys::CurrentProgressAmount, -5, 0, true},
    {"upg_Taller_level", 1, 1, false},
    {"upg_Taller_level", 0, 1, true},
    {"upg_Speed_level", kMax, 1, true},
    {"upg_Wider_cost", 0, 0, false},
    {"upg_Wider_cost", kMax, kMax, false},
    {"upg_Speed_cost", -1, 0, true},
};

std::string edgeName(const Edge& e) {
    // The smallest int is named before the general negative case, because negating it would
    // overflow.
    std::string value = e.storedValue == kMax   ? "IntMax"
                        : e.storedValue == kMin ? "IntMin"
                        : e.storedValue < 0     ? "Minus" + std::to_string(-e.storedValue)
                                                : std::to_string(e.storedValue);
    return camelName(std::string(e.key) + " at " + value);
}

void PrintTo(const Edge& e, std::ostream* out) {
    *out << edgeName(e);
}

class StoredEdge : public ::testing::TestWithParam<Edge> {
  protected:
    void SetUp() override {
        eng::setLogSink([this](eng::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    // The sink captures this fixture, so it must be removed before the fixture is gone.
    void TearDown() override { eng::setLogSink({}); }
    eng::KeyValueStore store;
    std::vector<std::string> lines;
};

TEST_P(StoredEdge, IsReadAsItIsOrAsDamagedWithOneLine) {
    const Edge& e = GetParam();
    store.setInt(e.key, e.storedValue);
    EXPECT_EQ(stored::read(store, e.key), e.expected);
    EXPECT_EQ(stored::read(store, e.key), e.expected);  // a second read says nothing more
    ASSERT_EQ(lines.size(), e.damaged ? 1u : 0u);
    if (e.damaged) {
        EXPECT_NE(lines[0].find(e.key), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(std::to_string(e.storedValue)), std::string::npos) << lines[0];
        // No case expects -100, so getting the expected value shows that the key itself now holds
        // it.
        EXPECT_EQ(store.getInt(e.key, -100), e.expected);  // the sound value is kept
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, StoredEdge, ::testing::ValuesIn(kEdges),
                         [](const auto& test) { return edgeName(test.param); });

// Uses the fixture only for its store and log lines. It is not parameterised, so it must not call
// GetParam.
TEST_F(StoredEdge, ATownIndexIsAbsurdPastAGenerousNumberOfLoops) {
    const stored::Range four = stored::metaBlockIndexRange(4);
    for (int index : {0, 4 * stored::kMostTownLoops}) {
        store.setInt(keys::CurrentMetaBlockIndex, index);
        EXPECT_EQ(stored::read(store, keys::CurrentMetaBlockIndex, four), index);
    }
    // The first index is one past the limit for four blocks; all three fall back to 0 with one
    // line each.
    for (int index : {4 * stored::kMostTownLoops + 1, 1 << 28, kMax}) {
        store.setInt(keys::CurrentMetaBlockIndex, index);
        EXPECT_EQ(stored::read(store, keys::CurrentMetaBlockIndex, four), 0) << index;
    }
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(stored::metaBlockIndexRange(0).highest, 0);
    // The highest index is a product that would overflow here, so it stops at the largest int.
    EXPECT_EQ(stored::metaBlockIndexRange(kMax).highest, kMax);
}

TEST(StoredArithmetic, CountsStopAtTheirEndsInsteadOfWrapping) {
    struct Case {
        int a, b, sum, product;
    };
    // For example, 2^28 * 16 is 2^32 and stops at the largest int, while -2^20 * 2^12 is -2^32 and
    // stops at the smallest.
    for (Case c : {Case{2, 3, 5, 6}, Case{kMax, 1, kMax, kMax}, Case{kMax - 5, 10, kMax, kMax},
                   Case{kMax, kMax, kMax, kMax}, Case{kMin, -1, kMin, kMax},
                   Case{1 << 28, 16, (1 << 28) + 16, kMax},
                   Case{-(1 << 20), 1 << 12, -(1 << 20) + (1 << 12), kMin}}) {
        EXPECT_EQ(stored::add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(stored::multiply(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

}  // namespace
