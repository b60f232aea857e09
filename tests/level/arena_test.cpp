// The team arena in the whole game: members paired with opponents in list order, the
// staggered damage clocks, the strikes chosen by height, wins, losses and draws, the
// walk-off and the team reward, and a video that pauses the fights.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "end_sequence/end_sequence_controller.hpp"
#include "end_sequence/end_sequence_match.hpp"
#include "end_sequence/waypoint_controller.hpp"
#include "engine/anim/rig_player.hpp"
#include "game/game_fixture.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/health_bar_controller.hpp"
#include "player/player_controller.hpp"

namespace {

using MatchState = EndSequenceMatch::MatchState;
using State = PlayerController::PlayerState;
using Mode = PlayerController::PlayerMode;
using Collectible = PlayerController::CollectibleState;
using ItemType = LevelController::LevelItem::ItemType;

struct Size {
    float width;
    float height;
};
// Ten height hits before the first width hit: nobody falls in the first seconds.
constexpr Size kSturdy{0.5f, 5};
// One height hit and two width hits: down on the third tick.
constexpr Size kFrail{0.15f, 0.5f};
constexpr double kFrame = 1.0 / 60;

const std::set<int> kKicks{24, 25, 26, 27, 28};
const std::set<int> kPunches{21, 22, 23, 29};

class Arena : public GameTest {
  protected:
    void SetUp() override { bootToStart(); }

    // The first team level with `matches` matches: its team-mates (repeated when more are
    // wanted) and nothing else on the track. The run has started.
    EndSequenceController& startTeamLevel(int matches) {
        const LevelCatalogue::SpecialLevelTrack* team =
            gm().GetSpecialLevelTrack(LevelController::LevelType::TeamCollect);
        EXPECT_NE(team, nullptr);
        // A level played before gives way to the next, ready for the start tap.
        if (gm().state != GameManager::GameState::WaitingForStart) {
            gm().LoadLevel();
            EXPECT_TRUE(
                until([&] { return gm().state == GameManager::GameState::WaitingForStart; }, 15));
        }
        engine->world().destroy(gm().currentLevel->node());
        eng::Node& copy = engine->world().instantiate(*team->levels[0]);
        auto* level = copy.get<LevelController>();
        std::vector<LevelController::LevelItem> offered;
        for (const auto& item : level->levelPlanner.items)
            if (item.itemType == ItemType::CollectibleNPC) offered.push_back(item);
        level->levelPlanner.items.clear();
        for (int i = 0; i + 1 < matches; ++i)
            level->levelPlanner.items.push_back(offered[static_cast<size_t>(i) % offered.size()]);
        gm().currentLevel = eng::Ref<LevelController>(level);
        level->InitLevel(gm());
        gm().OnPlayerTappedStart();
        frames(1);
        members = {&player()};
        for (eng::Node* child : level->node().children())
            if (auto* mate = child->get<PlayerController>();
                mate && mate->playerMode == Mode::Collectible)
                members.push_back(mate);
        EXPECT_EQ(static_cast<int>(members.size()), matches);
        return arena();
    }
    PlayerController& player() { return *gm().cast.player; }
    EndSequenceController& arena() { return *gm().currentLevel->endSequence; }
    EndSequenceMatch& match(size_t i) { return *arena().matches.at(i); }
    PlayerController& opponent(size_t i) { return *match(i).collectibleMatchNPC; }
    double now() { return engine->world().clock().sceneTime(); }
    int mode(PlayerController& fighter) { return fighter.skeleton->anim->integer("mode"); }

