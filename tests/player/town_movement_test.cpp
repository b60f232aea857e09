#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/test_util.hpp"
#include "engine/ui/label.hpp"
#include "level/level_controller.hpp"
#include "player/character_fixture.hpp"
#include "support/case_names.hpp"

using eng::Vec2;
using eng::Vec3;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kRunSpeed = 4;
const Vec2 kAnchor{500, 800};

// The live player standing at the origin in the town, facing world +z.
class TownTest : public CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        manager->mode = GameManager::GameMode::Meta;
        player = &create(Mode::LivePlayer);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(kFrame);
    }
    // Touch down at the anchor and let the frame pick it up.
    void touchDown() {
        world.pointer().press(kAnchor);
        frames(1);
    }
    void dragTo(Vec2 screen, int n = 1) {
        world.pointer().move(screen);
        frames(n);
    }
    // Running at a steady speed without a finger on the screen.
    void runSteadily(float speed) {
        player->playerState = State::Run;
        player->UpdateSpeed(speed);
    }
    eng::Node& box(std::string_view layer, Vec3 center, Vec3 size) {
        eng::Node& node = world.createNode("box");
        node.setLayer(world.layer(layer));
        node.setPosition(center);
        node.add<eng::BoxCollider>(size);
        return node;
    }
    Vec3 position() const { return player->node().position(); }
    Vec3 heading() const { return player->yRotation->forward(); }

    PlayerController* player = nullptr;
};

void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TownTest, TouchDownStartsRunningAndClearsTheLevelLabel) {
    eng::Label& label = world.createNode("levelText").add<eng::Label>("LEVEL 7");
    manager->ui.levelText = eng::Ref<eng::Label>(label);

    touchDown();
    EXPECT_EQ(player->playerState, State::Run);
    EXPECT_EQ(Vec2(player->touchStartPosMeta), kAnchor);
    EXPECT_EQ(label.text, "");
    expectNear(heading(), {0, 0, 1}, 1e-5f);  // no drag yet, so no turn

    frames(60);  // still held at the anchor: it runs straight ahead
    EXPECT_GT(position().z, 1.0f);
    EXPECT_NEAR(position().x, 0, 1e-4f);
}

struct JoystickCase {
    const char* name;
    Vec2 drag;      // screen pixels from the anchor
    Vec3 expected;  // world heading once it has settled
};

void PrintTo(const JoystickCase& c, std::ostream* out) {
    *out << c.name << ": a drag of (" << c.drag.x << ", " << c.drag.y << ") px heads "
         << vecText(c.expected);
}

class JoystickDirection : public TownTest, public ::testing::WithParamInterface<JoystickCase> {};

