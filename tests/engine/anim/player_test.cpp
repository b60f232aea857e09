/*
 * Drives a RigPlayer through whole world frames and reads its pose back, mostly as the yaw of the
 * hips. A test writes the state parameter, runs some frames of 0.025 s, then checks the state, its
 * clock and the joints. Since a write takes effect at an update, the order of writes and frames is
 * what many of the tests are about. The fixtures build on each other: a bare rig, then looping
 * states, then one-shot strikes.
 */
#include <cmath>

#include "engine/anim/anim_fixture.hpp"

using namespace eng;

class PlayerTest : public AnimFixture {
  protected:
    // Each looping state holds its own yaw, so the angle alone tells which clip is showing, and
    // anything in between is a fade.
    void SetUp() override {
        player.addState(1, hold("Idle", 0));
        player.addState(2, hold("Run", 80));
        player.addState(20, hold("Stance", 45));
        player.setEntryState(1);
    }
    // The yaw a fade from `fromYaw` to `toYaw` shows at `weight`.
    static float fadedYaw(float fromYaw, float toYaw, float weight) {
        // The expected angle is blended the way the player does it, since a normalised blend does
        // not turn evenly: a quarter of the way from 0 to 80 degrees is about 19.4, not 20.
        return math::eulerAngles(
                   math::nlerp(math::euler(0, fromYaw, 0), math::euler(0, toYaw, 0), weight))
            .y;
    }
};

TEST_F(PlayerTest, OnlyTheLastWriteBeforeAnUpdateCounts) {
    player.setCrossFadeSeconds(0);
    frames(1);
    ASSERT_EQ(player.currentState(), 1);

    // Without a fade the pose jumps, so any trace of state 20 would show in the yaw at once.
    setMode(20);
    setMode(2);
    frames(1);
    EXPECT_EQ(player.currentState(), 2);
    EXPECT_NEAR(hipsYaw(), 80, 0.01);

    // Passing through another value on the way back to the current one changes nothing.
    player.setCrossFadeSeconds(0.1f);
    frames(4);
    // The state's clock is the witness: had state 20 been entered and left again, it would have
    // started over instead of going on by one frame.
    float before = player.stateTime();
    setMode(20);
    setMode(2);
    frames(1);
    EXPECT_EQ(player.currentState(), 2);
    EXPECT_FALSE(player.isFading());
    EXPECT_NEAR(player.stateTime(), before + kFrame, 1e-5);
}

TEST_F(PlayerTest, ValuesWithoutAStateChangeNothing) {
    frames(1);
    setMode(2);
    frames(10);
    // No state was added for 11, so the player stays in 2 although the parameter now says
    // something else.
    setMode(11);
    frames(3);
    EXPECT_EQ(player.currentState(), 2);
    EXPECT_NEAR(hipsYaw(), 80, 0.01);
}

TEST_F(PlayerTest, ALoopChangeCrossFadesFromThePoseShown) {
    frames(2);
    ASSERT_NEAR(hipsYaw(), 0, 0.01);
    setMode(2);
    // The default fade lasts 0.1 s, four frames, so each frame adds a quarter of the weight, and
    // the fourth ends the fade.
    for (int k = 1; k <= 3; ++k) {
        frames(1);
        EXPECT_TRUE(player.isFading());
        EXPECT_NEAR(hipsYaw(), fadedYaw(0, 80, k * 0.25f), 0.05) << "frame " << k;
    }
    frames(1);
    EXPECT_FALSE(player.isFading());
    EXPECT_NEAR(hipsYaw(), 80, 0.01);

    // A change in mid-fade starts from the blend on show, not from either clip.
    setMode(20);
    // Two frames are half the fade, so about 62.5 degrees is on show between 80 and 45.
    frames(2);
    float shown = hipsYaw();
    setMode(1);
    frames(1);
    EXPECT_NEAR(hipsYaw(), fadedYaw(shown, 0, 0.25f), 0.05);
}