    // Gives every opponent this size.
    void opponentsAre(Size size) {
        for (const auto& m : arena().matches)
            m->collectibleMatchNPC->SetWidthHeight(size.width, size.height);
    }
    // `member` at this size into the next match waiting for one, standing on its spot.
    void sendIn(PlayerController& member, Size size) {
        member.ChangeHeight(size.height);
        member.ChangeWidth(size.width);
        arena().GetNextMatch(member);
        if (std::shared_ptr<EndSequenceMatch> fight = member.match.lock())
            member.node().setPosition(fight->collectibleNPCPosition);
    }
    // Members 0..n-1 at this size into their matches; they start fighting on the next frame.
    void sendInAll(Size size) {
        for (PlayerController* member : members)
            sendIn(*member, size);
        frames(1);
    }
    // A fighter running out of width, at this moment.
    static void fell(PlayerController& fighter) {
        fighter.OnPlayerDied(PlayerController::PlayerDiedReason::MinimumWidthReached);
    }
    bool until(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < maxSeconds * 60; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    bool paid() { return gm().bonus.bonusPaidForLevel == gm().currentLevel; }
    bool complete() { return gm().state == GameManager::GameState::Complete; }
    // The health bonus the winners of the matches still won have earned.
    int healthBonus() {
        float sum = 0;
        for (const auto& m : arena().matches)
            if (m->state == MatchState::Complete && m->collectibleNPC)
                sum += m->collectibleNPC->GetNormalizedHealthLevel();
        return static_cast<int>(std::floor(sum * arena().teamCollectionWinMultiplier));
    }

    std::vector<PlayerController*> members;  // the runner first, then its team-mates
};

TEST_F(Arena, FourMatchesTickAcrossOneIntervalHittingBothFightersOnTheFirstTick) {
    startTeamLevel(4);
    opponentsAre(kSturdy);
    sendInAll(kSturdy);
    const double start = now();
    for (size_t i = 0; i < 4; ++i)
        ASSERT_EQ(match(i).state, MatchState::Fighting) << i;

    // Every tick of each match, by the member's last-hit time.
    std::vector<std::vector<double>> ticks(4);
    ASSERT_TRUE(until(
        [&] {
            for (size_t i = 0; i < 4; ++i) {
                const double hit = match(i).lastPlayerDamageTime;
                if (hit > 0 && (ticks[i].empty() || ticks[i].back() != hit)) {
                    ticks[i].push_back(hit);
                    // Both sides are hit on the same tick.
                    EXPECT_EQ(match(i).lastNpcDamageTime, match(i).lastPlayerDamageTime) << i;
                    if (ticks[i].size() == 1) {
                        EXPECT_FLOAT_EQ(members[i]->currentHeight, kSturdy.height - 0.5f) << i;
                        EXPECT_FLOAT_EQ(opponent(i).currentHeight, kSturdy.height - 0.5f) << i;
                    }
                }
            }
            return std::all_of(ticks.begin(), ticks.end(),
                               [](const auto& t) { return t.size() >= 4; });
        },
        3));
    const double staggers[] = {0, 0.125, 0.25, 0.375};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const double first = ticks[i][0] - start;
        EXPECT_GE(first, staggers[i] - 1e-3);
        EXPECT_LE(first, staggers[i] + 2 * kFrame + 1e-3);
        // Then every half second, to the 0.05 s resolution of the clock.
        for (size_t t = 1; t < ticks[i].size(); ++t) {
            const double gap = ticks[i][t] - ticks[i][t - 1];
            EXPECT_GE(gap, 0.5 - 1e-3);
            EXPECT_LE(gap, 0.5 + 0.05 + 2 * kFrame);
        }
    }
}

TEST_F(Arena, TheTallerFighterKicksTheShorterPunchesAndCloseHeightsTradeAnyStrike) {
    struct Case {
        const char* name;
        float memberHeight, opponentHeight;
        int ticks;  // while the difference holds
        std::set<int> memberModes, opponentModes;
    };
    std::set<int> anyStrike;
    for (int m = 21; m <= 29; ++m)
        anyStrike.insert(m);
    const Case cases[] = {
        {"member far taller", 4, 1, 3, kKicks, kPunches},
        {"member taller by the threshold", 1.75f, 1, 2, kKicks, kPunches},
        {"member far shorter", 1, 4, 3, kPunches, kKicks},
        {"member shorter by the threshold", 1, 1.75f, 2, kPunches, kKicks},
        {"close heights", 5, 5.5f, 8, anyStrike, anyStrike},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startTeamLevel(1);
        opponent(0).SetWidthHeight(0.5f, c.opponentHeight);
        sendIn(player(), Size{0.5f, c.memberHeight});
        frames(1);
        ASSERT_EQ(match(0).state, MatchState::Fighting);
        EXPECT_FLOAT_EQ(player().skeleton->anim->speed(), arena().fightingAnimationSpeed);
        std::set<int> seen;
        float lastTick = 0;
        int ticks = 0;
        ASSERT_TRUE(until(
            [&] {
                if (match(0).lastPlayerDamageTime != lastTick) {
                    lastTick = match(0).lastPlayerDamageTime;
                    ++ticks;
                    EXPECT_TRUE(c.memberModes.count(mode(player()))) << mode(player());
                    EXPECT_TRUE(c.opponentModes.count(mode(opponent(0)))) << mode(opponent(0));
                    seen.insert(mode(player()));
                    seen.insert(mode(opponent(0)));
                }
                return ticks >= c.ticks;
            },
            c.ticks * 0.6 + 0.5));
        // Close heights use the whole set: kicks and punches alike.
        if (c.memberModes == anyStrike) {
            EXPECT_TRUE(
                std::any_of(seen.begin(), seen.end(), [](int m) { return kKicks.count(m); }));
            EXPECT_TRUE(
                std::any_of(seen.begin(), seen.end(), [](int m) { return kPunches.count(m); }));
        }
    }
}

TEST_F(Arena, MembersPairInListOrderAndAWinnerWalksToTheFirstMatchStillWaiting) {
    startTeamLevel(3);
    opponentsAre(kSturdy);
    sendIn(*members[0], kSturdy);
    sendIn(*members[1], kSturdy);
    frames(1);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(match(i).collectibleNPC.get(), members[i]) << i;
        EXPECT_EQ(members[i]->match.lock().get(), &match(i)) << i;
        EXPECT_EQ(match(i).state, MatchState::Fighting) << i;
    }
    EXPECT_EQ(match(2).state, MatchState::AwaitingPlayer);

