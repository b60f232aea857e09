// The runner on real track: curves, inclines, team-mates and water jumps, played frame by
// frame on the shipped templates.
#include <cmath>
#include <optional>
#include <vector>

#include "engine/physics/physics.hpp"
#include "game_fixture.hpp"
#include "level/level_controller.hpp"
#include "level/track_curve_plot_controller.hpp"
#include "level/track_section_controller.hpp"
#include "player/player_controller.hpp"

using PlayerState = PlayerController::PlayerState;
using CollectibleState = PlayerController::CollectibleState;

class TrackRunning : public GameTest {
  protected:
    void SetUp() override { bootToStart(); }

    PlayerController& player() { return *gm().cast.player.get(); }
    eng::Vec3 at(const PlayerController& p) { return p.node().position(); }
    eng::Pointer& pointer() { return engine->world().pointer(); }
    float dt() { return engine->world().clock().deltaTime(); }

    // Replaces the loaded level by one laid from `planner`, with curves of this shape.
    LevelController& replaceLevel(const LevelController::LevelPlanner& planner, float radius,
                                  float degrees) {
        eng::World& world = engine->world();
        if (LevelController* old = gm().currentLevel.get()) world.destroy(old->node());
        frames(1);  // its track is gone before the new one is laid
        auto* curveShape = gm().track.trackCurvePlotter->get<TrackCurvePlotController>();
        curveShape->radius = radius;
        curveShape->curveDegrees = degrees;
        eng::Node& levelNode = world.createNode("CurvedLevel");
        LevelController& level = levelNode.add<LevelController>();
        level.levelPlanner = planner;
        gm().currentLevel = eng::Ref<LevelController>(level);
        level.InitLevel(gm());
        return level;
    }

    // Height of the track's top surface at (x, z), looking down from well above.
    std::optional<float> surfaceY(eng::Vec3 p) {
        eng::World& world = engine->world();
        eng::Ray down{{p.x, p.y + 50, p.z}, {0, -1, 0}};
        auto hit = world.system<eng::Physics>()->rayCast(down, 100, world.layerMask({"Track"}));
        if (!hit) return std::nullopt;
        return hit->point.y;
    }

    // A collected team-mate running after the live player's slot `slotIndex`, placed at
    // `offset` from that slot.
    PlayerController& teamMate(size_t slotIndex, eng::Vec3 offset, bool following) {
        PlayerController& leader = player();
        eng::Node& instance = engine->world().instantiate(*gm().cast.playerPrefab);
        PlayerController& mate = *instance.get<PlayerController>();
        EXPECT_TRUE(mate.InitPlayer(&gm(), PlayerController::PlayerMode::Collectible));
        mate.playerToFollow = eng::Ref<PlayerController>(leader);
        mate.positionToFollow = leader.followingPositions.at(slotIndex);
        mate.collectibleState = CollectibleState::Following;
        mate.isFollowing = following;
        mate.SetPlayerState(PlayerState::Run);
        instance.setPosition(mate.positionToFollow->position() + offset);
        return mate;
    }
};

// ---- curves ----

TEST_F(TrackRunning, TheRunnerStaysOnTheSurfaceThroughADownAndAnUpCurve) {
    struct Case {
        float radius, degrees;
        PlayerState state;  // Run at 8, or sliding at 9
    };
    for (Case c : {Case{8, 30, PlayerState::Run}, Case{8, 30, PlayerState::SlidingOnIncline},
                   Case{4, 45, PlayerState::SlidingOnIncline}}) {
        SCOPED_TRACE(::testing::Message()
                     << "radius " << c.radius << ", " << c.degrees << " degrees");
        TearDown();  // a fresh game for every shape
        bootToStart();
        LevelController::LevelPlanner planner;
        planner.levelLength = 40;
        planner.startingSpace = 5;
        planner.endingSpace = 5;
        planner.curvePositions = {10, 20};
        LevelController& level = replaceLevel(planner, c.radius, c.degrees);
        ASSERT_EQ(level.trackCurves.size(), 2u);
        ASSERT_EQ(level.trackCurves[0]->curveType, TrackCurvePlotController::CurveType::Down);
        ASSERT_EQ(level.trackCurves[1]->curveType, TrackCurvePlotController::CurveType::Up);
        const float endOfCurves = level.trackCurves[1]->finalEndpoint->position().z;
        const float bottomY = level.trackSections.back()->node().position().y;
        ASSERT_LT(bottomY, -4);  // the slope between the curves really goes down

        gm().OnPlayerTappedStart();
        player().SetPlayerState(c.state);
        // A finger held still: leaving the incline goes back to running, not to a stop.
        pointer().press({540, 960});
        eng::Vec3 before = at(player());
        int frame = 0;
        for (; before.z < endOfCurves + 1 && frame < 600; ++frame) {
            frames(1);
            eng::Vec3 now = at(player());
            std::optional<float> surface = surfaceY(now);
            ASSERT_TRUE(surface) << "off the track at z " << now.z;
            ASSERT_NEAR(now.y, *surface, 1e-3f) << "at z " << now.z << ", frame " << frame;
            ASSERT_LE(now.y, before.y + 1e-4f) << "lifted at z " << now.z;
            if (frame > 0) {
                ASSERT_GT(now.z, before.z) << "stalled at z " << now.z;
            }
            before = now;
        }
        EXPECT_GT(before.z, endOfCurves + 1) << "did not reach the end of the second curve";
        EXPECT_NEAR(before.y, bottomY, 1e-3f);  // level again, at the bottom
        EXPECT_NEAR(before.x, 0, 1e-4f);
    }
}