TEST_P(JoystickDirection, HeadingSettlesOnTheDragDirection) {
    touchDown();
    dragTo(kAnchor + GetParam().drag, 60);
    expectNear(heading(), GetParam().expected, 1e-3f);
    EXPECT_NEAR(heading().y, 0, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenToWorld, JoystickDirection,
    ::testing::Values(JoystickCase{"Right", {120, 0}, {1, 0, 0}},
                      JoystickCase{"Left", {-30, 0}, {-1, 0, 0}},
                      JoystickCase{"Up", {0, 50}, {0, 0, 1}},
                      JoystickCase{"DownAHairRight", {0.2f, -80}, {0.0025f, 0, -1}},
                      JoystickCase{"UpAndRight", {40, 40}, {0.70711f, 0, 0.70711f}}),
    ByCaseName());

TEST_F(TownTest, TurnEasesAQuarterOfTheWayEachFrame) {
    touchDown();
    dragTo(kAnchor + Vec2{200, 0});
    // A quarter of the way from straight ahead to a quarter turn right, blended linearly.
    float half = std::sqrt(0.5f);
    float expected = 2 * glm::degrees(std::atan2(0.25f * half, 0.75f + 0.25f * half));
    EXPECT_NEAR(player->yRotation->eulerAngles().y, expected, 0.05f);
    EXPECT_LT(expected, 45.0f);

    frames(1);  // the finger stays: another step closer
    float second = player->yRotation->eulerAngles().y;
    EXPECT_GT(second, expected + 5);
    EXPECT_LT(second, 90);
}

TEST_F(TownTest, DirectionIsMeasuredFromTheTouchDownPoint) {
    touchDown();
    dragTo(kAnchor + Vec2{100, 0}, 5);
    // From the last position this is straight up; from the anchor it is up and right.
    dragTo(kAnchor + Vec2{100, 200}, 80);
    expectNear(heading(), glm::normalize(Vec3{1, 0, 2}), 1e-3f);
}

struct DeadZoneCase {
    float dragX;
    bool turns;
};

void PrintTo(const DeadZoneCase& c, std::ostream* out) {
    *out << "a drag of " << c.dragX << " px " << (c.turns ? "turns" : "does not turn");
}

class JoystickDeadZone : public TownTest, public ::testing::WithParamInterface<DeadZoneCase> {};

TEST_P(JoystickDeadZone, OnlyDragsPastHalfAPixelTurn) {
    touchDown();
    dragTo(kAnchor + Vec2{GetParam().dragX, 0}, 30);
    if (GetParam().turns)
        EXPECT_GT(heading().x, 0.99f);
    else
        expectNear(heading(), {0, 0, 1}, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Drags, JoystickDeadZone,
                         ::testing::Values(DeadZoneCase{0.4f, false}, DeadZoneCase{0.5f, false},
                                           DeadZoneCase{0.6f, true}),
                         [](const auto& c) {
                             return "Drag" + numberName(c.param.dragX) + "Pixels";
                         });

TEST_F(TownTest, LiftingTheFingerStops) {
    touchDown();
    dragTo(kAnchor + Vec2{0, 40}, 60);
    world.pointer().release(kAnchor + Vec2{0, 40});
    frames(1);
    EXPECT_EQ(player->playerState, State::Idle);

    frames(60);  // the speed tween has run down
    Vec3 stopped = position();
    frames(30);
    expectNear(position(), stopped, 1e-6f);
    EXPECT_EQ(player->currentSpeed, 0);
}

TEST_F(TownTest, LockedAppDoesNotStartOnATouch) {
    manager->internet.appLockedForNoInternet = true;
    touchDown();
    dragTo(kAnchor + Vec2{100, 0}, 30);
    EXPECT_EQ(player->playerState, State::Idle);
    expectNear(position(), {0, 0, 0}, 1e-6f);
    expectNear(heading(), {0, 0, 1}, 1e-6f);
}

TEST_F(TownTest, LockedAppNeitherTurnsNorStopsARunningPlayer) {
    touchDown();
    manager->internet.appLockedForNoInternet = true;
    dragTo(kAnchor + Vec2{100, 0}, 30);
    expectNear(heading(), {0, 0, 1}, 1e-6f);
    world.pointer().release(kAnchor + Vec2{100, 0});
    frames(30);
    EXPECT_EQ(player->playerState, State::Run);
    EXPECT_GT(position().z, 0.5f);
}

struct BarrierCase {
    float ahead;  // distance from the character to the barrier's face
    const char* layer;
    bool blocks;
};

void PrintTo(const BarrierCase& c, std::ostream* out) {
    *out << c.layer << " " << c.ahead << " m ahead " << (c.blocks ? "blocks" : "does not block");
}

// "MetaBarrier0_4mAhead"
std::string layerAndDistance(const ::testing::TestParamInfo<BarrierCase>& info) {
    return info.param.layer + numberName(info.param.ahead) + "mAhead";
}

class BarrierAhead : public TownTest, public ::testing::WithParamInterface<BarrierCase> {};

TEST_P(BarrierAhead, CloseBarrierStopsForwardMotion) {
    const BarrierCase& c = GetParam();
    box(c.layer, {0, 1, c.ahead + 0.5f}, {4, 2, 1});
    runSteadily(kRunSpeed);
    frames(1);
    EXPECT_NEAR(position().z, c.blocks ? 0 : kRunSpeed * kFrame, 1e-4f);
    EXPECT_NEAR(position().x, 0, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Distances, BarrierAhead,
                         ::testing::Values(BarrierCase{0.4f, "MetaBarrier", true},
                                           BarrierCase{0.6f, "MetaBarrier", false},
                                           BarrierCase{0.4f, "Track", false}),
                         layerAndDistance);

TEST_F(TownTest, BlockedPlayerStillTurnsAndLeavesAlongTheBarrier) {
    box("MetaBarrier", {0, 1, 0.9f}, {40, 2, 1});  // face 0.4 ahead
    touchDown();
    frames(10);
    EXPECT_NEAR(position().z, 0, 1e-6f);

    dragTo(kAnchor + Vec2{100, 0}, 60);
    EXPECT_GT(heading().x, 0.99f);
    EXPECT_GT(position().x, 1.0f);
    // The barrier is now on its left, and it keeps the side reach from it.
    EXPECT_NEAR(position().z, -0.1f, 1e-4f);
}

struct WallCase {
    float wallX;   // the wall's near face; the wall extends away from the character
    float pushed;  // the character's x after one frame
};

void PrintTo(const WallCase& c, std::ostream* out) {
    *out << "a wall face at x " << c.wallX << " leaves the runner at x " << c.pushed;
}

class WallBeside : public TownTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallBeside, NearWallPushesOutToTheSideReach) {
    float face = GetParam().wallX;
    float center = face + (face > 0 ? 0.5f : -0.5f);
    box("MetaBarrier", {center, 1, 0}, {1, 2, 10});
    runSteadily(0);
    frames(1);
    EXPECT_NEAR(position().x, GetParam().pushed, 1e-4f);
    EXPECT_NEAR(position().z, 0, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Sides, WallBeside,
                         ::testing::Values(WallCase{0.2f, -0.3f}, WallCase{-0.2f, 0.3f},
                                           WallCase{0.6f, 0}, WallCase{-0.6f, 0}),
                         [](const auto& c) { return "WallAtX" + numberName(c.param.wallX); });

TEST_F(TownTest, WallFollowsTheHeadingNotTheWorldAxes) {
    // Facing +x, the right-hand side is world -z.
    player->yRotation->setRotation(eng::math::lookRotation({1, 0, 0}));
    box("MetaBarrier", {0, 1, -0.7f}, {10, 2, 1});  // face 0.2 to the right
    runSteadily(0);
    frames(1);
    EXPECT_NEAR(position().z, 0.3f, 1e-4f);
    EXPECT_NEAR(position().x, 0, 1e-6f);
}

TEST_F(TownTest, TownDoesNotSnapToTheTrack) {
    box("Track", {0, -0.8f, 0}, {10, 1, 10});  // surface 0.3 below the feet
    runSteadily(0);
    frames(5);
    EXPECT_NEAR(position().y, 0, 1e-6f);

    // The same ground does hold the player in a level.
    manager->mode = GameManager::GameMode::Main;
    frames(1);
    EXPECT_NEAR(position().y, -0.3f, 1e-4f);
}

TEST_F(TownTest, CounterFloatsAboveTheHead) {
    frames(10);
    eng::Node& counter = *player->metaCounterContainer;
    // The skeleton poses after the counter is placed, so the head may have swayed a little.
    expectNear(counter.position(), player->headTransform->position() + Vec3{0, 1.5f, 0}, 0.01f);
    // Square to the town's view, which looks along +z.
    EXPECT_NEAR(eng::math::wrapAngle180(counter.eulerAngles().y), 0, 1e-3f);
}

TEST_F(TownTest, JumpRidesTheCarrier) {
    eng::Node& carrier = world.createNode("carrier");
    carrier.setPosition({3, 2, 1});
    player->transformToFollowInJump = eng::Ref<eng::Node>(carrier);
    player->playerState = State::Jump;
    touchDown();  // no steering while in the air
    frames(1);
    expectNear(position(), {3, 2, 1}, 1e-6f);
    EXPECT_EQ(player->playerState, State::Jump);
}

TEST_F(TownTest, TheStartJumpFlipsOverOntoTheTarget) {
    manager->sounds.enableHaptics = false;  // no outside services here
    manager->currentLevel = world.createNode("Level").add<LevelController>();
    const Vec3 target{0, 0, 12};
    player->DoMetaGameStartJump(true, target);
    EXPECT_EQ(player->playerState, State::Jump);
    float highest = 0;
    for (int i = 0; i < 80; ++i) {
        frames(1);
        highest = std::max(highest, position().y);
    }
    // Half a turn about a pivot halfway there: the top of the arc is that far up.
    EXPECT_NEAR(highest, 6, 0.1f);
    frames(20);
    EXPECT_EQ(player->playerState, State::Idle);
    expectNear(position(), target, 1e-5f);
    EXPECT_TRUE(player->metaCounterContainer->activeSelf());
    EXPECT_EQ(manager->currentLevel->node().childCount(), 0u);  // the pivot is gone
}

TEST_F(TownTest, WithoutTheJumpThePlayerIsPutThereAtOnce) {
    player->DoMetaGameStartJump(false, {2, 0, 9});
    EXPECT_EQ(player->playerState, State::Idle);
    expectNear(position(), {2, 0, 9}, 1e-6f);
    EXPECT_TRUE(player->metaCounterContainer->activeSelf());
}

}  // namespace