    // The runner's opponent falls: the runner goes on to the match nobody took.
    fell(opponent(0));
    EXPECT_EQ(match(0).state, MatchState::Complete);
    seconds(0.2);
    EXPECT_EQ(match(0).state, MatchState::PlayerLeft);
    EXPECT_FALSE(match(0).collectibleNPC);
    EXPECT_EQ(match(2).state, MatchState::PlayerInRoute);
    EXPECT_EQ(match(2).collectibleNPC.get(), &player());
    EXPECT_EQ(match(2).playerCount, 1);
    EXPECT_EQ(player().collectibleState, Collectible::MovingToMatch);
    // It walks there and starts at once: the fighting is under way.
    ASSERT_TRUE(until([&] { return match(2).state == MatchState::Fighting; }, 3));
    EXPECT_EQ(player().collectibleState, Collectible::Fighting);
    EXPECT_LE(glm::distance(player().node().position(), match(2).collectibleNPCPosition), 0.3f);
    EXPECT_FALSE(arena().allMatchesCompleted);

    // With no match waiting, one more character stays where it is.
    PlayerController& spare = *members[2];
    const eng::Vec3 at = spare.node().position();
    arena().GetNextMatch(spare);
    EXPECT_TRUE(spare.match.expired());
    EXPECT_EQ(spare.collectibleState, Collectible::Default);
    EXPECT_EQ(spare.node().position(), at);
}

TEST_F(Arena, AnOpponentThatWinsPullsOverTheFirstIdleWinner) {
    startTeamLevel(3);
    opponentsAre(kSturdy);
    sendInAll(kSturdy);
    // Two winners stand idle: nothing is left waiting for them.
    fell(opponent(0));
    fell(opponent(1));
    seconds(0.2);
    ASSERT_EQ(match(0).state, MatchState::Complete);
    ASSERT_EQ(match(1).state, MatchState::Complete);
    EXPECT_EQ(match(0).collectibleNPC.get(), members[0]);

    // The third member falls; its opponent, still standing, takes on the first idle winner.
    fell(*members[2]);
    EXPECT_EQ(match(2).state, MatchState::AwaitingPlayer);
    EXPECT_EQ(mode(opponent(2)), 20);
    seconds(0.2);
    EXPECT_EQ(match(2).collectibleNPC.get(), members[0]);
    EXPECT_EQ(match(2).state, MatchState::PlayerInRoute);
    EXPECT_EQ(match(2).playerCount, 2);
    EXPECT_EQ(match(0).state, MatchState::PlayerLeft);
    EXPECT_EQ(match(1).state, MatchState::Complete);
    EXPECT_EQ(match(1).collectibleNPC.get(), members[1]);
    EXPECT_FALSE(arena().allMatchesCompleted);
    ASSERT_TRUE(until([&] { return match(2).state == MatchState::Fighting; }, 3));
}

