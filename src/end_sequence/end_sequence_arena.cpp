// The team arena: one match per opponent, members paired with them as they walk in, the
// fights refereed until one side is down, the winners' walk-off and the team reward.
// Every delay runs on the scene clock, so a video that pauses the game pauses the fights.
#include <cmath>
#include <string>

#include "end_sequence/end_sequence_controller.hpp"
#include "end_sequence/end_sequence_match.hpp"
#include "end_sequence/waypoint_controller.hpp"
#include "engine/core/log.hpp"
#include "game/game_manager.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"

using eng::Node;
using MatchState = EndSequenceMatch::MatchState;

namespace {

// All in seconds. With survivors the payout comes 0.4 + 2 = 2.4 seconds after the win, because the
// walk-off arms it; without survivors, or after a defeat, it comes after 1 second.
constexpr float kPayoutAfterLastFight = 1;
constexpr float kWalkOffAfterWin = 0.4f;
constexpr float kPayoutAfterWalkOff = 2;
constexpr float kConfettiIntoWalkOff = 0.5f;
constexpr float kWalkOffCameraSeconds = 1;
// Where a layout is missing: rows of matches across the arena, in front of the end point.
constexpr int kFallbackRowLength = 5;
constexpr float kFallbackSpacing = 2;
constexpr float kFallbackRowDepth = 5;

// A missing fighter counts as not alive, so callers can pass an unresolved reference straight in.
bool alive(const PlayerController* fighter) {
    return fighter && fighter->playerState != PlayerController::PlayerState::Died;
}

// Counts the team mates placed in the level plan, not the ones the runner picked up, so the arena
// is sized for the largest team the level offers.
int teamMatesOffered(const LevelController& level) {
    int offered = 0;
    for (const LevelController::LevelItem& item : level.levelPlanner.items)
        if (item.itemType == LevelController::LevelItem::ItemType::CollectibleNPC) ++offered;
    return offered;
}

}  // namespace

// Needs a game manager; InitEndSequence returns before this call when there is none. A level
// offering 4 team mates gets 5 matches.
void EndSequenceController::InstantiateMatches(LevelController& owner) {
    GameManager* gm = manager();
    matchCount = teamMatesOffered(owner) + 1;  // one match for the player itself
    const std::vector<Node*> centres = matchCentres(matchCount);
    gm->WriteToDebugText("Inst Match NPCs");
    const Node* characterTemplate = gm->cast.playerPrefab.get();
    if (!characterTemplate) {
        eng::logError("EndSequenceController: no character template for opponents");
        return;
    }
    for (int a = 0; a < matchCount; ++a) {
        gm->WriteToDebugText("Inst npc index " + std::to_string(a));
        auto match = std::make_shared<Match>();
        Node& npcNode = world().instantiate(*characterTemplate, &owner.node());
        auto* npc = npcNode.get<PlayerController>();
        // An opponent that can't be set up is destroyed and its match skipped, so matches can end
        // up shorter than matchCount. The index and count given to InitMatch still describe the
        // full arena.
        if (!npc || !npc->InitPlayer(gm, PlayerController::PlayerMode::CollectibleMatch)) {
            world().destroy(npcNode);
            continue;
        }
        collectibleMatches.emplace_back(*npc);
        match->InitMatch(*this, *centres[static_cast<size_t>(a)], *npc, a, matchCount);
        matches.push_back(std::move(match));
        gm->WriteToDebugText("complete npc index " + std::to_string(a));
    }
}

// Takes positions from the layout for this count, skipping references that don't resolve, and
// fills up with made-up rows. The result therefore holds exactly count entries, which lets
// InstantiateMatches index it without a check.
std::vector<Node*> EndSequenceController::matchCentres(int count) {
    std::vector<Node*> centres;
    if (const MatchPositions* layout = GetMatchPositionsForCount(count))
        for (const eng::Ref<Node>& position : layout->positions)
            if (Node* centre = position.get();
                centre && centres.size() < static_cast<size_t>(count))
                centres.push_back(centre);
    if (centres.size() < static_cast<size_t>(count)) {
        eng::logError("EndSequenceController: no arena layout for " + std::to_string(count) +
                      " matches; the rest stand in rows");
        const Node* start = endPoint.get();
        const eng::Vec3 origin = start ? start->localPosition() : eng::Vec3(0);
        for (int i = static_cast<int>(centres.size()); i < count; ++i) {
            const int column = i % kFallbackRowLength;
            // Columns fan out from the middle: columns 0 to 4 give sides 0, -1, 1, -2, 2, so at a
            // spacing of 2 they stand at x offsets 0, -2, 2, -4, 4. Index 5 starts the next row, 5
            // units further along z.
            const float side = static_cast<float>((column + 1) / 2) * (column % 2 == 0 ? 1 : -1);
            Node& centre = world().createNode("MatchPosition", &node());
            centre.setLocalPosition(
                origin + eng::Vec3(side * kFallbackSpacing, 0,
                                   static_cast<float>(i / kFallbackRowLength) * kFallbackRowDepth));
            centres.push_back(&centre);
        }
    }
    return centres;
}

