// Turning one layout item into objects on the laid track, at the track distance generation
// computed for it. Every object is a copy of a game-manager template under the level, put at
// the track's height and forward coordinate for its distance plus a sideways lane offset,
// then handed to its own initialisation. Kinds whose objects do not exist yet are refused
// by the content checker and place nothing here.
#include <cmath>
#include <numbers>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "track_items/booster_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/gem_stack_controller.hpp"
#include "track_items/multiplier_trigger_controller.hpp"
#include "track_items/power_up_controller.hpp"

using eng::Node;
using eng::Vec3;
using Item = LevelController::LevelItem;

namespace {

// The five lanes of team-mates and boosters.
float laneX(Item::CollectibleNpcPosition lane) {
    static constexpr float kLanes[] = {-2.25f, -1.125f, 0.0f, 1.125f, 2.25f};
    // The lane number indexes the table directly, so the enumeration's order must run from left to
    // right. A number outside 0 to 4 falls back to the centre lane.
    int i = static_cast<int>(lane);
    return i >= 0 && i < 5 ? kLanes[i] : 0.0f;
}

// The kinds of a pattern: from a cycle of runs when the item has one, else its own kind.
class KindCycle {
  public:
    // Keeps a reference, so the item must outlive the cycle.
    explicit KindCycle(const Item& item) : item_(item) {}
    // Each call uses up one turn of the current run and wraps after the last one. Runs of Taller
    // twice and Wider once give Taller, Taller, Wider, Taller, Taller, Wider and so on.
    PowerUpController::PowerUpType next() {
        const auto& runs = item_.powerUpAltTypes;
        if (runs.empty()) return item_.powerUpType;
        const Item::AlternatingPowerupType& run = runs[entry_ % runs.size()];
        // The count rises before the test, so a run of 2 moves on during its second call. A count
        // of zero or less is treated as 1, so every run yields at least one object.
        if (++count_ >= std::max(run.count, 1)) {
            count_ = 0;
            entry_ = (entry_ + 1) % runs.size();
        }
        return run.type;
    }

  private:
    const Item& item_;
    size_t entry_ = 0;
    int count_ = 0;
};

SideSlide::MovementDirection alternating(size_t index) {
    return index % 2 == 0 ? SideSlide::MovementDirection::RightToLeft
                          : SideSlide::MovementDirection::LeftToRight;
}

}  // namespace

// Shared track lookup of the placement methods. Null means nothing can stand at this distance; the
// warning is already logged, so callers just skip that part. The message takes its item index from
// currentLevelPlannerItemElementID, which must match the item being placed.
Node* LevelController::trackPoseAt(float distance) const {
    Node* pose = GetTrackPositionFromDistance(distance);
    // Inside a zip line or past the end of the track there is nothing to stand on.
    if (!pose)
        eng::logWarning("LevelController: levelPlanner.items[" +
                        std::to_string(currentLevelPlannerItemElementID) +
                        "] has no track under it at distance " + std::to_string(distance) +
                        "; that part of it is not placed");
    return pose;
}

// Copies become direct children of the level's node, the list that PairTargetDroppers later walks
// in order. A missing template is reported here, so callers only need to test for null.
Node* LevelController::placeCopy(const eng::Ref<Node>& prefab, const Vec3& at) {
    const Node* tpl = prefab.get();
    if (!tpl) {
        reportGenerationError("a placed item has no template; item skipped");
        return nullptr;
    }
    Node& copy = world().instantiate(*tpl, &node());
    copy.setPosition(at);
    return &copy;
}