TEST_F(Arena, AWinnerSentInWithinTheOpponentsNoticeFightsThatOpponent) {
    startTeamLevel(2);
    opponentsAre(kSturdy);
    sendInAll(kSturdy);
    fell(opponent(1));
    seconds(0.1);
    fell(*members[0]);
    // The second winner hears first and takes the match whose member just fell.
    seconds(0.1);
    EXPECT_EQ(match(0).collectibleNPC.get(), members[1]);
    EXPECT_EQ(match(1).state, MatchState::PlayerLeft);
    // The opponent's late notice leaves the match to the new member.
    seconds(0.1);
    EXPECT_NE(match(0).state, MatchState::Draw);
    EXPECT_NE(match(0).state, MatchState::AwaitingPlayer);
    EXPECT_FALSE(arena().allMatchesCompleted);
    ASSERT_TRUE(until([&] { return match(0).state == MatchState::Fighting; }, 3));
    EXPECT_EQ(members[1]->collectibleState, Collectible::Fighting);
}

TEST_F(Arena, AWinnerPulledOverBeforeItHearsOfItsWinFightsOnAndLeavesItsMatchBehind) {
    startTeamLevel(2);
    opponentsAre(kSturdy);
    sendInAll(kSturdy);
    fell(*members[1]);
    seconds(0.1);
    fell(opponent(0));
    // The second opponent's win pulls the runner over before the runner's own notice.
    seconds(0.1);
    EXPECT_EQ(match(1).collectibleNPC.get(), &player());
    EXPECT_EQ(match(0).state, MatchState::PlayerLeft);
    // That late notice changes nothing.
    seconds(0.2);
    EXPECT_EQ(match(0).state, MatchState::PlayerLeft);
    EXPECT_EQ(match(1).collectibleNPC.get(), &player());
    EXPECT_FALSE(arena().allMatchesCompleted);
    ASSERT_TRUE(until([&] { return match(1).state == MatchState::Fighting; }, 3));
}

TEST_F(Arena, BothFallingWithinTheNoticeIsADrawAndAnArenaOfDrawsIsWonWithoutAWalkOff) {
    struct Case {
        const char* name;
        double memberFalls, opponentFalls;  // seconds into the fight; < 0: by the hits
    };
    for (const Case& c : {Case{"equal fighters on one tick", -1, -1}, Case{"member first", 0, 0.1},
                          Case{"opponent first", 0.1, 0}}) {
        SCOPED_TRACE(c.name);
        startTeamLevel(1);
        gm().bonus.playerHitBoss = false;
        opponentsAre(c.memberFalls < 0 ? kFrail : kSturdy);
        sendInAll(c.memberFalls < 0 ? kFrail : kSturdy);
        const int gems = gm().wallet.currentGemCount;
        if (c.memberFalls >= 0) {
            const double first = std::min(c.memberFalls, c.opponentFalls);
            const double second = std::max(c.memberFalls, c.opponentFalls);
            fell(c.memberFalls == first ? player() : opponent(0));
            seconds(second - first);
            fell(c.memberFalls == first ? opponent(0) : player());
            // The second fall decides it at once.
            EXPECT_EQ(match(0).state, MatchState::Draw);
        }
        ASSERT_TRUE(until([&] { return match(0).state == MatchState::Draw; }, 4));
        EXPECT_TRUE(arena().allMatchesCompleted);
        EXPECT_TRUE(arena().allNpcsDefeated);
        EXPECT_EQ(arena().teamCollectionGemReward, 100);
        EXPECT_EQ(arena().teamCollectionBossGemReward, 0);  // nobody left to count health
        EXPECT_TRUE(gm().bonus.playerHitBoss);
        // The payout a second later, with nobody walking off.
        seconds(0.9);
        EXPECT_FALSE(paid());
        seconds(0.2);
        EXPECT_TRUE(paid());
        EXPECT_FALSE(arena().playersSentToWaypoints);
        EXPECT_NE(player().collectibleState, Collectible::MovingToWaypoint);
        ASSERT_TRUE(until([&] { return complete(); }, 10));
        EXPECT_EQ(gm().bonus.earnedBonusTotal, 100);
        EXPECT_EQ(gm().bonus.earnedBossHitTotal, 0);
        EXPECT_EQ(gm().wallet.currentGemCount, gems + 100);
        EXPECT_TRUE(gm().ui.panelComplete->activeInHierarchy());
    }
}