// ---- inclines ----

TEST_F(TrackRunning, LiftingTheFingerStopsARunButNotASlideDownAnIncline) {
    struct Case {
        bool onIncline;
        PlayerState after;
        float speed;  // where the speed settles
    };
    gm().config.enableStopOnRelease = true;
    gm().OnPlayerTappedStart();
    for (Case c :
         {Case{false, PlayerState::Idle, 0}, Case{true, PlayerState::SlidingOnIncline, 9}}) {
        SCOPED_TRACE(c.onIncline ? "on an incline" : "running");
        PlayerController& mate = teamMate(1, {0, 0, -0.15f}, true);
        player().followingNPCs = {eng::Ref<PlayerController>(mate)};
        player().SetPlayerState(PlayerState::Run);
        pointer().press({500, 400});
        frames(40);
        if (c.onIncline) player().OnPlayerEnteredIncline();
        frames(1);
        pointer().release({500, 400});
        frames(1);
        EXPECT_EQ(player().playerState, c.after);
        EXPECT_EQ(mate.playerState, c.onIncline ? PlayerState::Run : PlayerState::Idle);
        seconds(0.6);
        EXPECT_NEAR(player().currentSpeed, c.speed, 1e-3f);
        float z0 = at(player()).z;
        frames(10);
        if (c.speed > 0)
            EXPECT_NEAR(at(player()).z - z0, c.speed * 10 * dt(), 1e-3f);
        else
            EXPECT_FLOAT_EQ(at(player()).z, z0);
        player().followingNPCs.clear();
        engine->world().destroy(mate.node());
        player().SetPlayerState(PlayerState::Run);
    }
}

TEST_F(TrackRunning, LeavingAnInclineRunsOnWithAFingerDownAndStopsWithout) {
    gm().config.enableStopOnRelease = true;
    gm().OnPlayerTappedStart();
    frames(1);
    for (bool fingerDown : {true, false}) {
        SCOPED_TRACE(fingerDown ? "finger down" : "finger up");
        if (fingerDown) pointer().press({500, 400});
        frames(1);
        player().OnPlayerEnteredIncline();
        ASSERT_EQ(player().playerState, PlayerState::SlidingOnIncline);
        if (!fingerDown) pointer().release({500, 400});
        frames(5);
        player().OnPlayerExitedIncline();
        EXPECT_EQ(player().playerState, fingerDown ? PlayerState::Run : PlayerState::Idle);
        seconds(0.6);
        EXPECT_NEAR(player().currentSpeed, fingerDown ? player().runSpeed : 0, 1e-3f);
    }
}

// ---- team-mates ----

TEST_F(TrackRunning, ATeamMateCatchesUpWithItsSlotAndThenRunsAtItsLeadersSpeed) {
    struct Case {
        eng::Vec3 offset;  // from the slot
        float expectedSpeed;
    };
    // The leader stands; only its speed counts.
    engine->world().system<eng::Tweens>()->kill(player().speedChangeTween);
    player().UpdateSpeed(4);
    for (Case c :
         {Case{{0, 0, -1.15f}, 4.15f}, Case{{0, 0, -2.15f}, 4.3f}, Case{{0, 0, -0.15f}, 4},
          Case{{0, 0, -0.05f}, 4}, Case{{0.6f, 0, -0.9797959f}, 4.15f},  // 1.15 away, diagonally
          Case{{0, 0.4f, -1.15f}, 4.15f}}) {                             // height does not count
        SCOPED_TRACE(::testing::Message()
                     << "offset " << c.offset.x << ", " << c.offset.y << ", " << c.offset.z);
        PlayerController& mate = teamMate(1, c.offset, true);
        eng::Vec3 from = at(mate);
        frames(1);
        eng::Vec3 to = at(mate);
        float run = glm::length(eng::Vec2{to.x - from.x, to.z - from.z});
        EXPECT_NEAR(run / dt(), c.expectedSpeed, 1e-3f);
        EXPECT_NEAR(to.y, 0, 1e-4f);  // on the track
        engine->world().destroy(mate.node());
        frames(1);
    }
}