const EndSequenceController::MatchPositions* EndSequenceController::GetMatchPositionsForCount(
    int count) const {
    const MatchPositions* found = nullptr;
    for (const MatchPositions& layout : matchPositions)
        for (int served : layout.useForMatchCounts)
            if (served == count) found = &layout;  // the last layout listing it wins
    return found;
}

// Searches by id, not by place in the list, so the order of waypoints doesn't matter here. Null
// means the path has ended, which a gap in the ids also causes.
WaypointController* EndSequenceController::GetNextWaypoint(int currentWaypointId) const {
    for (const eng::Ref<WaypointController>& ref : waypoints)
        if (WaypointController* waypoint = ref.get();
            waypoint && waypoint->waypointId == currentWaypointId + 1)
            return waypoint;
    return nullptr;
}

// The first match in list order that still awaits a player takes the character. When there is
// none, the character is left without a new match.
void EndSequenceController::GetNextMatch(PlayerController& character) {
    for (const std::shared_ptr<Match>& match : matches)
        if (match->state == MatchState::AwaitingPlayer) {
            match->AssignPlayerToMatch(character);
            return;
        }
}

void EndSequenceController::OnMatchReady(Match& match) {
    // Once fighting is under way a match starts as soon as it is ready and is no longer counted.
    if (isFighting) {
        match.StartFighting();
        return;
    }
    ++readyToFightCount;
    // Only the runner reports its crossing, so the first member to stand ready starts the
    // fighting and later ones start their own match on arrival.
    if (readyToFightCount >= playerCrossedFinishLineCount) StartFight();
}

void EndSequenceController::StartFight() {
    // Raised so that matches getting ready later start through OnMatchReady; the loop below covers
    // just those already waiting.
    isFighting = true;
    for (const std::shared_ptr<Match>& match : matches)
        if (match->state == MatchState::AwaitingFightStart) match->StartFighting();
}

// The winner is offered another match before the tally, so the tally sees the match states as they
// stand after that reassignment.
void EndSequenceController::OnPlayerWonFight(PlayerController& member) {
    GetNextMatch(member);
    CheckForFightingComplete();
}

// Looks for a finished match, other than the opponent's own, whose winner can be sent against this
// opponent. If one is found the arena is still undecided and no tally is made; otherwise the tally
// may find the team beaten.
void EndSequenceController::OnNpcWonFight(PlayerController& opponent) {
    const std::shared_ptr<Match> own = opponent.match.lock();
    for (const std::shared_ptr<Match>& match : matches) {
        // An opponent whose match no longer exists passes over every candidate, so just the tally
        // runs.
        if (!own || match == own || match->state != MatchState::Complete) continue;
        PlayerController* idleWinner = match->collectibleNPC.get();
        if (!idleWinner) continue;
        // The idle winner is pulled over to fight the opponent that just won.
        own->AssignPlayerToMatch(*idleWinner);
        return;
    }
    CheckForFightingComplete();
}

// Decides the arena from the match states alone. A match in a state not counted here, such as one
// waiting for its fight to start, still belongs to the contested ones and so holds back both
// outcomes.
void EndSequenceController::CheckForFightingComplete() {
    int awaiting = 0, complete = 0, left = 0, draws = 0;
    for (const std::shared_ptr<Match>& match : matches) {
        switch (match->state) {
            case MatchState::AwaitingPlayer:
                ++awaiting;
                break;
            case MatchState::Complete:
                ++complete;
                break;
            case MatchState::PlayerLeft:
                ++left;
                break;
            case MatchState::Draw:
                ++draws;
                break;
            default:
                break;
        }
    }
    // A match left by its winner and a draw count for neither side.
    const int contested = static_cast<int>(matches.size()) - left - draws;
    // With 5 matches, 1 left and 1 drawn, 3 are contested, and 3 complete ones make a win. When
    // nothing is contested both tests hold, so the order makes an arena of just draws and left
    // matches a win.
    if (complete >= contested)
        OnAllNpcsDefeated();
    else if (awaiting >= contested)
        OnAllPlayersDefeated();
}