TEST_F(Arena, LosingEveryMatchPaysTheSmallRewardAndWinningPaysFourfoldWithTheHealthBonus) {
    struct Case {
        const char* name;
        Size members, opponents;
        bool won;
        int reward;
    };
    for (const Case& c : {Case{"lost", kFrail, Size{0.5f, 2}, false, 25},
                          Case{"won", Size{0.5f, 2}, kFrail, true, 100}}) {
        SCOPED_TRACE(c.name);
        startTeamLevel(2);
        gm().bonus.playerHitBoss = !c.won;
        opponentsAre(c.opponents);
        sendInAll(c.members);
        const int gems = gm().wallet.currentGemCount;
        ASSERT_TRUE(until([&] { return arena().allMatchesCompleted; }, 6));
        EXPECT_EQ(arena().allNpcsDefeated, c.won);
        EXPECT_EQ(arena().allPlayersDefeated, !c.won);
        EXPECT_EQ(arena().teamCollectionGemReward, c.reward);
        EXPECT_EQ(gm().bonus.playerHitBoss, c.won);
        const int bonus = c.won ? healthBonus() : 0;
        if (c.won) {
            EXPECT_GT(bonus, 0);
        }
        EXPECT_EQ(arena().teamCollectionBossGemReward, bonus);
        ASSERT_TRUE(until([&] { return complete(); }, 15));
        // A lost arena still ends the level as won.
        EXPECT_TRUE(gm().ui.panelComplete->activeInHierarchy());
        EXPECT_FALSE(gm().ui.panelFail->activeInHierarchy());
        EXPECT_EQ(gm().bonus.earnedBonusTotal, c.reward);
        EXPECT_EQ(gm().bonus.earnedBossHitTotal, c.won ? bonus : 0);
        EXPECT_EQ(gm().wallet.currentGemCount, gems + c.reward + (c.won ? bonus : 0));
    }
}

TEST_F(Arena, AWinnerNotifiedAfterTheLastOpponentFellPaysNothingMore) {
    startTeamLevel(2);
    opponentsAre(kSturdy);
    sendInAll(kSturdy);
    const int gems = gm().wallet.currentGemCount;
    // The second opponent falls before the first winner hears of its win: both winners'
    // notices find the arena won.
    fell(opponent(0));
    seconds(0.05);
    fell(opponent(1));
    ASSERT_TRUE(until([&] { return arena().allMatchesCompleted; }, 1));
    const int bonus = healthBonus();
    seconds(0.3);
    EXPECT_EQ(match(0).state, MatchState::Complete);
    EXPECT_EQ(match(1).state, MatchState::Complete);
    EXPECT_EQ(arena().teamCollectionBossGemReward, bonus);  // added once
    ASSERT_TRUE(until([&] { return complete(); }, 15));
    EXPECT_TRUE(gm().ui.panelComplete->activeInHierarchy());
    EXPECT_EQ(gm().bonus.earnedBonusTotal, 100);
    EXPECT_EQ(gm().bonus.earnedBossHitTotal, bonus);
    EXPECT_EQ(gm().wallet.currentGemCount, gems + 100 + bonus);
    seconds(3);
    EXPECT_EQ(gm().wallet.currentGemCount, gems + 100 + bonus);
}

TEST_F(Arena, AVideoPausingTheGamePausesTheFightsTheNoticesAndThePayout) {
    startTeamLevel(1);
    opponentsAre(kSturdy);
    sendInAll(kSturdy);
    ASSERT_TRUE(until([&] { return match(0).lastPlayerDamageTime > 0; }, 1));
    const float lastHit = match(0).lastPlayerDamageTime;
    const float height = player().currentHeight;
    const float opponentHeight = opponent(0).currentHeight;
    eng::Clock& clock = engine->world().clock();
    auto pauseFor = [&](double s) {
        clock.setTimeScale(0);  // as a video does
        seconds(s);
        clock.setTimeScale(gm().config.defaultTimeScale);
    };

    // No hits while the video plays; they go on after it.
    pauseFor(3);
    EXPECT_EQ(match(0).lastPlayerDamageTime, lastHit);
    EXPECT_EQ(player().currentHeight, height);
    EXPECT_EQ(opponent(0).currentHeight, opponentHeight);
    EXPECT_EQ(match(0).state, MatchState::Fighting);
    ASSERT_TRUE(until([&] { return match(0).lastPlayerDamageTime != lastHit; }, 0.6));
    EXPECT_LT(opponent(0).currentHeight, opponentHeight);

    // The winner hears of its win only once the video is over.
    fell(opponent(0));
    pauseFor(1);
    EXPECT_EQ(player().collectibleState, Collectible::Fighting);
    EXPECT_FALSE(arena().allMatchesCompleted);
    ASSERT_TRUE(until([&] { return arena().allMatchesCompleted; }, 0.3));
    EXPECT_TRUE(arena().allNpcsDefeated);

    // Nor is the walk-off started or the reward paid during one.
    pauseFor(5);
    EXPECT_FALSE(paid());
    EXPECT_FALSE(player().currentWaypoint);
    ASSERT_TRUE(until([&] { return paid(); }, 4));
    EXPECT_TRUE(player().currentWaypoint);
}