TEST_F(PlayerTest, TheCrossFadeLengthIsSettable) {
    player.setCrossFadeSeconds(0.2f);
    frames(1);
    setMode(2);
    // The fade now takes eight frames, so four of them reach the middle, 40 degrees.
    frames(4);
    EXPECT_NEAR(hipsYaw(), fadedYaw(0, 80, 0.5f), 0.05);
    frames(4);
    EXPECT_NEAR(hipsYaw(), 80, 0.01);
}

class OneShotTest : public PlayerTest {
  protected:
    // The strikes last 0.4 s, sixteen frames, and turn opposite ways. Fading is switched off so
    // that the yaw is the clip's own.
    void SetUp() override {
        PlayerTest::SetUp();
        player.addState(21, turn("Jab", 0, 40, 0.4f, false));
        player.addState(22, turn("Cross", 0, -40, 0.4f, false));
        player.setCrossFadeSeconds(0);
    }
};

TEST_F(OneShotTest, PlaysToItsEndThenFollowsTheLatestValue) {
    setMode(21);
    frames(1);
    ASSERT_EQ(player.currentState(), 21);
    // The match rewrites the value every tick; the strike still plays out.
    int framesOnJab = 1;
    // Refreshed before each frame in the loop, so once the state has changed it still holds the
    // yaw of the strike's last frame.
    float lastJabYaw = hipsYaw();
    // The limit of 40 frames keeps a strike that never ends from hanging the test.
    while (player.currentState() == 21 && framesOnJab < 40) {
        // Only the value standing when the strike ends matters, so the Cross of state 22 is passed
        // over and the stance follows.
        setMode(22);
        setMode(20);
        lastJabYaw = hipsYaw();
        frames(1);
        ++framesOnJab;
    }
    EXPECT_EQ(player.currentState(), 20);
    EXPECT_NEAR(lastJabYaw, 40, 0.01);  // the jab was shown to its last frame
    // The last frame counted already belongs to the stance, so it is taken off before comparing
    // with the clip's 0.4 s.
    float played = (framesOnJab - 1) * kFrame;
    EXPECT_GE(played, 0.4f - 1e-4f);
    EXPECT_LE(played, 0.4f + 2 * kFrame);
}

TEST_F(OneShotTest, HoldsItsLastFrameUntilItsValueIsWrittenAgain) {
    setMode(21);
    // These are 0.75 s, well past the strike's end, with no new value written.
    frames(30);
    EXPECT_EQ(player.currentState(), 21);
    EXPECT_NEAR(hipsYaw(), 40, 0.01);

    // Writing the same value again counts as a new request and restarts the strike: one frame in,
    // the yaw is 40 * 0.025 / 0.4 = 2.5 degrees.
    setMode(21);
    frames(1);
    EXPECT_EQ(player.currentState(), 21);
    EXPECT_NEAR(player.stateTime(), kFrame, 1e-5);
    EXPECT_NEAR(hipsYaw(), 40 * kFrame / 0.4f, 0.05);
}

TEST_F(OneShotTest, FadesIntoTheNextStateFromItsLastFrame) {
    player.setCrossFadeSeconds(0.1f);
    frames(1);
    setMode(21);
    frames(30);  // the fade in and the strike are over
    ASSERT_NEAR(hipsYaw(), 40, 0.01);
    setMode(2);
    frames(1);
    EXPECT_EQ(player.currentState(), 2);
    // The fade starts from 40, the yaw the strike ended on, not from its beginning.
    EXPECT_NEAR(hipsYaw(), fadedYaw(40, 80, 0.25f), 0.05);
}