void EndSequenceController::OnAllNpcsDefeated() {
    // A winner notified after the last opponent fell finds the win again: the arena was
    // decided and paid the first time.
    if (allMatchesCompleted) return;
    isFighting = false;
    allMatchesCompleted = true;
    allNpcsDefeated = true;
    // A win is worth four times the default reward, a defeat the default itself.
    teamCollectionGemReward = 4 * defaultTeamCollectionGemReward;
    float health = 0;
    for (const std::shared_ptr<Match>& match : matches)
        if (match->state == MatchState::Complete)
            if (const PlayerController* member = match->collectibleNPC.get())
                health += member->GetNormalizedHealthLevel();
    // Adds to the boss reward by the summed health of the winners: levels of 0.5 and 0.75 with a
    // multiplier of 10 make 12.5, which is floored to 12 gems.
    if (health > 0)
        teamCollectionBossGemReward +=
            static_cast<int>(std::floor(health * teamCollectionWinMultiplier));
    GameManager* gm = manager();
    if (gm) gm->bonus.playerHitBoss = true;

    bool anySurvivor = false;
    for (const std::shared_ptr<Match>& match : matches)
        anySurvivor = anySurvivor || alive(match->collectibleNPC.get());
    // The arena can be won with nobody left standing, for instance through draws. There is then no
    // walk-off to arm the payout, so it is armed here.
    if (!anySurvivor) {
        payOutAfter(kPayoutAfterLastFight);
        if (eng::Tweens* tweens = world().system<eng::Tweens>())
            tweens
                ->after(kPayoutAfterLastFight,
                        [this] {
                            if (GameManager* g = manager())
                                g->PlaySound(GameManager::GameSound::Celebrate);
                        })
                .scaled()
                .owner(eng::ObjectRef(this));
    } else if (!playersSentToWaypoints) {
        // Marks the walk-off as armed, which is before it actually begins.
        playersSentToWaypoints = true;
        if (eng::Tweens* tweens = world().system<eng::Tweens>())
            tweens->after(kWalkOffAfterWin, [this] { SendWinningPlayersToWaypoints(); })
                .scaled()
                .owner(eng::ObjectRef(this));
    }
}

void EndSequenceController::OnAllPlayersDefeated() {
    if (allMatchesCompleted) return;  // the last opponents' wins report one by one
    isFighting = false;
    allMatchesCompleted = true;
    allPlayersDefeated = true;
    teamCollectionGemReward = defaultTeamCollectionGemReward;
    if (GameManager* gm = manager()) gm->bonus.playerHitBoss = false;
    payOutAfter(kPayoutAfterLastFight);
}

// The walk-off also arms the payout, whether or not there is a waypoint or a living member to
// send, so the reward doesn't depend on anyone arriving.
void EndSequenceController::SendWinningPlayersToWaypoints() {
    WaypointController* first = waypoints.empty() ? nullptr : waypoints.front().get();
    for (const std::shared_ptr<Match>& match : matches)
        if (PlayerController* member = match->collectibleNPC.get(); alive(member) && first)
            member->GotoWaypoint(*first);
    GameManager* gm = manager();
    eng::Tweens* tweens = world().system<eng::Tweens>();
    if (CameraRigController* rig = gm ? gm->cast.camRig.get() : nullptr) {
        rig->TweenCamRotationAndDistance(0, kWalkOffCameraDistance, kWalkOffCameraSeconds);
        // Brings the rig to x 0 in the same second as its turn and change of distance.
        if (tweens) tweens->moveX(rig->node(), 0, kWalkOffCameraSeconds);
    }
    payOutAfter(kPayoutAfterWalkOff);
    if (gm) gm->PlaySound(GameManager::GameSound::Celebrate);
    if (confetti2 && tweens)
        tweens
            ->after(kConfettiIntoWalkOff,
                    [this] {
                        if (Node* cannons = confetti2.get()) cannons->setActive(true);
                    })
            .scaled()
            .owner(eng::ObjectRef(this));
}

// The earnings are read when the delay ends, not when it is armed, so rewards changed in between
// are paid as they then stand. The delay is owned by this component, which is what lets the
// callback hold a plain this.
void EndSequenceController::payOutAfter(float seconds) {
    if (eng::Tweens* tweens = world().system<eng::Tweens>())
        tweens
            ->after(seconds,
                    [this] {
                        if (GameManager* gm = manager()) payEndSequenceBonus(*gm);
                    })
            .scaled()
            .owner(eng::ObjectRef(this));
}
