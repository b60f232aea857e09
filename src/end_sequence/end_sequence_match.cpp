/*
 * Runs one fight of the arena as a small state machine. InitMatch puts the opponent on its spot,
 * AssignPlayerToMatch sends a member over, and StartFighting starts a clock whose ticks land blows
 * on both sides while the state stays Fighting. A fall changes the state at once, but the winner
 * is told only after a short delay, when the state is read again because a second fall or a new
 * member may have changed the outcome. The delayed calls run on the arena's tween system and
 * belong to the arena.
 */
#include "end_sequence/end_sequence_match.hpp"

#include "end_sequence/end_sequence_controller.hpp"
#include "engine/anim/rig_player.hpp"
#include "game/game_manager.hpp"
#include "player/player_controller.hpp"

using MatchState = EndSequenceMatch::MatchState;
using PlayerAnimation = SkeletonController::PlayerAnimation;

namespace {

// A fighter's animation speed, and its stance once the other side has fallen.
void setPlaybackSpeed(PlayerController& fighter, float speed) {
    if (SkeletonController* body = fighter.skeleton.get())
        if (eng::RigPlayer* anim = body->anim.get()) anim->setSpeed(speed);
}

// Undoes the speed that StartFighting set, so the one left standing waits at normal speed. A
// missing fighter is passed over.
void standDown(PlayerController* fighter) {
    if (!fighter) return;
    setPlaybackSpeed(*fighter, 1);
    if (SkeletonController* body = fighter->skeleton.get())
        body->SetAnimationState(PlayerAnimation::WaitingToFight);
}

// A fighter that no longer exists counts as fallen, so a delayed call that finds its winner gone
// treats it like a dead one.
bool fallen(const PlayerController* fighter) {
    return !fighter || fighter->playerState == PlayerController::PlayerState::Died;
}

}  // namespace

template <void (EndSequenceMatch::*fn)()>
eng::TweenHandle EndSequenceMatch::after(float seconds) {
    EndSequenceController* owner = endSequence.get();
    eng::Tweens* tweens = owner ? owner->world().system<eng::Tweens>() : nullptr;
    // Without an arena or its tween system nothing is scheduled and the caller gets an empty
    // handle.
    if (!tweens) return {};
    // The match lives exactly as long as its arena, which owns the call; capturing only
    // `this` keeps the call inside the closure's own storage.
    return tweens->after(seconds, [this] { (this->*fn)(); }).scaled().owner(eng::ObjectRef(owner));
}

// The match must already be held by a shared_ptr, or weak_from_this would hand the opponent an
// empty pointer. With the centre at z 20 and the offset of 0.5, the opponent stands at z 20.5 and
// the member's spot is z 19.5.
void EndSequenceMatch::InitMatch(EndSequenceController& owner, eng::Node& centre,
                                 PlayerController& opponent, int matchIndex, int numberOfMatches) {
    state = MatchState::AwaitingPlayer;
    endSequence = owner;
    matchPosition = centre;
    collectibleMatchNPC = opponent;
    index = matchIndex;
    activeMatchCount = numberOfMatches;
    opponent.match = weak_from_this();
    // On world z: opponents stand beyond the centre, members before it.
    const eng::Vec3 at = centre.position();
    collectibleMatchNPCPosition = at + eng::Vec3(0, 0, npcPositionsOffset);
    collectibleNPCPosition = at - eng::Vec3(0, 0, npcPositionsOffset);
    opponent.node().setPosition(collectibleMatchNPCPosition);
    if (const LevelController* level = owner.level.get())
        opponent.SetWidthHeight(level->collectibleMatchWidthHeight.x,
                                level->collectibleMatchWidthHeight.y);
    opponent.SetPlayerState(PlayerController::PlayerState::WaitingToFight);
}

void EndSequenceMatch::AssignPlayerToMatch(PlayerController& member) {
    if (collectibleNPC) RemovePlayerFromMatch();
    collectibleNPC = member;
    member.AssignPlayerToMatch(*this);
    // Written last, over the PlayerLeft that letting go of an earlier member may have set.
    state = MatchState::PlayerInRoute;
    ++playerCount;
}

// Acts only while the member still points back at this match; one that already belongs to another
// match is not told anything, and the state here stays. NotifyPlayerWon relies on PlayerLeft to
// recognise a winner that moved on.
void EndSequenceMatch::RemovePlayerFromMatch() {
    PlayerController* member = collectibleNPC.get();
    if (!member || member->match.lock().get() != this) return;
    state = MatchState::PlayerLeft;
    member->RemoveFromMatch(*this);
    collectibleNPC = {};
}

void EndSequenceMatch::OnPlayerInFightPosition() {
    state = MatchState::AwaitingFightStart;
    if (EndSequenceController* owner = endSequence.get()) owner->OnMatchReady(*this);
}

void EndSequenceMatch::StartFighting() {
    state = MatchState::Fighting;
    EndSequenceController* owner = endSequence.get();
    const float speed = owner ? owner->fightingAnimationSpeed : 1;
    PlayerController* member = collectibleNPC.get();
    PlayerController* opponent = collectibleMatchNPC.get();
    for (PlayerController* fighter : {member, opponent})
        if (fighter) setPlaybackSpeed(*fighter, speed);
    if (member) member->StartFighting();
    if (opponent) opponent->StartFighting();
    // One clock per fight: matches that start together tick across one interval.
    if (eng::Tweens* tweens = owner ? owner->world().system<eng::Tweens>() : nullptr)
        tweens->kill(damageClock);
    const float interval = owner ? owner->playerDamageInterval : 0.5f;
    // Spreads the first ticks over one interval: with 0.5 seconds and five matches, the match with
    // index 2 starts 0.5 / 5 * 2 = 0.2 seconds after this call.
    const float stagger =
        activeMatchCount > 0 ? interval / static_cast<float>(activeMatchCount) * index : 0;
    damageClock = after<&EndSequenceMatch::DoDamageCycle>(stagger);
}