TEST_F(Arena, TheLastLayoutListingAMatchCountPlacesItsMatches) {
    startTeamLevel(1);
    const auto& layouts = arena().matchPositions;
    struct Case {
        int count;
        int layout;  // index in the template's list; -1: none
    };
    for (Case c : {Case{1, 0}, Case{2, 2}, Case{3, 0}, Case{4, 3}, Case{5, 0}, Case{9, 1},
                   Case{0, -1}, Case{10, -1}}) {
        SCOPED_TRACE(c.count);
        const auto* found = arena().GetMatchPositionsForCount(c.count);
        EXPECT_EQ(found, c.layout < 0 ? nullptr : &layouts.at(static_cast<size_t>(c.layout)));
    }
    // Four matches stand on the last layout listing four.
    startTeamLevel(4);
    const auto& four = *arena().GetMatchPositionsForCount(4);
    ASSERT_EQ(arena().matches.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(match(i).matchPosition.get(), four.positions[i].get()) << i;
        EXPECT_EQ(opponent(i).node().position(),
                  four.positions[i]->position() + eng::Vec3(0, 0, 0.5f))
            << i;
    }
    EXPECT_EQ(four.positions[0]->localPosition().x, -1);
}

TEST_F(Arena, WinnersWalkOffAlongTheWaypointsWhileTheCameraPullsBack) {
    startTeamLevel(2);
    opponentsAre(kFrail);
    sendInAll(Size{0.5f, 2});
    ASSERT_TRUE(until([&] { return arena().playersSentToWaypoints; }, 6));
    const auto& route = arena().waypoints;
    ASSERT_EQ(route.size(), 3u);
    EXPECT_FALSE(paid());
    // Each winner passes the stops in order and stops at the last.
    std::vector<std::vector<int>> visited(members.size());
    bool confetti = false;
    CameraRigController& rig = *gm().cast.camRig;
    ASSERT_TRUE(until(
        [&] {
            confetti = confetti || arena().confetti2->activeInHierarchy();
            bool allStopped = true;
            for (size_t i = 0; i < members.size(); ++i) {
                const WaypointController* at = members[i]->currentWaypoint.get();
                if (at && (visited[i].empty() || visited[i].back() != at->waypointId))
                    visited[i].push_back(at->waypointId);
                allStopped = allStopped && !visited[i].empty() &&
                             members[i]->collectibleState == Collectible::Complete;
            }
            return allStopped;
        },
        10));
    EXPECT_TRUE(confetti);
    EXPECT_FLOAT_EQ(rig.zDepth->localPosition().z, EndSequenceController::kWalkOffCameraDistance);
    EXPECT_FLOAT_EQ(rig.node().position().x, 0);
    const eng::Vec3 last = route.back()->node().position();
    for (size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(visited[i], (std::vector<int>{1, 2, 3}));
        const eng::Vec3 stop = members[i]->node().position();
        seconds(1);
        EXPECT_EQ(members[i]->node().position(), stop);  // it stays at the end of the route
        EXPECT_LE(glm::distance(eng::Vec2(stop.x, stop.z), eng::Vec2(last.x, last.z)), 1.5f);
    }
    ASSERT_TRUE(until([&] { return complete(); }, 10));
}

