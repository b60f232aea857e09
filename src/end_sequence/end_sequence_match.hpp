#pragma once
// One fight of a team arena: an opponent standing at its spot, and the member of the
// player's side sent to fight it. The match walks its member in, runs the damage clock
// while both stand, and tells the end sequence who won; a member that wins may be sent on
// to another match, and an opponent that wins waits for the next member.
#include <memory>

#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/tweens.hpp"

class EndSequenceController;
class PlayerController;

class EndSequenceMatch : public std::enable_shared_from_this<EndSequenceMatch> {
  public:
    enum class MatchState {
        AwaitingPlayer = 0,
        PlayerInRoute = 1,
        AwaitingFightStart = 2,
        Fighting = 3,
        Complete = 4,
        PlayerLeft = 5,
        Draw = 6,
    };

    MatchState state = MatchState::AwaitingPlayer;
    int playerCount = 0;       // members ever assigned here
    int activeMatchCount = 0;  // matches in the arena
    int index = 0;
    eng::Ref<eng::Node> matchPosition;
    float npcPositionsOffset = 0.5f;
    eng::Ref<PlayerController> collectibleNPC;       // the member, while one is recorded
    eng::Ref<PlayerController> collectibleMatchNPC;  // the opponent
    eng::Vec3 collectibleMatchNPCPosition{0};
    eng::Vec3 collectibleNPCPosition{0};
    eng::Ref<EndSequenceController> endSequence;
    float damageCycleFrequency = 0.05f;
    float lastPlayerDamageTime = 0;
    float lastNpcDamageTime = 0;
    float kickOnlyWhenHeightDifIsGreaterThan = 0.75f;
    float notifyPlayerWonDelay = 0.15f;

    // Puts the opponent on its spot, at the arena's opponent size, waiting to fight.
    void InitMatch(EndSequenceController& owner, eng::Node& centre, PlayerController& opponent,
                   int matchIndex, int numberOfMatches);
    // Sends `member` here; a member recorded before is let go first.
    void AssignPlayerToMatch(PlayerController& member);
    void RemovePlayerFromMatch();
    // The member stands on its spot.
    void OnPlayerInFightPosition();
    void StartFighting();
    // A fighter of this match ran out of width.
    void OnPlayerDied();
    void OnNpcDied();

    // The damage clock's pending tick, for the match's own bookkeeping.
    eng::TweenHandle damageClock;

  private:
    void DoDamageCycle();
    void OnDraw();
    void NotifyPlayerWon();
    void NotifyNpcWon();
    // `fn` on this match after `seconds` of the scene clock, dropped with the arena.
    template <void (EndSequenceMatch::*fn)()>
    eng::TweenHandle after(float seconds);
    void chooseNextStrikes(PlayerController& member, PlayerController& opponent) const;
};