TEST_F(TrackRunning, ATeamMateAheadOfItsSlotWaitsUntilTheSlotHasPassedIt) {
    gm().OnPlayerTappedStart();
    frames(40);  // the leader is up to speed
    PlayerController& mate = teamMate(1, {0, 0, 1.5f}, false);
    const eng::Vec3 waitingAt = at(mate);
    eng::Node& slot = *mate.positionToFollow;
    const float leaderStep = player().runSpeed / 60;
    for (int frame = 0; !mate.isFollowing && frame < 120; ++frame) {
        float slotBefore = slot.position().z;
        frames(1);
        ASSERT_LT(glm::length(at(mate) - waitingAt), 1e-5f) << "moved while waiting";
        if (mate.isFollowing) {
            // Not before the slot has passed it, and no later than one frame after.
            EXPECT_GT(slot.position().z, waitingAt.z);
            EXPECT_NEAR(slotBefore, waitingAt.z, leaderStep + 1e-4f);
        }
    }
    ASSERT_TRUE(mate.isFollowing);
    EXPECT_LT(glm::length(at(mate) - waitingAt), 1e-5f);  // it does not move that frame
    frames(1);
    EXPECT_GT(at(mate).z, waitingAt.z);  // running after the slot now
}

// ---- water ----

class WaterJumps : public TrackRunning {
  protected:
    struct Leg {
        float seconds;
        float rise;     // height above the jump's start at the leg's end
        float halfway;  // share of the leg done at half its time: the easing
    };

    void SetUp() override {
        TrackRunning::SetUp();
        gm().OnPlayerTappedStart();
        frames(40);  // running on the flat track
    }

    // Plays the legs of a jump that started at `y0`, checking every frame.
    void expectLegs(float y0, const std::vector<Leg>& legs) {
        float from = y0;
        for (size_t l = 0; l < legs.size(); ++l) {
            SCOPED_TRACE(::testing::Message() << "leg " << l);
            const Leg& leg = legs[l];
            const float to = y0 + leg.rise;
            const int count = static_cast<int>(leg.seconds * 60 + 0.5f);
            float previous = at(player()).y;
            for (int i = 1; i <= count; ++i) {
                // Snapping stays off until the very end of the jump.
                ASSERT_TRUE(player().disableGroundRaycasting) << "frame " << i;
                frames(1);
                float y = at(player()).y;
                ASSERT_GT((y - previous) * (to - from), 0) << "wrong way, frame " << i;
                previous = y;
                if (i == count / 2) {
                    EXPECT_NEAR((y - from) / (to - from), leg.halfway, 0.05f) << "halfway";
                }
            }
            EXPECT_NEAR(previous, to, 1e-3f);
            from = to;
        }
        frames(1);
        EXPECT_FALSE(player().disableGroundRaycasting);
    }
};

TEST_F(WaterJumps, EnteringAndLeavingWaterFollowTheirArcsWithSnappingOff) {
    struct Case {
        const char* name;
        float startY;  // the track is at 0; a pool 1 deep has its floor at -1
        float height;
        std::vector<Leg> legs;
        float restY;  // where it stays: in the pool, or back on the track
    };
    const std::vector<Case> cases = {
        {"entering 1 deep", 0, -1, {{0.75f, -1, 0.25f}}, -1},
        {"leaving 1 deep", -1, 1, {{0.5f, 2, 0.75f}, {0.25f, 1, 0.25f}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Vec3 p = at(player());
        player().disableGroundRaycasting = true;  // as in the pool, where the floor is
        player().node().setPosition({p.x, c.startY, p.z});
        player().JumpToHeight(c.height);
        EXPECT_TRUE(player().disableGroundRaycasting);
        expectLegs(c.startY, c.legs);
        float z = at(player()).z;
        seconds(0.5);
        EXPECT_NEAR(at(player()).y, c.restY, 1e-3f);
        EXPECT_GT(at(player()).z, z + 1);  // running on all along
    }
}

TEST_F(WaterJumps, ASecondJumpReplacesOneStillInTheAir) {
    // Short pools: out again, or in again, a quarter second after the last jump.
    struct Case {
        float first, second;
        std::vector<Leg> legs;  // of the second jump
    };
    const std::vector<Case> cases = {
        {-1, 1, {{0.5f, 2, 0.75f}, {0.25f, 1, 0.25f}}},
        {1, -1, {{0.75f, -1, 0.25f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << " then " << c.second);
        player().JumpToHeight(c.first);
        frames(15);
        const float y0 = at(player()).y;
        player().JumpToHeight(c.second);
        expectLegs(y0, c.legs);
        // Down on the track again for the next case.
        eng::Vec3 p = at(player());
        player().node().setPosition({p.x, 0, p.z});
    }
}