// `position` is a distance along the track, not a z coordinate. zPosConversion turns layout units
// into track units and goes only to kinds that spread or measure something along the track; the
// others get the distance alone.
void LevelController::GenerateLevelItem(float position, const Item& item, float zPosConversion) {
    switch (item.itemType) {
        case Item::ItemType::Multiplier:
            InstantiateMultiplier(position, item);
            break;
        case Item::ItemType::BotSpawner:
            InstantiateBotSpawner(position, item, zPosConversion);
            break;
        case Item::ItemType::Barrier:
            InstantiateBarrier(position, item);
            break;
        case Item::ItemType::GemGroup:
            InstantiateGemGroup(position, item, zPosConversion);
            break;
        case Item::ItemType::JumpPad:
            InstantiateJumpPad(position, item, zPosConversion);
            break;
        case Item::ItemType::Bomb:
            InstantiateBomb(position, item, zPosConversion);
            break;
        case Item::ItemType::Pool:
            InstantiatePool(position, item, zPosConversion);
            break;
        case Item::ItemType::PowerUp:
            InstantiatePowerUpGroup(position, item, zPosConversion);
            break;
        case Item::ItemType::CollectibleNPC:
            InstantiateCollectibleNPC(position, item);
            break;
        case Item::ItemType::Booster:
            InstantiateBooster(position, item);
            break;
        case Item::ItemType::BrickWall:
            InstantiateBrickWall(position, item);
            break;
        case Item::ItemType::TargetDropper:
            InstantiateTargetDropper(position, item);
            break;
        // A known kind that places nothing, listed so that it does not reach the error below.
        case Item::ItemType::ZipLine_UseForPreventOnly:
            break;
        default:
            // The checker refuses layouts with kinds the game cannot place yet.
            reportGenerationError("item type " + std::to_string(static_cast<int>(item.itemType)) +
                                  " cannot be placed yet; item skipped");
            break;
    }
}

// Works in two passes: the configuration decides which slots of `gates` get an object, then the
// last loop copies each entry's values into the gate with the same index. Slots left null are
// skipped. For Double, entry 0 belongs to the left gate and entry 1 to the right one.
void LevelController::InstantiateMultiplier(float position, const Item& item) {
    GameManager& gm = *gameManager;
    Node* pose = trackPoseAt(position);
    // Every single and double configuration uses slot 0 without checking, so an empty list has to
    // stop here.
    if (!pose || item.multipliers.empty()) return;
    const Vec3 track = pose->position();
    std::vector<MultiplierTriggerController*> gates(item.multipliers.size(), nullptr);
    auto place = [&](size_t slot, bool right) -> MultiplierTriggerController* {
        // The copy starts at the track's centre because the side offsets are read from its own
        // component, and only then can it move to its side.
        Node* copy = placeCopy(gm.track.multiplierPrefab, track);
        if (!copy) return nullptr;
        auto* gate = copy->get<MultiplierTriggerController>();
        if (!gate) return nullptr;
        copy->setPosition({right ? gate->rightSideCenter : gate->leftSideCenter, track.y, track.z});
        gates[slot] = gate;
        return gate;
    };
    auto randomSide = [&] { return world().random().range(0, 2) == 1; };

    using Config = Item::MultiplierConfig;
    switch (item.multiplierConfig) {
        case Config::SingleLeft:
            place(0, false);
            break;
        case Config::SingleRight:
            place(0, true);
            break;
        case Config::SingleRandomSide:
            place(0, randomSide());
            break;
        case Config::SingleMovingFromLeft:
        case Config::SingleMovingFromRight:
        case Config::SingleMovingFromRandomSide: {
            // The random side is drawn only for the random configuration; the short-circuit leaves
            // the random sequence untouched for the other two.
            bool fromRight =
                item.multiplierConfig == Config::SingleMovingFromRight ||
                (item.multiplierConfig == Config::SingleMovingFromRandomSide && randomSide());
            if (MultiplierTriggerController* gate = place(0, fromRight)) {
                if (fromRight)
                    gate->StartMoveCycleRightToLeft();
                else
                    gate->StartMoveCycleLeftToRight();
            }
            break;
        }
        case Config::Double: {
            MultiplierTriggerController* left = place(0, false);
            // With a single entry the left gate stays and works alone, unpaired.
            if (gates.size() < 2 || !left) break;
            MultiplierTriggerController* right = place(1, true);
            if (!right) break;
            // Both x values now come from the left gate's settings, so the pair lines up even if
            // the two copies were to differ.
            right->node().setPosition({left->rightSideCenter, track.y, track.z});
            // The link is set both ways before InitMultiplier runs on either gate.
            left->pairedMultiplier = *right;
            right->pairedMultiplier = *left;
            break;
        }
        case Config::RotatingDouble:
        case Config::RotatingQuad: {
            // Only as many gates as the platform has places for; extra entries stay unused.
            const size_t places = item.multiplierConfig == Config::RotatingDouble ? 2 : 4;
            // Three entries on a RotatingDouble ask for two gates, which leaves the third slot
            // null. The cap also keeps the request within the size of `gates`, which the copy
            // below depends on.
            std::vector<MultiplierTriggerController*> turning =
                InstantiateRotatingMultipliers(position, std::min(gates.size(), places));
            std::copy(turning.begin(), turning.end(), gates.begin());
            break;
        }
    }
    for (size_t i = 0; i < gates.size(); ++i) {
        MultiplierTriggerController* gate = gates[i];
        if (!gate) continue;
        // The entry's values must be in the gate before InitMultiplier is called.
        gate->type = item.multipliers[i].multiplierType;
        gate->mathOp = item.multipliers[i].mathOp;
        gate->value = item.multipliers[i].value;
        gate->InitMultiplier(*this);
    }
}

