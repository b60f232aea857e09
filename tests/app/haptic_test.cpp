/*
 * Checks how haptic types become timed rumble steps. rumblePattern gives a type's steps with
 * delays counted from its start, and RumbleQueue places them on a clock by the time passed to add,
 * then hands each out once through takeDue. Pattern delays and lengths are in milliseconds, while
 * the queue's times are in seconds. HapticRumble is tried only on machines without a rumble
 * device.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/audio_log_capture.hpp"
#include "app/haptic_patterns.hpp"
#include "app/haptic_rumble.hpp"

using namespace app;
using platform::HapticType;

namespace {

struct PatternCase {
    HapticType type;
    size_t steps;
    int firstLengthMs;
    int firstAmplitude;  // 0..255
    int lastDelayMs;
};

void PrintTo(const PatternCase& c, std::ostream* out) {
    *out << platform::hapticTypeName(c.type) << ": " << c.steps << " steps, the first "
         << c.firstLengthMs << " ms at " << c.firstAmplitude << ", the last after " << c.lastDelayMs
         << " ms";
}

}  // namespace

class RumblePatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(RumblePatterns, MatchTheirType) {
    const PatternCase& c = GetParam();
    std::vector<RumbleStep> steps = rumblePattern(c.type);
    ASSERT_EQ(steps.size(), c.steps);
    EXPECT_EQ(steps.front().delayMs, 0);
    EXPECT_EQ(steps.front().lengthMs, c.firstLengthMs);
    // Strength is a fraction of full power, so an amplitude of 60 stands for about 0.235.
    EXPECT_NEAR(steps.front().strength * 255, c.firstAmplitude, 0.01);
    EXPECT_EQ(steps.back().delayMs, c.lastDelayMs);
    // Each step must start strictly after the one before has ended. For Success the first runs
    // from 0 to 20 ms and the second starts at 80 ms.
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_GT(steps[i].delayMs, steps[i - 1].delayMs + steps[i - 1].lengthMs)
            << "steps are apart, not overlapping";
}

INSTANTIATE_TEST_SUITE_P(Types, RumblePatterns,
                         ::testing::Values(PatternCase{HapticType::Selection, 1, 8, 60, 0},
                                           PatternCase{HapticType::Success, 2, 20, 120, 80},
                                           PatternCase{HapticType::Warning, 2, 25, 150, 105},
                                           PatternCase{HapticType::Failure, 3, 20, 180, 140},
                                           PatternCase{HapticType::LightImpact, 1, 12, 90, 0},
                                           PatternCase{HapticType::MediumImpact, 1, 20, 150, 0},
                                           PatternCase{HapticType::HeavyImpact, 1, 35, 255, 0},
                                           PatternCase{HapticType::RigidImpact, 1, 15, 220, 0},
                                           PatternCase{HapticType::SoftImpact, 1, 25, 80, 0}),
                         [](const auto& c) {
                             // Becomes the test's name suffix, so type names must be unique and
                             // free of spaces.
                             return std::string(platform::hapticTypeName(c.param.type));
                         });

TEST(RumblePatterns, NoneIsFeltAsNothing) {
    EXPECT_TRUE(rumblePattern(HapticType::None).empty());
}

TEST(HapticTypeFromName, ReadsBackEveryTypeName) {
    // Goes through the numbers 0 to 9 and takes each type to its name and back, so two types
    // sharing a name would fail.
    for (int number = 0; number <= 9; ++number) {
        HapticType type = *platform::hapticTypeFromNumber(number);
        EXPECT_EQ(hapticTypeFromName(platform::hapticTypeName(type)), type);
    }
    EXPECT_FALSE(hapticTypeFromName("Thud"));
    EXPECT_FALSE(hapticTypeFromName(""));
}

TEST(RumbleQueue, PlaysEachStepWhenItIsDue) {
    RumbleQueue queue;
    queue.add(HapticType::Failure, 10.0);
    // A step is due at its exact time, not only after it. Taking it removes it, so the call at
    // 10.06 finds nothing; the second step comes by 10.075 and the last, 140 ms after the start,
    // with the call at 11.0.
    EXPECT_EQ(queue.takeDue(10.0).size(), 1u);
    EXPECT_TRUE(queue.takeDue(10.06).empty());
    EXPECT_EQ(queue.takeDue(10.075).size(), 1u);
    EXPECT_EQ(queue.takeDue(11.0).size(), 1u);
    EXPECT_TRUE(queue.empty());
}

TEST(RumbleQueue, InterleavesPulsesByTime) {
    RumbleQueue queue;
    queue.add(HapticType::Success, 0.0);       // at 0 and 0.08
    queue.add(HapticType::HeavyImpact, 0.05);  // at 0.05
    std::vector<RumbleStep> due = queue.takeDue(1.0);
    // Sorted by due time across both pulses: 0, 0.05 and 0.08 s, hence the lengths 20, 35 and 30
    // ms. The heavy impact falls between the two steps of Success.
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0].lengthMs, 20);
    EXPECT_EQ(due[1].lengthMs, 35);
    EXPECT_EQ(due[2].lengthMs, 30);
}

TEST(RumbleQueue, AFloodKeepsTheNewestSteps) {
    RumbleQueue queue;
    for (int i = 0; i < 100; ++i)
        queue.add(HapticType::Selection, i * 0.01);
    queue.add(HapticType::HeavyImpact, 5.0);
    std::vector<RumbleStep> due = queue.takeDue(10.0);
    // 101 single-step pulses were added and none taken. The queue stays at its limit by giving up
    // older steps, so the heavy impact added last is still there.
    EXPECT_EQ(due.size(), RumbleQueue::kLimit);
    EXPECT_EQ(due.back().lengthMs, 35);
}

TEST(HapticRumble, WithoutARumbleDeviceDoesNothingQuietly) {
    LogCapture log;
    HapticRumble rumble;
    // Only the path without a device can be checked for silence, so other machines skip the test.
    if (rumble.available()) GTEST_SKIP() << "this machine has a rumble device";
    rumble.play(HapticType::HeavyImpact, 0);
    rumble.play(std::vector<std::string>{"Success", "LightImpact"}, 0.01);
    rumble.update(0.5);
    EXPECT_TRUE(log.lines.empty());

    // Names are looked up even when nothing can rumble, so a misspelt one shows on any machine.
    rumble.play(std::vector<std::string>{"Thud"}, 1);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1u) << "a name outside the set is still reported";
}
