/*
 * Checks what entering a state does to a character's speed, animation mode and slide particles,
 * and how that depends on the character's mode. Two tables, one for the live player and one for
 * team-mates, feed a shared run() that sets known starting values, enters the state and compares
 * what changed. The single tests after them cover what a table row cannot show: repeated states,
 * states passed on to followers, delayed settling, falls, and what follows an incline or a jump
 * pad. Time moves only when a test calls seconds(), so checks made before that call see just the
 * immediate effects.
 */
#include <optional>
#include <ostream>

#include "player/character_fixture.hpp"

using eng::Node;

namespace {

using State = PlayerController::PlayerState;
using Mode = PlayerController::PlayerMode;

// No table row expects 3 as a new speed, so finding 3 afterwards means the speed was left alone.
// Keep it distinct when adding rows.
constexpr float kStartSpeed = 3;
constexpr int kStartMode = 99;  // no state writes it
// Shown and Untouched are checked alike, because run() switches the particles on beforehand; the
// difference only documents the row.
enum class Particles { Hidden, Shown, Untouched };

// The effects of entering one state. An empty optional is a claim too: the starting value must
// survive.
struct StateCase {
    State state;
    std::optional<float> speed;  // none: the speed is left alone
    std::optional<int> mode;     // none: the animation is left alone
    Particles particles;
};

// The enum value is the index, so the names must stay in the enum's order. A value past the end
// still gets a usable name: index 25 gives "State25".
std::string stateName(State state) {
    static const char* const kNames[] = {"Idle",
                                         "Run",
                                         "Sprint",
                                         "Walk",
                                         "Jump",
                                         "Slide",
                                         "Dance",
                                         "Sad",
                                         "Died",
                                         "FinalJumpToEnd",
                                         "EndRun",
                                         "EndFall",
                                         "BossJump",
                                         "BossHit",
                                         "BonusLevelComplete",
                                         "WaitingToFight",
                                         "Fighting",
                                         "SlidingOnIncline",
                                         "PinataLevelComplete",
                                         "PinataLevelCompleteEarly",
                                         "JumpingToZipLine",
                                         "OnZipLine",
                                         "JumpingOffZipLine",
                                         "JumpingOverBrickWall",
                                         "HittingBrickWall"};
    size_t i = static_cast<size_t>(state);
    return i < std::size(kNames) ? kNames[i] : "State" + std::to_string(i);
}

// Indexed by the enum value like stateName, with "Mode7" as the first fallback.
std::string modeName(Mode mode) {
    static const char* const kNames[] = {
        "LivePlayer",       "NPC",        "ShopDemo", "Collectible",
        "CollectibleMatch", "MetaWalker", "MetaKiosk"};
    size_t i = static_cast<size_t>(mode);
    return i < std::size(kNames) ? kNames[i] : "Mode" + std::to_string(i);
}

std::ostream& operator<<(std::ostream& out, const StateCase& c) {
    out << stateName(c.state) << ": speed ";
    if (c.speed) {
        out << *c.speed;
    } else {
        out << "kept";
    }
    out << ", animation ";
    if (c.mode) {
        out << *c.mode;
    } else {
        out << "kept";
    }
    // In the order of the Particles enum, which indexes it.
    const char* particles[] = {"hidden", "shown", "untouched"};
    return out << ", slide particles " << particles[static_cast<int>(c.particles)];
}

// Found through StateCase's namespace, and preferred over GoogleTest's own printer for pairs
// because it is not a template.
void PrintTo(const std::pair<Mode, StateCase>& row, std::ostream* out) {
    *out << modeName(row.first) << " " << row.second;
}

// "CollectibleRun": the figure's mode and the state it enters.
std::string modeAndState(const ::testing::TestParamInfo<std::pair<Mode, StateCase>>& info) {
    // Mode and state together form the test name, so a table may hold each combination only once.
    return modeName(info.param.first) + stateName(info.param.second.state);
}

// Shared body of both tables. The derived fixtures add nothing, but each ties its own table to its
// own test.
class StateTableTest : public CharacterTest,
                       public ::testing::WithParamInterface<std::pair<Mode, StateCase>> {
  protected:
    // Puts the character in another state with a known speed, animation and particles,
    // enters the case's state and lets the speed tween finish.
    void run() {
        auto [mode, c] = GetParam();
        PlayerController& player = create(mode);
        // Entering the current state again is ignored, so the start must differ from the case's
        // state. The field is written directly to avoid the effects of entering the starting
        // state.
        player.playerState = c.state == State::Idle ? State::Run : State::Idle;
        player.UpdateSpeed(kStartSpeed);
        setAnimationMode(player, kStartMode);
        // Switched on so that Hidden proves the state turned them off.
        player.slideParticles->setActive(true);

        player.SetPlayerState(c.state);
        EXPECT_EQ(player.playerState, c.state);
        // Read before delayed calls (such as a celebration settling into Idle) fire.
        EXPECT_EQ(animationMode(player), c.mode.value_or(kStartMode));
        switch (c.particles) {
            case Particles::Hidden:
                EXPECT_FALSE(player.slideParticles->activeSelf());
                break;
            case Particles::Shown:
            case Particles::Untouched:
                EXPECT_TRUE(player.slideParticles->activeSelf());
                break;
        }
        // The extra 0.1 s takes the clock past the end of the speed tween, so the final value is
        // read and not one on the way.
        seconds(player.speedChangeDuration + 0.1);
        // For Run on the live player this expects 4; for Jump, whose speed is kept, it expects the
        // starting 3.
        EXPECT_NEAR(player.currentSpeed, c.speed.value_or(kStartSpeed), 1e-4f);
    }
};

class LivePlayerStates : public StateTableTest {};
class TeamMateStates : public StateTableTest {};

TEST_P(LivePlayerStates, EntrySetsSpeedAnimationAndParticles) {
    run();
}
TEST_P(TeamMateStates, EntrySetsAnimationAndParticles) {
    run();
}

constexpr auto H = Particles::Hidden;
constexpr auto S = Particles::Shown;
constexpr auto U = Particles::Untouched;
// One word serves both columns, since nullopt converts to an empty optional of either type.
constexpr std::nullopt_t keep = std::nullopt;

std::pair<Mode, StateCase> live(StateCase c) {
    return {Mode::LivePlayer, c};
}
std::pair<Mode, StateCase> mate(StateCase c) {
    return {Mode::Collectible, c};
}

// The columns are state, speed, animation mode and particles. Run, for example, takes the speed
// from 3 to 4 and the animation from 99 to 2, and hides the particles.
INSTANTIATE_TEST_SUITE_P(
    Table, LivePlayerStates,
    ::testing::Values(
        live({State::Idle, 0.f, 1, H}), live({State::Run, 4.f, 2, H}),
        live({State::Sprint, 7.f, 8, H}), live({State::Walk, 2.f, 3, H}),
        live({State::Jump, keep, 9, H}), live({State::Slide, keep, 5, H}),
        live({State::Dance, 0.f, 6, H}), live({State::Sad, 0.f, 7, H}),
        live({State::Died, 0.f, 1, H}), live({State::FinalJumpToEnd, 0.f, 9, H}),
        live({State::EndRun, 7.f, 8, H}), live({State::EndFall, keep, 9, H}),
        live({State::BossJump, 0.f, 10, H}), live({State::BonusLevelComplete, 0.f, 6, H}),
        live({State::WaitingToFight, keep, keep, U}), live({State::Fighting, keep, keep, U}),
        live({State::SlidingOnIncline, 9.f, 10, S}), live({State::PinataLevelComplete, 0.f, 6, H}),
        live({State::PinataLevelCompleteEarly, 0.f, 6, H}),
        live({State::JumpingToZipLine, keep, 9, U}), live({State::OnZipLine, keep, 50, U}),
        live({State::JumpingOffZipLine, keep, 9, U}),
        live({State::JumpingOverBrickWall, keep, 9, U}),
        live({State::HittingBrickWall, keep, keep, U})),
    modeAndState);

// Team-mates keep their speed in each row but SlidingOnIncline, which sets 9 as it does for the
// live player. The CollectibleMatch row is written out in full because mate() fixes the mode to
// Collectible.
INSTANTIATE_TEST_SUITE_P(
    Table, TeamMateStates,
    ::testing::Values(
        mate({State::Idle, keep, 1, H}), mate({State::Run, keep, 2, H}),
        mate({State::Sprint, keep, 8, H}), mate({State::Walk, keep, 3, H}),
        mate({State::Jump, keep, 9, H}), mate({State::Dance, keep, 6, H}),
        mate({State::Died, keep, 1, H}), mate({State::EndRun, keep, 8, H}),
        mate({State::EndFall, keep, 9, U}), mate({State::BossHit, keep, keep, H}),
        mate({State::BonusLevelComplete, keep, keep, H}),
        mate({State::WaitingToFight, keep, 20, H}), mate({State::Fighting, keep, keep, H}),
        mate({State::SlidingOnIncline, 9.f, 10, S}),
        mate({State::PinataLevelComplete, keep, keep, U}), mate({State::OnZipLine, keep, keep, U}),
        mate({State::HittingBrickWall, keep, keep, U}),
        std::pair{Mode::CollectibleMatch, StateCase{State::Run, keep, 2, H}},
        mate({State::Slide, keep, 5, H}), mate({State::Sad, keep, 7, H}),
        mate({State::FinalJumpToEnd, keep, 9, H}), mate({State::BossJump, keep, keep, H}),
        mate({State::PinataLevelCompleteEarly, keep, keep, U}),
        mate({State::JumpingToZipLine, keep, keep, U}),
        mate({State::JumpingOffZipLine, keep, keep, U}),
        mate({State::JumpingOverBrickWall, keep, keep, U})),
    modeAndState);

// Separates a refused state from one that is stored without effect. A MetaWalker told to Run
// records Run but keeps speed 3 and animation 99, while an NPC stays Idle.
TEST_F(CharacterTest, MetaAndDisplayFiguresTakeOnlyTheirOwnStates) {
    struct Case {
        Mode mode;
        State state;
        bool stored;
        float speed;
        int animation;
    };
    const Case cases[] = {
        {Mode::MetaWalker, State::Walk, true, 2, 3},
        {Mode::MetaWalker, State::Idle, true, 0, 1},
        {Mode::MetaWalker, State::Run, true, kStartSpeed, kStartMode},
        {Mode::MetaKiosk, State::Run, true, 0, 2},
        {Mode::MetaKiosk, State::Walk, true, 0, 3},
        {Mode::MetaKiosk, State::Dance, true, kStartSpeed, kStartMode},
        {Mode::shopDemo, State::Run, false, kStartSpeed, kStartMode},
        {Mode::NPC, State::Run, false, kStartSpeed, kStartMode},
    };
    for (const Case& c : cases) {
        PlayerController& player = create(c.mode);
        player.UpdateSpeed(kStartSpeed);
        setAnimationMode(player, kStartMode);
        player.SetPlayerState(c.state);
        // Has to outlast the speed tween, or the speed would be read on its way.
        seconds(0.6);
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(player.playerState, c.stored ? c.state : State::Idle);
        EXPECT_NEAR(player.currentSpeed, c.speed, 1e-4f);
        EXPECT_EQ(animationMode(player), c.animation);
    }
}

// A repeated Run must neither restart the speed tween nor write the animation, while isReviving
// lets the same call do both.
TEST_F(CharacterTest, RepeatedStateIsIgnoredUnlessReviving) {
    PlayerController& player = create(Mode::LivePlayer);
    player.SetPlayerState(State::Run);
    eng::TweenHandle first = player.speedChangeTween;
    seconds(0.25);
    // Overwrites the mode Run had set; otherwise a second write of 2 would go unnoticed.
    setAnimationMode(player, kStartMode);
    player.SetPlayerState(State::Run);
    // The same handle means the tween begun by the first call is still the current one.
    EXPECT_EQ(player.speedChangeTween, first);
    EXPECT_EQ(animationMode(player), kStartMode);

    player.isReviving = true;
    player.SetPlayerState(State::Run);
    EXPECT_NE(player.speedChangeTween, first);
    EXPECT_EQ(animationMode(player), 2);
    seconds(0.6);
    EXPECT_NEAR(player.currentSpeed, 4, 1e-4f);
}

// The same state gives 4 on dry ground, as in the live player's table.
TEST_F(CharacterTest, RunInWaterUsesTheWaterSpeed) {
    PlayerController& player = create(Mode::LivePlayer);
    player.inWater = true;
    player.SetPlayerState(State::Run);
    seconds(0.6);
    EXPECT_NEAR(player.currentSpeed, 5, 1e-4f);
}

TEST_F(CharacterTest, RunReachesCollectedTeamMatesButIdleDoesNot) {
    PlayerController& player = create(Mode::LivePlayer);
    PlayerController& first = create(Mode::Collectible);
    PlayerController& second = create(Mode::Collectible);
    // Filled by hand, so the test needs no pickup to make them followers.
    player.followingNPCs = {first, second};
    player.SetPlayerState(State::Run);
    EXPECT_EQ(first.playerState, State::Run);
    EXPECT_EQ(second.playerState, State::Run);
    EXPECT_EQ(animationMode(second), 2);

    player.SetPlayerState(State::Idle);
    EXPECT_EQ(first.playerState, State::Run);
    EXPECT_EQ(second.playerState, State::Run);
}

// With the time scale at 0 a delay on game time would never end. The switch from animation 6 to 1
// must come between 0.4 and 0.6 s of real time.
TEST_F(CharacterTest, CelebrationSettlesOnRealTimeEvenWhenTheGameIsFrozen) {
    PlayerController& player = create(Mode::LivePlayer);
    world.clock().setTimeScale(0);
    player.SetPlayerState(State::BonusLevelComplete);
    EXPECT_EQ(animationMode(player), 6);
    seconds(0.4);
    EXPECT_EQ(animationMode(player), 6);
    seconds(0.2);
    EXPECT_EQ(animationMode(player), 1);
}

// Dance also uses animation 6, so ending on 1 shows that the earlier celebration's delayed settle
// still ran. Facing the camera means looking along negative z.
TEST_F(CharacterTest, CelebrationTurnsToFaceTheCameraAndFinishesAfterLaterStates) {
    PlayerController& player = create(Mode::LivePlayer);
    player.SetPlayerState(State::PinataLevelComplete);
    player.SetPlayerState(State::Dance);  // the settle into Idle is not cancelled
    seconds(1.1);
    EXPECT_NEAR(player.yRotation->forward().z, -1, 1e-3f);
    EXPECT_EQ(animationMode(player), 1);
}

// The fall is sampled twice: after 1 s the mate is lower but still active, and after 2.1 s it is
// inactive with the full drop done. The drop is relative, so from height 2 it ends at 2 -
// kEndFallDrop.
TEST_F(CharacterTest, FallingTeamMateDropsAndDisappears) {
    PlayerController& mate = create(Mode::Collectible);
    mate.node().setPosition(eng::Vec3(0, 2, 10));
    mate.SetPlayerState(State::EndFall);
    seconds(1);
    EXPECT_TRUE(mate.node().activeSelf());
    EXPECT_LT(mate.node().position().y, 2);
    seconds(1.1);
    EXPECT_FALSE(mate.node().activeSelf());
    EXPECT_NEAR(mate.node().position().y, 2 - PlayerController::kEndFallDrop, 1e-3f);
}

TEST_F(CharacterTest, FallingLivePlayerDropsButStaysShown) {
    PlayerController& player = create(Mode::LivePlayer);
    player.SetPlayerState(State::EndFall);
    seconds(2.1);
    EXPECT_TRUE(player.node().activeSelf());
    EXPECT_NEAR(player.node().position().y, -PlayerController::kEndFallDrop, 1e-3f);
}

// With enableStopOnRelease off the character runs on whatever the finger does; with it on, only a
// finger held down leads to Run.
TEST_F(CharacterTest, LeavingAnInclineResumesByTheFinger) {
    struct Case {
        bool stopOnRelease;
        bool fingerDown;
        State expected;
    };
    // The pressed row must stay last: nothing here releases the pointer, so a later row would
    // start with the finger still down.
    for (Case c : {Case{false, false, State::Run}, Case{true, false, State::Idle},
                   Case{true, true, State::Run}}) {
        manager->config.enableStopOnRelease = c.stopOnRelease;
        if (c.fingerDown) world.pointer().press(eng::Vec2(500, 900));
        seconds(1.0 / 60);
        PlayerController& player = create(Mode::LivePlayer);
        player.OnPlayerEnteredIncline();
        EXPECT_EQ(player.playerState, State::SlidingOnIncline);
        player.OnPlayerExitedIncline();
        EXPECT_EQ(player.playerState, c.expected);
    }
}

// Both get the same calls, but the team-mate must remain in Jump until something else changes its
// state.
TEST_F(CharacterTest, OnlyTheLivePlayerResumesAfterAJumpPad) {
    PlayerController& player = create(Mode::LivePlayer);
    PlayerController& mate = create(Mode::Collectible);
    player.SetPlayerState(State::Jump);
    mate.SetPlayerState(State::Jump);
    player.OnJumpComplete();
    mate.OnJumpComplete();
    EXPECT_EQ(player.playerState, State::Run);
    EXPECT_EQ(mate.playerState, State::Jump);
}

}  // namespace