// Stacks and rotating platforms have their own methods; the remaining groups are a single line of
// gems laid here, where gemCount is the number of gems. For a stack group the same field is the
// number of gems in each stack.
void LevelController::InstantiateGemGroup(float position, const Item& item, float zPosConversion) {
    using Group = Item::GemGroupType;
    if (item.gemGroupType == Group::Stack) {
        InstantiateGemStackGroup(position, item, zPosConversion);
        return;
    }
    if (item.gemGroupType == Group::RotatingPlatform) {
        InstantiateRotatingGemGroup(position, item);
        return;
    }
    GameManager& gm = *gameManager;
    // The clamp keeps the divisor below positive; with a gemCount of zero or less the loop does
    // not run at all.
    const float count = static_cast<float>(std::max(item.gemCount, 1));
    for (int i = 0; i < item.gemCount; ++i) {
        const float fi = static_cast<float>(i);
        float x = 0;
        switch (item.gemGroupType) {
            case Group::StraightLeft:
                x = -2;
                break;
            case Group::StraightRight:
                x = 2;
                break;
            case Group::LeftToRight:
                // The width is divided by the count, not by the number of gaps, so four gems stand
                // at -2, -1, 0 and 1.
                x = -2 + fi * 4 / count;
                break;
            case Group::RightToLeft:
                x = 2 - fi * 4 / count;
                break;
            default:
                break;
        }
        // Each gem looks up its own distance, so the line follows the track's height, and a gap
        // costs only the gems over it. With a stepSpacing of 2 and a factor of 1.5 the third gem
        // lies 6 further along.
        Node* pose = trackPoseAt(position + fi * item.stepSpacing * zPosConversion);
        if (!pose) continue;
        const Vec3 track = pose->position();
        // The step change builds up from gem to gem: a gemHeight of 1 and a change of 0.5 put the
        // third gem 2 above the track.
        Node* gem = placeCopy(gm.track.gemPrefab,
                              {x, track.y + item.gemHeight + fi * item.stepHeightChange, track.z});
        if (auto* controller = gem ? gem->get<GemController>() : nullptr) controller->InitGem(this);
    }
}

// `at` has two meanings. With the conversion flag, z is a distance along the track and y a height
// above it; without it, `at` is used as the final position. Null is returned when the type has no
// template here, when there is no track or when the copy fails.
eng::Node* LevelController::InstantiatePowerUp(const Vec3& at, PowerUpController::PowerUpType type,
                                               bool convertToTrackPosiion) {
    GameManager& gm = *gameManager;
    using Type = PowerUpController::PowerUpType;
    // In height-only mode Wider and Thinner use the Taller and Shorter templates, so no width
    // pickup is placed.
    const bool heightOnly = skeletonControlMode == GameManager::SkeletonControlMode::HeightOnly;
    const eng::Ref<Node>* prefab = nullptr;
    switch (type) {
        case Type::Taller:
            prefab = &gm.track.powerupTallerPrefab;
            break;
        case Type::Shorter:
            prefab = &gm.track.powerupShorterPrefab;
            break;
        case Type::Wider:
            prefab = heightOnly ? &gm.track.powerupTallerPrefab : &gm.track.powerupWiderPrefab;
            break;
        case Type::Thinner:
            prefab = heightOnly ? &gm.track.powerupShorterPrefab : &gm.track.powerupThinnerPrefab;
            break;
        default:
            return nullptr;
    }
    Vec3 world = at;
    if (convertToTrackPosiion) {
        Node* pose = trackPoseAt(at.z);
        if (!pose) return nullptr;
        world = {at.x, at.y + pose->position().y, pose->position().z};
    }
    Node* copy = placeCopy(*prefab, world);
    if (auto* powerUp = copy ? copy->get<PowerUpController>() : nullptr) powerUp->InitPowerUp(this);
    return copy;
}

