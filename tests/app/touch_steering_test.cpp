/*
 * Feeds hand-made SDL touch and mouse events to a TouchSteering and reads the outcome from an
 * eng::Pointer. Events go in first, then a frame is begun, and the pointer's down, held, up and
 * position are checked after that. The tests share a fixture whose screen has twice as many pixels
 * as points, so a missing scale shows in the positions.
 */
#include <gtest/gtest.h>

#include "app/touch_steering.hpp"

using app::TouchSteering;

namespace {

// SDL reports finger positions as fractions of the window, 0 to 1 from the top left, unlike the
// mouse's points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A window of 100x200 points drawn on 200x400 pixels (a high-density screen).
struct Steering : ::testing::Test {
    Steering() { steering.setScreen(100, 200, 200, 400); }
    void frame() { pointer.beginFrame(); }
    TouchSteering steering;
    eng::Pointer pointer;
};

}  // namespace

TEST_F(Steering, FingersAndMouseAreDrawablePixelsFromTheBottomLeft) {
    steering.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), pointer);
    frame();
    EXPECT_TRUE(pointer.down());
    // Across, 0.25 of 200 pixels is 50. Down, 0.25 of 400 is 100 from the top, which is 300 from
    // the bottom.
    EXPECT_EQ(pointer.position(), eng::Vec2(50, 300));
    steering.handle(finger(SDL_FINGERUP, 7, 0.25f, 0.25f), pointer);
    frame();
    steering.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), pointer);
    frame();
    EXPECT_TRUE(pointer.down());
    // The mouse's points are doubled to (20, 40), and 400 - 40 gives 360.
    EXPECT_EQ(pointer.position(), eng::Vec2(20, 360));
}

TEST_F(Steering, OnlyTheFirstFingerSteersAndTouchMouseEventsAreIgnored) {
    steering.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), pointer);
    // SDL gives this id to mouse events it makes up from touches. Taken as a real click, it would
    // drag the pointer to the top left corner.
    steering.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_TOUCH_MOUSEID), pointer);
    frame();
    steering.handle(finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f), pointer);
    steering.handle(finger(SDL_FINGERMOTION, 2, 0.1f, 0.1f), pointer);
    steering.handle(finger(SDL_FINGERUP, 2, 0.1f, 0.1f), pointer);
    frame();
    EXPECT_TRUE(pointer.held());
    EXPECT_FALSE(pointer.up());
    EXPECT_EQ(pointer.position(), eng::Vec2(100, 200));
}

TEST_F(Steering, AFingerHeldIntoTheBackgroundIsLetGoAndTheNextOneSteers) {
    steering.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), pointer);
    steering.handle(finger(SDL_FINGERMOTION, 1, 0.75f, 0.5f), pointer);
    frame();
    // The phone takes the touch: no lift is ever reported for finger 1.
    steering.letGo(pointer);
    frame();
    EXPECT_TRUE(pointer.up());
    // The release happens where the finger was last seen, at 0.75 of 200 pixels, not where it
    // first touched.
    EXPECT_EQ(pointer.position(), eng::Vec2(150, 200));
    EXPECT_FALSE(steering.holding());

    steering.handle(finger(SDL_FINGERDOWN, 2, 0.25f, 0.5f), pointer);
    frame();
    EXPECT_TRUE(pointer.down());
    EXPECT_EQ(pointer.position(), eng::Vec2(50, 200));
    // A late lift of the old finger does not end the new touch.
    steering.handle(finger(SDL_FINGERUP, 1, 0.75f, 0.5f), pointer);
    frame();
    EXPECT_TRUE(pointer.held());
}

TEST_F(Steering, LettingGoWithNothingHeldReleasesNothing) {
    steering.letGo(pointer);
    frame();
    EXPECT_FALSE(pointer.up());
    // A button lifted without a press before it must not count as a release either.
    steering.handle(mouseButton(SDL_MOUSEBUTTONUP, 5, 5), pointer);
    frame();
    EXPECT_FALSE(pointer.up());
}