TEST_F(PlayerTest, PlaybackSpeedAndTimeScaleScaleTheClipClock) {
    // Ninety degrees over 10 s is 9 degrees a second, so the yaw checks the clock a second way: at
    // double speed, eight frames make 0.4 s and 3.6 degrees.
    player.addState(3, turn("Long", 0, 90, 10, true));
    struct Case {
        float speed, timeScale, seconds;
    };
    const Case cases[] = {
        {1, 1, 0.2f}, {2, 1, 0.4f}, {0.5f, 1, 0.1f}, {0, 1, 0}, {1, 0.5f, 0.1f}, {1, 0, 0},
    };
    for (const Case& c : cases) {
        // A rebind clears the state and sets the parameter back to 0, so each case starts at clip
        // time 0 without a fade. The mode has to be written after it.
        player.rebind();
        setMode(3);
        player.setSpeed(c.speed);
        world.clock().setTimeScale(c.timeScale);
        frames(8);
        EXPECT_NEAR(player.stateTime(), c.seconds, 1e-4)
            << "speed " << c.speed << ", time scale " << c.timeScale;
        EXPECT_NEAR(hipsYaw(), 9 * c.seconds, 0.05);
    }
    LogCapture log;
    player.setSpeed(-1);
    player.setSpeed(NAN);
    // The last case left the speed at 1, and both refused values must leave it there.
    EXPECT_EQ(player.speed(), 1);
    EXPECT_TRUE(log.mentions("speed"));
}

TEST_F(PlayerTest, AStoppedPlayerKeepsItsPoseAndResumesWhereItWas) {
    player.addState(3, turn("Long", 0, 90, 10, true));
    struct Case {
        const char* how;
        void (*stop)(RigPlayer&, bool);
    };
    const Case cases[] = {
        {"disabled", [](RigPlayer& p, bool off) { p.setEnabled(!off); }},
        {"hidden", [](RigPlayer& p, bool off) { p.node().setActive(!off); }},
    };
    for (const Case& c : cases) {
        player.rebind();
        setMode(3);
        frames(4);
        float yaw = hipsYaw();
        float time = player.stateTime();
        c.stop(player, true);
        frames(8);
        EXPECT_NEAR(hipsYaw(), yaw, 1e-4) << c.how;
        EXPECT_NEAR(player.stateTime(), time, 1e-6) << c.how;
        c.stop(player, false);
        frames(1);
        // The eight frames spent stopped are not caught up: the clock goes on from 0.1 s to 0.125
        // s.
        EXPECT_NEAR(player.stateTime(), time + kFrame, 1e-5) << c.how;
    }
}

TEST_F(PlayerTest, RebindFindsTheJointsAgainAndEvaluateZeroPosesAtOnce) {
    // Replaces the idle clip at yaw 0 with one at 10, so a joint that was posed can be told from a
    // new one still at 0.
    player.addState(1, hold("Idle", 10));
    frames(1);
    setMode(2);
    frames(10);
    ASSERT_NEAR(hipsYaw(), 80, 0.01);

    // A new joint of the same name replaces the old one; only a rebind finds it.
    hips.setName("old hips");
    Node& newHips = world.createNode("hips", &rig);
    frames(1);
    EXPECT_NEAR(math::eulerAngles(newHips.localRotation()).y, 0, 0.01);

    player.rebind();
    // After a rebind there is no current state until the next evaluation, which then picks the
    // entry state.
    EXPECT_EQ(player.integer("mode"), 0);
    EXPECT_FALSE(player.currentState());
    // An evaluation of zero seconds writes the pose without moving the clock, so the new joint is
    // right before any frame has run.
    player.evaluate(0);
    EXPECT_EQ(player.currentState(), 1);
    EXPECT_EQ(player.stateTime(), 0);
    EXPECT_NEAR(math::eulerAngles(newHips.localRotation()).y, 10, 0.01);
    EXPECT_NEAR(hipsYaw(), 80, 0.01);  // the old joint is left alone

    // The parameter now names the state the player is already in, so nothing restarts or fades.
    setMode(1);
    frames(1);
    EXPECT_EQ(player.currentState(), 1);
    EXPECT_FALSE(player.isFading());
}

TEST_F(PlayerTest, AFreshPlayerStartsInTheWrittenStateWithoutAFade) {
    // Written before the first update, so the entry state is never shown and there is no pose to
    // fade from.
    setMode(2);
    frames(1);
    EXPECT_EQ(player.currentState(), 2);
    EXPECT_FALSE(player.isFading());
    EXPECT_NEAR(hipsYaw(), 80, 0.01);
}