// at.z is a distance along the track and at.y is ignored: the stack's base stands on the track,
// and the heights go to InitGemStack. The copy is returned even when it holds no
// GemStackController.
eng::Node* LevelController::InstantiateGemStack(const Vec3& at, int gemCount, float startHeight,
                                                float stepHeight) {
    Node* pose = trackPoseAt(at.z);
    if (!pose) return nullptr;
    const Vec3 track = pose->position();
    Node* copy = placeCopy(gameManager->track.gemStackPrefab, {at.x, track.y, track.z});
    if (auto* stack = copy ? copy->get<GemStackController>() : nullptr)
        stack->InitGemStack(this, {at.x, track.y, track.z}, gemCount, startHeight, stepHeight);
    return copy;
}

// One pattern engine for power-ups and gem stacks: `spawn(x, distance)` places one object.
template <class Spawn>
std::vector<eng::Node*> LevelController::layPattern(Item::PowerUpPattern pattern, float position,
                                                    float zPosConversion, bool diagonalThree,
                                                    Spawn spawn) {
    using P = Item::PowerUpPattern;
    std::vector<Node*> placed;
    // Spawns `count` objects, taking each x from its index. They share one distance, or stand one
    // layout unit apart, scaled by zPosConversion. Failed spawns are left out, so the returned
    // list can be shorter than the pattern and holds no nulls.
    auto row = [&](int count, auto xOf, bool sameDistance) {
        for (int i = 0; i < count; ++i) {
            const float fi = static_cast<float>(i);
            const float distance = sameDistance ? position : position + fi * zPosConversion;
            if (Node* n = spawn(xOf(fi), distance)) placed.push_back(n);
        }
    };
    switch (pattern) {
        case P::LeftShort:
        case P::CenterShort:
        case P::RightShort: {
            float x = pattern == P::LeftShort ? -2.0f : pattern == P::RightShort ? 2.0f : 0.0f;
            row(
                5, [x](float) { return x; }, false);
            break;
        }
        case P::LeftToRightShort:
            row(
                5, [](float i) { return -2 + i; }, false);
            break;
        case P::RightToLeftShort:
            row(
                5, [](float i) { return 2 - i; }, false);
            break;
        case P::LeftLong:
        case P::CenterLong:
        case P::RightLong: {
            float x = pattern == P::LeftLong ? -2.0f : pattern == P::RightLong ? 2.0f : 0.0f;
            row(
                15, [x](float) { return x; }, false);
            break;
        }
        // The step is 4/14, so fifteen objects cross the full width: index 0 is at -2, index 7 at
        // 0 and index 14 at 2.
        case P::LeftToRightLong:
            row(
                15, [](float i) { return -2 + i * 0.2857143f; }, false);
            break;
        case P::RightToLeftLong:
            row(
                15, [](float i) { return 2 - i * 0.2857143f; }, false);
            break;
        // The x values are -2, 0 and 2. The flag is negated because `row` asks whether the
        // distance is shared.
        case P::ThreeAcross:
            // Gem stacks stand on a diagonal; power-ups side by side.
            row(
                3, [](float i) { return -2 + 2 * i; }, !diagonalThree);
            break;
        case P::FiveAcross:
            row(
                5, [](float i) { return -2 + i; }, true);
            break;
        default:
            break;  // zig-zags are laid by the caller; the mixed combos place nothing
    }
    return placed;
}

namespace {

// Zero means the pattern is no zig-zag, and `fromLeft` is then left as it was. The callers use
// this to choose between layZigZag and layPattern.
int zigZagSweeps(Item::PowerUpPattern pattern, bool& fromLeft) {
    using P = Item::PowerUpPattern;
    switch (pattern) {
        case P::ZigZag1FromLeft:
            fromLeft = true;
            return 1;
        case P::ZigZag1FromRight:
            fromLeft = false;
            return 1;
        case P::ZigZag2FromLeft:
            fromLeft = true;
            return 2;
        case P::ZigZag2FromRight:
            fromLeft = false;
            return 2;
        case P::ZigZag3FromLeft:
            fromLeft = true;
            return 3;
        case P::ZigZag3FromRight:
            fromLeft = false;
            return 3;
        default:
            return 0;
    }
}

}  // namespace