TEST_F(Arena, TheRunnerFightsAsATeamMemberUntilTheNextLevelMakesItTheRunnerAgain) {
    startTeamLevel(3);
    EXPECT_EQ(player().playerMode, Mode::LivePlayer);
    opponentsAre(kFrail);
    // The runner falls in its fight; its team-mates win theirs and then the runner's.
    sendIn(player(), Size{0.15f, 0});
    sendIn(*members[1], Size{0.5f, 2});
    sendIn(*members[2], Size{0.5f, 2});
    frames(1);
    EXPECT_EQ(player().playerMode, Mode::Collectible);
    EXPECT_EQ(player().collectibleState, Collectible::Fighting);
    // The camera frames the three matches with their record.
    const auto* framing = gm().GetCamPositionForMatchCount(3);
    ASSERT_NE(framing, nullptr);
    seconds(1.1);
    CameraRigController& rig = *gm().cast.camRig;
    EXPECT_TRUE(rig.disableDepthTracking);
    EXPECT_FLOAT_EQ(rig.zDepth->localPosition().z, framing->camDistance);
    EXPECT_NEAR(rig.yRotation->localEulerAngles().y, framing->rotation, 0.01f);
    EXPECT_TRUE(player().isDead);
    EXPECT_EQ(player().playerState, State::Died);
    EXPECT_FLOAT_EQ(player().skeleton->anim->speed(), arena().fightingAnimationSpeed);

    ASSERT_TRUE(until([&] { return complete(); }, 15));
    EXPECT_TRUE(arena().allNpcsDefeated);
    EXPECT_EQ(match(0).collectibleNPC.get(), members[1]);  // the first winner took it over
    EXPECT_TRUE(gm().ui.panelComplete->activeInHierarchy());
    gm().LoadLevel();
    EXPECT_EQ(player().playerMode, Mode::LivePlayer);
    EXPECT_EQ(player().collectibleState, Collectible::Default);
    EXPECT_EQ(player().playerState, State::Idle);
    EXPECT_FALSE(player().isDead);
    EXPECT_FALSE(player().skeleton->isDisabled);
    EXPECT_TRUE(player().match.expired());
    EXPECT_FALSE(player().currentWaypoint);
    EXPECT_FLOAT_EQ(player().skeleton->anim->speed(), 1);
}

TEST_F(Arena, AFightersBarShowsInItsFightEmptiesWithItsSizeAndGoesOnTheWalkOff) {
    startTeamLevel(2);
    opponentsAre(Size{0.3f, 1});
    sendInAll(Size{0.5f, 2});
    HealthBarController& bar = *player().node().get<HealthBarController>();
    HealthBarController& theirs = *opponent(0).node().get<HealthBarController>();
    auto fillOf = [](HealthBarController& b) { return b.fill->localScale().x; };
    frames(2);
    ASSERT_TRUE(bar.bar->activeInHierarchy());
    EXPECT_TRUE(bar.memberFill->activeInHierarchy());
    EXPECT_FALSE(bar.opponentFill->activeInHierarchy());
    EXPECT_TRUE(theirs.opponentFill->activeInHierarchy());
    // Full at the size brought in; down by each hit's share of it.
    seconds(1.6);
    const float brought = 0.5f + 2;
    EXPECT_NEAR(fillOf(bar), (player().currentWidth + player().currentHeight) / brought, 1e-3f);
    EXPECT_LT(fillOf(bar), 1);
    // The fallen opponent's bar goes with it; the winners' bars go on the walk-off.
    ASSERT_TRUE(until([&] { return opponent(0).isDead; }, 10));
    frames(1);
    EXPECT_FALSE(theirs.bar->activeInHierarchy());
    ASSERT_TRUE(until([&] { return player().currentWaypoint.get() != nullptr; }, 6));
    frames(1);
    EXPECT_FALSE(bar.bar->activeInHierarchy());
}

TEST_F(Arena, AMemberReachesItsSpotEvenInFramesLongerThanItsStepsAcrossIt) {
    startTeamLevel(1);
    opponentsAre(kSturdy);
    player().ChangeHeight(2);
    arena().GetNextMatch(player());
    const eng::Vec3 spot = match(0).collectibleNPCPosition;
    // A fifth of a second a frame: a step several times the reach of the stand point, from
    // a step and a half away, so that every later step would swing it across the spot.
    constexpr double kLongFrame = 0.2;
    const float step = player().runSpeed * static_cast<float>(kLongFrame);
    player().node().setPosition(spot - eng::Vec3(0, 0, 1.5f * step));
    for (int i = 0; i < 30 && player().collectibleState == Collectible::MovingToMatch; ++i)
        engine->frame(kLongFrame);
    EXPECT_NE(player().collectibleState, Collectible::MovingToMatch);
    seconds(0.5);
    EXPECT_EQ(match(0).state, MatchState::Fighting);
    EXPECT_LT(glm::distance(player().node().position(), spot), 0.01f);
}

}  // namespace