TEST_F(AnimFixture, WritesPositionsOnlyWhereATrackHasThem) {
    auto clip = hold("Bob", 30);
    JointTrack kneeTrack;
    kneeTrack.joint = "hips/knee";
    kneeTrack.hasPosition = true;
    kneeTrack.keys = {{0, math::identity(), {0, 0.5f, 0}}, {1, math::identity(), {0, 1.5f, 0}}};
    clip->tracks.push_back(kneeTrack);
    ASSERT_TRUE(player.addState(0, clip));
    // The hips track has no positions, so this height must survive the animation.
    hips.setLocalPosition({0, 0.95f, 0});

    frames(20);  // 0.5 s in
    // Halfway between 0.5 and 1.5.
    EXPECT_TRUE(near3(knee.localPosition(), {0, 1.0f, 0}));
    EXPECT_TRUE(near3(hips.localPosition(), {0, 0.95f, 0}));
    EXPECT_NEAR(hipsYaw(), 30, 0.01);
}

TEST_F(AnimFixture, ADetachedRigAnimatesWhereItStands) {
    Node& character = world.createNode("character");
    character.setPosition({3, 0, 7});
    // Attaching keeps the rig's local place, which puts it at the character's position. Detaching
    // below keeps the world place, so the rig stays there.
    rig.setParent(&character, false);
    player.addState(0, turn("Spin", 0, 90, 1, true));
    frames(4);
    rig.setParent(nullptr, true);
    ASSERT_EQ(rig.parent(), nullptr);
    EXPECT_TRUE(near3(rig.position(), {3, 0, 7}));
    frames(16);  // 0.5 s in
    // The clip's clock runs on through the detaching: 4 and 16 frames make 0.5 s, half of the 90
    // degrees.
    EXPECT_NEAR(hipsYaw(), 45, 0.05);
    EXPECT_NEAR(hips.eulerAngles().y, 45, 0.05);
}

TEST_F(AnimFixture, CopiesOfATemplateAnimateTheirOwnJoints) {
    Node& blueprint = world.createTemplateNode("figure");
    Node& blueprintHips = world.createTemplateNode("hips", &blueprint);
    blueprint.add<RigPlayer>().addState(0, turn("Spin", 0, 90, 1, true));
    Node& a = world.instantiate(blueprint);
    frames(20);
    Node& b = world.instantiate(blueprint);
    frames(8);
    // The first copy has run 28 frames, 0.7 s of the turn, the second only 8, 0.2 s: each has its
    // own clock.
    EXPECT_NEAR(a.find("hips")->localEulerAngles().y, 63, 0.05);
    EXPECT_NEAR(b.find("hips")->localEulerAngles().y, 18, 0.05);
    // The template itself is not animated, so later copies start from a clean pose.
    EXPECT_NEAR(blueprintHips.localEulerAngles().y, 0, 1e-4);
    EXPECT_EQ(animation.playerCount(), 3u);  // the fixture's, a's and b's
}

TEST(AnimationFacility, PicksUpPlayersMadeBeforeItAndDropsDestroyedOnes) {
    World world;
    Node& rig = world.createNode("rig");
    Node& hips = world.createNode("hips", &rig);
    auto clip = AnimFixture::hold("Pose", 30);
    rig.add<RigPlayer>().addState(0, clip);
    Animation& animation = Animation::install(world);
    // Installing again gives back the same facility instead of a second one that would pose the
    // players twice.
    EXPECT_EQ(&Animation::install(world), &animation);
    world.frame(0.025);
    EXPECT_NEAR(hips.localEulerAngles().y, 30, 0.01);
    world.destroy(rig);
    world.frame(0.025);
    world.frame(0.025);
    EXPECT_EQ(animation.playerCount(), 0u);
}