// Lays the objects first, then tightens their spacing on a level without curves, and starts
// movement last, because the slide paths are built from the final positions. A pattern holds up to
// sweeps times itemsPerCurve objects; three sweeps of 12 make 36.
template <class Spawn, class Move>
void LevelController::layZigZag(int sweeps, int itemsPerCurve, bool startDirection,
                                float sideOffset, float stepDistance, float position,
                                float zPosConversion, bool movement,
                                Item::MovementDirection direction, float movementDelay, Spawn spawn,
                                Move move) {
    Node* start = trackPoseAt(position);
    // Fewer than two objects per sweep would make the step below divide by zero or turn negative.
    if (!start || itemsPerCurve < 2) return;
    const float z0 = start->position().z;
    const float step = 1.0f / static_cast<float>(itemsPerCurve - 1);
    std::vector<Node*> placed;
    float distance = position;
    bool rising = startDirection;
    for (int c = 0; c < sweeps; ++c) {
        // t is set anew for each sweep because the loop leaves it one step past the end. A falling
        // sweep starts at 1, the side where the rising one ended, so two neighbours share the same
        // x at each turn.
        float t = rising ? 0.0f : 1.0f;
        for (int i = 0; i < itemsPerCurve; ++i) {
            // InOutSine from −s to +s.
            const float x =
                -sideOffset + 2 * sideOffset * (1 - std::cos(std::numbers::pi_v<float> * t)) / 2;
            if (Node* n = spawn(x, distance)) placed.push_back(n);
            // The distance advances even when nothing was placed, so a gap in the track leaves a
            // hole and does not shift the rest.
            distance += stepDistance;
            t += rising ? step : -step;
        }
        rising = !rising;
    }
    if (curveCount == 0) {
        // A level without curves: close sideways-near neighbours up to the step, then
        // squeeze the whole run by the layout's distance factor.
        for (size_t i = 1; i < placed.size(); ++i) {
            Node& n = *placed[i];
            // The previous object may just have been moved itself, so the pulls add up along the
            // run.
            const Vec3 previous = placed[i - 1]->position();
            if (std::abs(n.position().x - previous.x) >= stepDistance) continue;
            const float initial = glm::distance(n.position(), previous);
            // Pulls the object back in steps of 0.01. At equal height, a sideways gap of 0.28 and
            // a forward gap of 1 need about four steps to come within a stepDistance of 1. The
            // check against the starting distance ends the loop if the object passes its neighbour
            // without ever getting close enough.
            while (glm::distance(n.position(), previous) > stepDistance) {
                n.setPosition(n.position() - Vec3(0, 0, 0.01f));
                if (glm::distance(n.position(), previous) > initial) break;
            }
        }
        for (Node* n : placed) {
            Vec3 p = n->position();
            // Scales the offset from the start: with z0 at 100 and a factor of 0.5, an object at
            // 110 moves to 105. Objects at or before the start keep their place.
            if (p.z > z0) n->setPosition({p.x, p.y, z0 + (p.z - z0) * zPosConversion});
        }
    }
    if (!movement) return;
    float delay = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        // Alternation follows the index among the placed objects, so skipped spawns do not break
        // the left and right order.
        SideSlide::MovementDirection d = direction == Item::MovementDirection::Alternating
                                             ? alternating(i)
                                             : SideSlide::fromLayout(direction);
        const Vec3 p = placed[i]->position();
        move(*placed[i], Vec3(-sideOffset, p.y, p.z), Vec3(sideOffset, p.y, p.z), d, delay);
        delay += movementDelay;
    }
}

void LevelController::InstantiatePowerUpGroup(float position, const Item& item,
                                              float zPosConversion) {
    KindCycle kinds(item);
    // `kinds` is captured by reference so that the cycle carries on through the whole pattern.
    // next() runs before the track lookup, so a spot without track still uses up its turn.
    auto spawn = [&](float x, float distance) {
        return InstantiatePowerUp({x, item.powerUpHeight, distance}, kinds.next(), true);
    };
    auto move = [](Node& n, Vec3 from, Vec3 to, SideSlide::MovementDirection d, float delay) {
        if (auto* p = n.get<PowerUpController>()) p->StartMovement(from, to, d, delay);
    };
    bool fromLeft = true;
    // A nonzero sweep count is the zig-zag case. layZigZag starts the movement itself, hence the
    // return before the group movement below.
    if (int sweeps = zigZagSweeps(item.powerUpPattern, fromLeft)) {
        layZigZag(sweeps, 12, fromLeft, 1.75f, 1.0f, position, zPosConversion,
                  item.enablePowerupMovement, item.powerupMoveDirection, item.powerUpMovementDelay,
                  spawn, move);
        return;
    }
    std::vector<Node*> placed =
        layPattern(item.powerUpPattern, position, zPosConversion, false, spawn);
    if (!item.enablePowerupMovement) return;
    startGroupMovement(placed, item.powerupMoveDirection, item.powerUpMovementDelay, move);
}

