// Riding a zip line in the whole game: the grab, the cable and the drop back onto the
// track, a second touch of the start, the size and death notices, and whether a level
// with a zip line is played at all.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/physics/collider.hpp"
#include "game_fixture.hpp"
#include "level/zip_line_controller.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"

namespace {

using PlayerState = PlayerController::PlayerState;
using ZipState = ZipLineController::ZipLineState;

// Shared by the ride and death tests: the helpers build the level, step until a phase of the ride
// is reached, and read what was heard and felt since the last look.
class ZipLineRide : public GameTest {
  protected:
    // The switch has to be on from the boot, because a level with a zip line is refused without
    // it.
    void SetUp() override { bootToStart({{"GameManager", {{"enableZipLines", true}}}}); }

    // The first level cleared of items, with a zip line 40 along its track; the runner
    // starts with a finger held still.
    void startZipLineLevel() {
        // This changes the catalogue's level, not the one already loaded, so it takes effect with
        // the LoadLevel below.
        auto& plan = gm().catalogue.levelTracks[0].levels[0]->get<LevelController>()->levelPlanner;
        plan.items.clear();
        plan.curvePositions.clear();
        plan.levelLength = 140;
        LevelController::ZipLineProperties zip;
        zip.position = 40;
        zip.itemCount = 24;
        zip.itemStartingRotation = 40;
        plan.zipLines = {zip};
        gm().LoadLevel();
        gm().OnPlayerTappedStart();
        pointer().press({540, 960});
        frames(2);
    }
    // Steps until the runner is in that state, at most `limit` seconds.
    bool runUntil(PlayerState state, double limit = 15) {
        // The state is checked before each step, so a runner already in it costs no frame. The
        // default of 15 seconds gives at most 900 frames; running out of them returns false.
        for (int i = 0; i < limit * 60 && player().playerState != state; ++i)
            frames(1);
        return player().playerState == state;
    }
    // Draining empties the list, so each call returns what started since the previous one. Tests
    // also call it just to discard earlier sounds.
    std::vector<std::string> heard() { return engine->audio().drainStarted(); }
    std::vector<std::string> pulses() { return services->localHaptics().drainPulses(); }
    static bool has(const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
    PlayerController& player() { return *gm().cast.player; }
    // Valid from the grab onwards, since it dereferences the player's reference. That reference is
    // still set after the landing, where the tests go on reading it.
    ZipLineController& zip() { return *player().activeZipLine; }
    eng::Pointer& pointer() { return engine->world().pointer(); }
    CameraRigController& rig() { return *gm().cast.camRig; }
    bool zipLoopPlaying() { return gm().sounds.asZipLine && gm().sounds.asZipLine->isPlaying(); }
};

TEST_F(ZipLineRide, TheRunnerIsCarriedAlongTheCableAndDroppedBackOnTheTrack) {
    startZipLineLevel();
    // Kept because the grab hangs the runner under the zip line's own node, and the landing has to
    // undo that.
    eng::Node* ownParent = player().node().parent();
    heard();
    pulses();
    ASSERT_TRUE(runUntil(PlayerState::JumpingToZipLine));
    ASSERT_TRUE(player().activeZipLine);
    EXPECT_TRUE(zip().zipLineActive);
    // The change of parent comes with the jump already, before the cable is reached.
    EXPECT_EQ(player().node().parent(), zip().playerPositionAdjust.get());
    EXPECT_TRUE(has(heard(), "JumpPadStart"));
    EXPECT_TRUE(has(pulses(), "MediumImpact"));
    // Taken at the grab. The track's own items were cleared from the plan, so a later gain comes
    // from those along the cable.
    const int gemsBefore = gm().wallet.currentGemCount;

    ASSERT_TRUE(runUntil(PlayerState::OnZipLine, 2));
    EXPECT_EQ(zip().state, ZipState::OnZipLine);
    EXPECT_TRUE(zipLoopPlaying());
    EXPECT_TRUE(has(pulses(), "RigidImpact"));
    // The camera follows this target during the ride and must have let go of it by the landing.
    EXPECT_EQ(rig().temporaryTarget.get(), zip().camRigTargetHeightAdjust.get());
    frames(30);
    // Hanging below the handle, clear of the cable.
    EXPECT_LT(player().node().position().y, zip().carrier->position().y - 1);

    ASSERT_TRUE(runUntil(PlayerState::JumpingOffZipLine, 10));
    EXPECT_FALSE(zipLoopPlaying());
    EXPECT_TRUE(has(pulses(), "LightImpact"));
    // The finger is still down: the runner runs on from the landing.
    ASSERT_TRUE(runUntil(PlayerState::Run, 2));
    EXPECT_FALSE(zip().zipLineActive);
    EXPECT_EQ(player().node().parent(), ownParent);
    EXPECT_FALSE(rig().temporaryTarget);
    EXPECT_TRUE(has(heard(), "JumpPadEnd"));
    EXPECT_NEAR(player().node().position().y, 0, 0.05f);
    EXPECT_GT(player().node().position().z, zip().endPoint->position().z);
    // The items hanging straight down on the way are collected without a roll.
    EXPECT_GT(gm().wallet.currentGemCount, gemsBefore);
    // One more second on the track shows that the landing holds: the runner neither stalls nor
    // leaves the surface.
    const float z = player().node().position().z;
    seconds(1);
    EXPECT_GT(player().node().position().z, z + 3);
    EXPECT_NEAR(player().node().position().y, 0, 0.05f);
}

TEST_F(ZipLineRide, ASecondTouchOfTheStartDuringTheRideIsIgnored) {
    startZipLineLevel();
    ASSERT_TRUE(runUntil(PlayerState::JumpingToZipLine));
    frames(10);
    heard();
    // The carrier is already moving while the runner is still jumping up to it. Being above 0
    // matters, as a ride started afresh would otherwise look the same.
    const float along = zip().currentCarrierPosition;
    ASSERT_GT(along, 0);
    // Called directly with no frame played in between, so the carrier's position can be compared
    // exactly.
    zip().OnPlayerHitZipLineStartTrigger(player());
    EXPECT_FLOAT_EQ(zip().currentCarrierPosition, along);
    EXPECT_EQ(player().playerState, PlayerState::JumpingToZipLine);
    EXPECT_FALSE(has(heard(), "JumpPadStart"));
}

TEST_F(ZipLineRide, ASizeChangeMovesTheRiderOnlyWhileOnTheCable) {
    startZipLineLevel();
    ASSERT_TRUE(runUntil(PlayerState::OnZipLine));
    frames(40);  // the grab has settled
    // A local height below the handle, so it is negative and a lower rider has a smaller value.
    const float hanging = zip().heightAdjust->localPosition().y;
    player().ChangeHeight(player().currentHeight + 0.5f);
    seconds(0.6);
    // Lowered with the taller body (measured head to feet a frame apart).
    EXPECT_LT(zip().heightAdjust->localPosition().y, hanging - 0.3f);
    EXPECT_NEAR(zip().heightAdjust->localPosition().y, -zip().GetPlayerAdjustedHeight(), 0.02f);
    EXPECT_FLOAT_EQ(zip().camRigTargetHeightAdjust->localPosition().y,
                    zip().heightAdjust->localPosition().y);

    ASSERT_TRUE(runUntil(PlayerState::JumpingOffZipLine, 10));
    // The same growth as before, now during the drop, when the height is already being animated
    // and must not be pulled back to the hanging position.
    player().ChangeHeight(player().currentHeight + 0.5f);
    frames(10);
    // Rising towards the handle, not lowered for the new height.
    EXPECT_GT(zip().heightAdjust->localPosition().y, -zip().GetPlayerAdjustedHeight() + 0.2f);
}

TEST_F(ZipLineRide, TheFingerRollsTheRiderAroundTheCableTowardsItsSide) {
    startZipLineLevel();
    ASSERT_TRUE(runUntil(PlayerState::OnZipLine));
    frames(30);
    EXPECT_NEAR(player().node().position().x, 0, 1e-3f);
    for (int i = 0; i < 4; ++i) {
        // Moves in steps of 40 from 540 to 700, one a frame, as a dragged finger would. The 40
        // frames afterwards let the roll catch up.
        pointer().move({540 + 40.0f * static_cast<float>(i + 1), 960});
        frames(1);
    }
    frames(40);
    const float right = player().node().position().x;
    EXPECT_GT(right, 0.5f);
    // Back the other way, further: the rider swings over to the left.
    for (int i = 0; i < 8; ++i) {
        // Goes from 700 back to 380, which is 160 to the left of the first press. Ending there,
        // and not merely back at 540, is what takes the rider past the bottom to the other side.
        pointer().move({700 - 40.0f * static_cast<float>(i + 1), 960});
        frames(1);
    }
    frames(40);
    EXPECT_LT(player().node().position().x, -0.5f);
}

TEST_F(ZipLineRide, AZipLineColliderWithoutAZipLineAboveItIsIgnored) {
    startZipLineLevel();
    frames(30);
    eng::World& world = engine->world();
    eng::Node& holder = world.createNode("Holder", &gm().currentLevel->node());
    // Ahead of the runner but short of the level's real zip line at 40, which would set
    // activeZipLine by itself.
    holder.setPosition({0, 0, player().node().position().z + 3});
    eng::Node& stray = world.createNode("StrayTrigger", &holder);
    // With this tag and the Trigger layer the box passes for a zip line's start, yet neither it
    // nor its parent has a ZipLineController.
    stray.setTag("ZipLine");
    stray.setLayer(world.layer("Trigger"));
    stray.add<eng::BoxCollider>(eng::Vec3(7, 3, 1), eng::Vec3(0, 1.5f, 0.5f)).setTrigger(true);
    seconds(1);
    // Proves that the runner really went through the box, which is 1 deep; otherwise the checks
    // below would pass without a touch.
    ASSERT_GT(player().node().position().z, holder.position().z + 1);
    EXPECT_FALSE(player().activeZipLine);
    EXPECT_EQ(player().playerState, PlayerState::Run);
}

// A phase of the ride to die in, and whether the cable's sound loop should outlast that death.
struct DeathCase {
    const char* name;
    PlayerState diesIn;
    bool loopPlaysOn;
};

// GoogleTest finds this overload by the argument's type and prints the case by name instead of as
// raw bytes.
void PrintTo(const DeathCase& c, std::ostream* out) {
    *out << c.name;
}

class ZipLineDeath : public ZipLineRide, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(ZipLineDeath, DyingStopsTheRideAndOnTheCableTheLoop) {
    const DeathCase& c = GetParam();
    startZipLineLevel();
    ASSERT_TRUE(runUntil(c.diesIn));
    // The loop may be running for some other reason on the way up; only the cable's ride
    // stops it.
    if (!zipLoopPlaying()) gm().StartSoundZipLine();
    player().OnPlayerDied(PlayerController::PlayerDiedReason::MinimumWidthReached);
    ASSERT_TRUE(player().isDead);
    EXPECT_FALSE(zip().zipLineActive);
    // The loop was surely playing before the death, so silence here means that the death stopped
    // it.
    EXPECT_EQ(zipLoopPlaying(), c.loopPlaysOn);
    // Ten frames without any change show that the carrier stands still once the rider is dead.
    const float along = zip().currentCarrierPosition;
    frames(10);
    EXPECT_FLOAT_EQ(zip().currentCarrierPosition, along);
    // The next level takes the level away from under the rider; the runner stays.
    gm().LoadLevel();
    frames(2);
    ASSERT_TRUE(gm().cast.player);
    EXPECT_FALSE(player().node().isDescendantOf(gm().currentLevel->node()));
}

// The names become part of the test names, where GoogleTest allows no spaces or punctuation, so
// they are written as single words.
INSTANTIATE_TEST_SUITE_P(Phases, ZipLineDeath,
                         ::testing::Values(DeathCase{"OnTheCable", PlayerState::OnZipLine, false},
                                           DeathCase{"OnTheWayUp", PlayerState::JumpingToZipLine,
                                                     true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ZipLineRide, ARiderRevivedOnTheCableRidesOnToTheLanding) {
    startZipLineLevel();
    ASSERT_TRUE(runUntil(PlayerState::OnZipLine));
    frames(20);
    player().OnPlayerDied(PlayerController::PlayerDiedReason::MinimumWidthReached);
    // Some time passes dead, so the revival has to restart a ride and a loop that have both
    // stopped.
    frames(10);
    ASSERT_FALSE(zipLoopPlaying());
    player().Revive();
    EXPECT_EQ(player().playerState, PlayerState::OnZipLine);
    EXPECT_TRUE(zip().zipLineActive);
    EXPECT_TRUE(zipLoopPlaying());
    // The finger pressed at the start of the level was never lifted, so the landing leads to Run.
    ASSERT_TRUE(runUntil(PlayerState::Run, 10));
    EXPECT_NEAR(player().node().position().y, 0, 0.05f);
    EXPECT_FALSE(player().node().isDescendantOf(zip().node()));
}

struct PlayableCase {
    const char* name;
    bool enableZipLines;
    bool playable;
};

void PrintTo(const PlayableCase& c, std::ostream* out) {
    *out << c.name;
}

// Built on GameTest directly, because ZipLineRide's SetUp would boot with zip lines on before the
// parameter could decide.
class ZipLineLevelCheck : public GameTest, public ::testing::WithParamInterface<PlayableCase> {};

TEST_P(ZipLineLevelCheck, ALevelWithAZipLineIsRefusedOnlyWhereZipLinesAreOff) {
    const PlayableCase& c = GetParam();
    bootToStart({{"GameManager", {{"enableZipLines", c.enableZipLines}}}});
    LevelController& level = *gm().catalogue.levelTracks[0].levels[0]->get<LevelController>();
    // The unchanged level is playable under both settings, so a refusal below can come only from
    // the zip line added next.
    EXPECT_TRUE(gm().LevelOkToPlay(level));
    // A single entry with default values is enough: the check is made on the plan, without loading
    // the level.
    level.levelPlanner.zipLines = {LevelController::ZipLineProperties{}};
    EXPECT_EQ(gm().LevelOkToPlay(level), c.playable);
}

INSTANTIATE_TEST_SUITE_P(Switch, ZipLineLevelCheck,
                         ::testing::Values(PlayableCase{"ZipLinesOn", true, true},
                                           PlayableCase{"ZipLinesOff", false, false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