TEST_F(AnimFixture, BadStatesJointsAndParameterNamesAreRefusedAndReported) {
    LogCapture log;
    EXPECT_FALSE(player.addState(1, nullptr));
    auto unordered = turn("Backwards", 0, 90, 1, true);
    // The first key now has time 1 and the second time 0, which makes the clip invalid, and the
    // log must name it.
    std::swap(unordered->tracks[0].keys[0], unordered->tracks[0].keys[1]);
    EXPECT_FALSE(player.addState(1, unordered));
    EXPECT_TRUE(log.mentions("Backwards"));
    EXPECT_FALSE(player.hasState(1));

    auto stray = hold("Stray", 30);
    // A missing joint does not make the clip invalid, so the state is accepted. The joint is
    // reported once the player runs, and the state plays on without it.
    stray->tracks[0].joint = "hips/nothere";
    ASSERT_TRUE(player.addState(1, stray));
    player.setInteger("Mode", 1);  // misspelt
    EXPECT_TRUE(log.mentions("\"Mode\""));
    EXPECT_EQ(player.integer("mode"), 0);
    frames(2);
    EXPECT_TRUE(log.mentions("hips/nothere"));
    EXPECT_EQ(player.currentState(), 1);
}

TEST_F(AnimFixture, OtherParametersAndAnotherStateParameter) {
    player.addInteger("variant", 7);
    player.setInteger("variant", 3);
    EXPECT_EQ(player.integer("variant"), 3);
    player.setStateParameter("pose");
    player.addState(0, hold("A", 0));
    player.addState(5, hold("B", 50));
    player.setCrossFadeSeconds(0);
    player.setInteger("pose", 5);
    setMode(0);  // no longer picks the state
    frames(1);
    EXPECT_EQ(player.currentState(), 5);
    // A rebind returns an added parameter to the default it was added with, 7, not to 0 or to the
    // last value written.
    player.rebind();
    EXPECT_EQ(player.integer("variant"), 7);
    EXPECT_EQ(player.integer("pose"), 0);
}

// A pose held from frame to frame is not written again, yet a joint turned or moved by
// something else in between is put back at the next update, and the rig's world
// transforms still follow its root.
TEST_F(AnimFixture, AHeldPoseIsPutBackOnAJointDisturbedInBetween) {
    auto clip = hold("Stand", 30);
    JointTrack kneeTrack;
    kneeTrack.joint = "hips/knee";
    kneeTrack.hasPosition = true;
    kneeTrack.keys = {{0, math::identity(), {0, 0.5f, 0}}, {1, math::identity(), {0, 0.5f, 0}}};
    clip->tracks.push_back(kneeTrack);
    ASSERT_TRUE(player.addState(0, clip));
    frames(3);
    // The resting place of the knee in the world, taken before anything is disturbed, for every
    // check below to compare with.
    const Vec3 kneeWorld = knee.position();

    struct Disturbance {
        const char* what;
        void (*apply)(Node& hips, Node& knee);
    };
    // Each case disturbs something different: a rotation up the chain, a position and a rotation
    // at its end.
    const Disturbance disturbances[] = {
        {"hips turned",
         [](Node& h, Node&) {
             h.setLocalEulerAngles({0, 90, 0});
         }},
        {"knee moved",
         [](Node&, Node& k) {
             k.setLocalPosition({0, 2, 0});
         }},
        {"knee turned",
         [](Node&, Node& k) {
             k.setLocalEulerAngles({10, 0, 0});
         }},
    };
    for (const Disturbance& d : disturbances) {
        SCOPED_TRACE(d.what);
        d.apply(hips, knee);
        frames(1);
        EXPECT_NEAR(hipsYaw(), 30, 0.01);
        EXPECT_TRUE(near3(knee.localPosition(), {0, 0.5f, 0}));
        // A rotation and its negated quaternion are the same turn, so the dot product may be 1 or
        // -1.
        EXPECT_NEAR(std::abs(glm::dot(knee.localRotation(), math::identity())), 1, 1e-5);
        EXPECT_TRUE(near3(knee.position(), kneeWorld));
    }
    // The local pose stays the same here and only the root moves, so the knee must shift by
    // exactly that much.
    rig.setLocalPosition({1, 0, 0});
    frames(1);
    EXPECT_TRUE(near3(knee.position(), kneeWorld + Vec3(1, 0, 0)));
}