void LevelController::InstantiateGemStackGroup(float position, const Item& item,
                                               float zPosConversion) {
    // The y of 0 has no effect; gemHeight and stepHeightChange shape each stack from within. All
    // stacks of the pattern get the same gem count and heights.
    auto spawn = [&](float x, float distance) {
        return InstantiateGemStack({x, 0, distance}, item.gemCount, item.gemHeight,
                                   item.stepHeightChange);
    };
    auto move = [](Node& n, Vec3 from, Vec3 to, SideSlide::MovementDirection d, float delay) {
        if (auto* s = n.get<GemStackController>()) s->StartMovement(from, to, d, delay);
    };
    bool fromLeft = true;
    if (int sweeps = zigZagSweeps(item.stackPattern, fromLeft)) {
        layZigZag(sweeps, 12, fromLeft, 1.75f, 1.0f, position, zPosConversion,
                  item.enableStackMovement, item.stackMoveDirection, item.stackMovementDelay, spawn,
                  move);
        return;
    }
    // True sets the three stacks of ThreeAcross one layout unit behind each other.
    std::vector<Node*> placed =
        layPattern(item.stackPattern, position, zPosConversion, true, spawn);
    if (!item.enableStackMovement) return;
    startGroupMovement(placed, item.stackMoveDirection, item.stackMovementDelay, move);
}

// Slides run between x -2 and 2, the outer positions of layPattern, at each object's own height
// and z. Any direction other than the two plain ones alternates, beginning with RightToLeft.
template <class Move>
void LevelController::startGroupMovement(const std::vector<Node*>& placed,
                                         Item::MovementDirection direction, float movementDelay,
                                         Move move) {
    float delay = 0;
    size_t alternatingIndex = 0;
    for (Node* n : placed) {
        SideSlide::MovementDirection d;
        if (direction == Item::MovementDirection::LeftToRight ||
            direction == Item::MovementDirection::RightToLeft)
            d = SideSlide::fromLayout(direction);
        else
            d = alternating(alternatingIndex++);
        const Vec3 p = n->position();
        move(*n, Vec3(-2, p.y, p.z), Vec3(2, p.y, p.z), d, delay);
        // A delay of 0.5 starts the objects at 0, 0.5 and 1; zero or a negative value starts them
        // all together.
        if (movementDelay > 0) delay += movementDelay;
    }
}

void LevelController::InstantiateCollectibleNPC(float position, const Item& item) {
    GameManager& gm = *gameManager;
    Node* pose = trackPoseAt(position);
    const Node* tpl = gm.cast.playerPrefab.get();
    // The template is tested here because this method does not go through placeCopy; without one,
    // no team-mate is placed and no error is reported.
    if (!pose || !tpl) return;
    Node& copy = world().instantiate(*tpl, &node());
    auto* mate = copy.get<PlayerController>();
    // Only a mate that InitPlayer accepts in Collectible mode is moved to its lane and added to
    // `npcs`.
    if (!mate || !mate->InitPlayer(&gm, PlayerController::PlayerMode::Collectible)) return;
    const Vec3 track = pose->position();
    copy.setPosition({laneX(item.collectibleNpcPosition), track.y, track.z});
    npcs.emplace_back(mate);
}

void LevelController::InstantiateBooster(float position, const Item& item) {
    GameManager& gm = *gameManager;
    Node* pose = trackPoseAt(position);
    if (!pose) return;
    const int index = static_cast<int>(item.boosterType);
    // The booster type is used directly as the index of its template, so the order of
    // boosterPrefabs must match the enumeration. A number outside the list places nothing.
    if (index < 0 || index >= static_cast<int>(gm.track.boosterPrefabs.size())) return;
    const Vec3 track = pose->position();
    Node* copy = placeCopy(gm.track.boosterPrefabs[static_cast<size_t>(index)],
                           {laneX(item.boosterPosition), track.y, track.z});
    auto* booster = copy ? copy->get<BoosterController>() : nullptr;
    if (!booster) return;
    // The slide spans x -1.75 to 1.75, narrower than the outer lanes at 2.25 to either side, and
    // is started before InitBooster.
    if (item.enableBoosterMovement)
        booster->StartMovement(Vec3(-1.75f, track.y, track.z), Vec3(1.75f, track.y, track.z),
                               SideSlide::fromLayout(item.boosterMoveDirection));
    booster->InitBooster(this);
}