void EndSequenceMatch::DoDamageCycle() {
    if (state != MatchState::Fighting) return;
    EndSequenceController* owner = endSequence.get();
    if (!owner) return;
    const float now = static_cast<float>(owner->world().clock().sceneTime());
    // Ticks come more often than blows: at 0.05 seconds a tick and 0.5 an interval, about every
    // tenth tick hits. Each side keeps its own last time, so the two intervals can differ.
    if (lastPlayerDamageTime <= now - owner->playerDamageInterval) {
        lastPlayerDamageTime = now;
        if (PlayerController* member = collectibleNPC.get()) member->OnEndSequenceMultiStepHit();
    }
    // Tested even if the blow above has just ended the fight, so both fighters can fall within one
    // tick.
    if (lastNpcDamageTime <= now - owner->currentNpcDamageInterval) {
        lastNpcDamageTime = now;
        if (GameManager* gm = owner->manager()) gm->PlaySound(GameManager::GameSound::RandomPunch);
        if (PlayerController* opponent = collectibleMatchNPC.get())
            opponent->OnEndSequenceMultiStepHit();
    }
    PlayerController* member = collectibleNPC.get();
    PlayerController* opponent = collectibleMatchNPC.get();
    if (member && opponent) chooseNextStrikes(*member, *opponent);
    // Set even when a blow has just ended the fight; the next tick then stops at the state check.
    damageClock = after<&EndSequenceMatch::DoDamageCycle>(damageCycleFrequency);
}

// The taller fighter kicks and the shorter punches; close heights trade any strike.
void EndSequenceMatch::chooseNextStrikes(PlayerController& member,
                                         PlayerController& opponent) const {
    SkeletonController* mine = member.skeleton.get();
    SkeletonController* theirs = opponent.skeleton.get();
    if (!mine || !theirs) return;
    // Heights 3 and 2 differ by 1, over the 0.75 limit, so the member kicks and the opponent
    // punches; 2.5 and 2 differ by 0.5 and both may use any strike.
    const float difference = member.currentHeight - opponent.currentHeight;
    if (difference >= kickOnlyWhenHeightDifIsGreaterThan) {
        mine->SetNextRandomKickAnimation();
        theirs->SetNextRandomPunchAnimation();
    } else if (difference <= -kickOnlyWhenHeightDifIsGreaterThan) {
        mine->SetNextRandomPunchAnimation();
        theirs->SetNextRandomKickAnimation();
    } else {
        mine->SetNextRandomFightAnimation();
        theirs->SetNextRandomFightAnimation();
    }
}

// Going back to AwaitingPlayer opens the match to another member while the opponent stands. If the
// opponent fell first the state is Complete, and this second fall makes a draw; the pending
// NotifyPlayerWon then finds Draw and changes nothing.
void EndSequenceMatch::OnPlayerDied() {
    if (state == MatchState::Fighting) {
        state = MatchState::AwaitingPlayer;
        standDown(collectibleMatchNPC.get());
        after<&EndSequenceMatch::NotifyNpcWon>(notifyPlayerWonDelay);
    }
    if (state == MatchState::Complete) OnDraw();  // the opponent had fallen already
}

// The mirror of OnPlayerDied: Complete marks the opponent as beaten, and AwaitingPlayer here means
// that the member fell before it.
void EndSequenceMatch::OnNpcDied() {
    if (state == MatchState::Fighting) {
        state = MatchState::Complete;
        standDown(collectibleNPC.get());
        after<&EndSequenceMatch::NotifyPlayerWon>(notifyPlayerWonDelay);
    }
    if (state == MatchState::AwaitingPlayer) OnDraw();  // the member had fallen already
}

void EndSequenceMatch::OnDraw() {
    // Both a second fall and a late notification can end here, so a repeated call must not report
    // to the arena again.
    if (state == MatchState::Draw) return;
    state = MatchState::Draw;
    if (EndSequenceController* owner = endSequence.get()) owner->CheckForFightingComplete();
}

void EndSequenceMatch::NotifyPlayerWon() {
    PlayerController* member = collectibleNPC.get();
    if (state == MatchState::Complete && !fallen(member)) {
        member->OnPlayerWonFight();
        return;
    }
    // A winner already pulled over to another opponent has gone on fighting there.
    if (state == MatchState::PlayerLeft) return;
    OnDraw();
}

void EndSequenceMatch::NotifyNpcWon() {
    PlayerController* opponent = collectibleMatchNPC.get();
    // Still AwaitingPlayer after the delay means that no new member was sent here, so the standing
    // opponent has won for now.
    if (state == MatchState::AwaitingPlayer && !fallen(opponent)) {
        opponent->OnPlayerWonFight();
        return;
    }
    // A member sent here within the delay fights the standing opponent; only a fallen
    // opponent makes the match a draw.
    if (!fallen(opponent) &&
        (state == MatchState::PlayerInRoute || state == MatchState::AwaitingFightStart ||
         state == MatchState::Fighting))
        return;
    OnDraw();
}
