/*
 * Checks the side-to-side movement of gem stacks, power-ups and boosters against a table of times
 * and positions. The start helper places the right kind of item, initialises it and starts its
 * slide between the same two ends. The test then steps frames from one checkpoint to the next and
 * compares the item's x. All kinds go through the same test body, so they must keep the same
 * timing for the same distance.
 */
#include <functional>
#include <vector>

#include "level/pickup_fixture.hpp"
#include "track_items/booster_controller.hpp"
#include "track_items/gem_stack_controller.hpp"
#include "track_items/power_up_controller.hpp"

namespace {

using Direction = SideSlide::MovementDirection;

enum class Kind { GemStack, PowerUp, Booster };

struct Checkpoint {
    float seconds;  // since the slide started
    // Where the item should be, in world space.
    float x;
};

struct SlideCase {
    const char* name;
    Kind kind;
    float startX;
    Direction direction;
    // Checkpoint times include this wait: with 0.5 s, a half leg that would end at 1 s ends at 1.5
    // s.
    float delay;  // not for boosters
    // Must be in rising order of time, as the test only steps forward.
    std::vector<Checkpoint> checkpoints;
};

// Gives failure messages the case's name; GoogleTest would otherwise print the struct as raw
// bytes.
void PrintTo(const SlideCase& c, std::ostream* out) {
    *out << c.name;
}

class Slide : public PickupTest, public ::testing::WithParamInterface<SlideCase> {
  protected:
    // Slides between x = -2 and 2, two seconds a leg.
    eng::Node& start(const SlideCase& c) {
        // Only x differs between the points, so the slide is purely sideways. The item may start
        // anywhere between the ends.
        const eng::Vec3 at(c.startX, 0, 6), from(-2, 0, 6), to(2, 0, 6);
        switch (c.kind) {
            case Kind::GemStack: {
                auto& stack = place<GemStackController>(pickups.gemStackPrefab);
                // InitGemStack sets the stack's position, so it has to come before StartMovement.
                stack.InitGemStack(level, at, 2, 1, 0.5f);
                stack.StartMovement(from, to, c.direction, c.delay);
                EXPECT_TRUE(stack.enableMovement);
                EXPECT_EQ(stack.movementDirection, c.direction);
                return stack.node();
            }
            case Kind::PowerUp: {
                auto& powerUp = place<PowerUpController>(pickups.powerupTallerPrefab, at);
                powerUp.InitPowerUp(level);
                powerUp.StartMovement(from, to, c.direction, c.delay);
                EXPECT_TRUE(powerUp.enableMovement);
                EXPECT_EQ(powerUp.endPoint, to);
                return powerUp.node();
            }
            // Shares its branch with default so that all paths return a node.
            case Kind::Booster:
            default: {
                auto& booster = place<BoosterController>(pickups.boosterPrefabs[1], at);
                booster.InitBooster(level);
                // Boosters take no delay, so the case's value is not passed on.
                booster.StartMovement(from, to, c.direction);
                EXPECT_TRUE(booster.enableMovement);
                EXPECT_EQ(booster.startPoint, from);
                return booster.node();
            }
        }
    }
};

TEST_P(Slide, CrossesToItsFirstEndThenSwingsBackAndForth) {
    const SlideCase& c = GetParam();
    eng::Node& slider = start(c);
    int done = 0;
    for (const Checkpoint& point : c.checkpoints) {
        // Counted from the start of the slide, so rounding does not add up over the checkpoints.
        // For 0.5 s and then 1 s, due is 30 and then 60, and each pass runs 30 frames.
        const int due = static_cast<int>(point.seconds * 60 + 0.5f);
        frames(due - done);
        done = due;
        EXPECT_NEAR(slider.position().x, point.x, 0.1f) << "after " << point.seconds << " s";
        // A sliding stack carries its gems.
        if (c.kind == Kind::GemStack) {
            // The gems differ from the stack in height only, so their world x must match its own.
            for (eng::Node* child : slider.children())
                EXPECT_FLOAT_EQ(child->position().x, slider.position().x);
        }
    }
}

// A full leg is 4 units in 2 s, so the first leg lasts half a second per unit. From x = 1 to -2 is
// 3 units, or 1.5 s, and the far end follows at 3.5 s. The checkpoints fall on the ends or middles
// of legs, where a symmetric ease such as InOutQuad agrees with steady movement.
INSTANTIATE_TEST_SUITE_P(
    Legs, Slide,
    ::testing::Values(
        // From the middle the first leg takes half a leg's time.
        SlideCase{"PowerUpFromTheMiddleRightwards",
                  Kind::PowerUp,
                  0,
                  Direction::LeftToRight,
                  0,
                  {{0.5f, 1}, {1, 2}, {2, 0}, {3, -2}, {5, 2}}},
        SlideCase{"StackFromTheMiddleLeftwards",
                  Kind::GemStack,
                  0,
                  Direction::RightToLeft,
                  0,
                  {{0.5f, -1}, {1, -2}, {3, 2}, {5, -2}}},
        // At the left end, going left is a leg of no length: it swings right at once.
        SlideCase{"PowerUpAtTheLeftEndLeftwards",
                  Kind::PowerUp,
                  -2,
                  Direction::RightToLeft,
                  0,
                  {{1, 0}, {2, 2}, {4, -2}}},
        SlideCase{"StackAtTheLeftEndRightwards",
                  Kind::GemStack,
                  -2,
                  Direction::LeftToRight,
                  0,
                  {{1, 0}, {2, 2}, {4, -2}}},
        // Every direction but LeftToRight heads for the start point first.
        SlideCase{"BoosterNotSetGoesLeftFirst",
                  Kind::Booster,
                  1,
                  Direction::NotSet,
                  0,
                  {{1.5f, -2}, {3.5f, 2}}},
        SlideCase{"BoosterAlternatingGoesLeftFirst",
                  Kind::Booster,
                  0,
                  Direction::Alternating,
                  0,
                  {{1, -2}, {3, 2}}},
        SlideCase{"PowerUpWaitsForItsDelay",
                  Kind::PowerUp,
                  0,
                  Direction::LeftToRight,
                  0.5f,
                  {{0.5f, 0}, {1.5f, 2}, {3.5f, -2}}},
        SlideCase{"StackWaitsForItsDelay",
                  Kind::GemStack,
                  0,
                  Direction::RightToLeft,
                  1,
                  {{1, 0}, {2, -2}, {4, 2}}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
