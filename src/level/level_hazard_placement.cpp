// Hazards on the laid track: bombs in rows and zig-zags or on a rotating platform, pools,
// target droppers with the pickups they hold, and bot spawners with their bots.
#include <vector>

#include "engine/core/world.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "track_items/bomb_controller.hpp"
#include "track_items/bot_spawner_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/gem_stack_controller.hpp"
#include "track_items/pool_controller.hpp"
#include "track_items/power_up_controller.hpp"
#include "track_items/rotating_platform_controller.hpp"
#include "track_items/target_dropper_controller.hpp"

using eng::Node;
using eng::Vec3;
using Item = LevelController::LevelItem;

namespace {

// One bomb of a pattern: its x and how many layout units behind the first row it stands.
struct BombSpot {
    float x, units;
};

// Offsets are relative to the item's own row, and the first spot stands at 0 units.
// InstantiateBomb multiplies the units by zPosConversion, so ZigZag1 with a factor of 2 puts its
// four bombs 0, 10, 20 and 30 forward of the first row.
std::vector<BombSpot> bombSpots(Item::BombType type) {
    using T = Item::BombType;
    switch (type) {
        case T::Left:
            return {{-1.5f, 0}};
        case T::Center:
            return {{0, 0}};
        case T::Right:
            return {{1.5f, 0}};
        case T::TwoOnLeft:
            return {{-1.5f, 0}, {0, 0}};
        case T::TwoOnRight:
            return {{1.5f, 0}, {0, 0}};
        case T::ZigZag1:
            return {{-1.5f, 0}, {1.5f, 5}, {-1.5f, 10}, {1.5f, 15}};
        case T::ZigZag2:
            return {{1.5f, 0}, {-1.5f, 5}, {1.5f, 10}, {-1.5f, 15}};
        case T::ZigZag3:
            // Each row pairs the centre bomb with one outer bomb, and the outer one changes side
            // every 7.5 units, so the open side alternates from row to row.
            return {{-1.5f, 0},  {0, 0},  {1.5f, 7.5f},  {0, 7.5f},
                    {-1.5f, 15}, {0, 15}, {1.5f, 22.5f}, {0, 22.5f}};
        case T::ZigZag4:
            return {{1.5f, 0},  {0, 0},  {-1.5f, 7.5f},  {0, 7.5f},
                    {1.5f, 15}, {0, 15}, {-1.5f, 22.5f}, {0, 22.5f}};
        // The rotating types end up here too, but InstantiateBomb takes their places from the
        // platform's slots and never asks for them. An empty list places nothing.
        default:
            return {};
    }
}

// Only these three patterns hold exactly one spot, which is why InstantiateBomb can slide
// bombs.front() and have moved the whole pattern.
bool isSingleBomb(Item::BombType type) {
    return type == Item::BombType::Left || type == Item::BombType::Center ||
           type == Item::BombType::Right;
}

}  // namespace

void LevelController::InstantiateBomb(float position, const Item& item, float zPosConversion) {
    GameManager& gm = *gameManager;
    Node* pose = trackPoseAt(position);
    if (!pose) return;
    const Vec3 track = pose->position();
    std::vector<BombController*> bombs;
    if (item.bombType == Item::BombType::Rotating1 || item.bombType == Item::BombType::Rotating2) {
        RotatingPlatformController* platform = InstantiateRotatingPlatform(position);
        if (!platform) return;
        const auto& slots = item.bombType == Item::BombType::Rotating1 ? platform->bombPositions1
                                                                       : platform->bombPositions2;
        Node* rotator = platform->rotator.get();
        for (const eng::Ref<Node>& slot : slots) {
            const Node* s = slot.get();
            // An empty slot costs only its own bomb, while a failed copy ends the loop, since
            // every slot uses the same template.
            if (!s) continue;
            Node* copy = placeCopy(gm.track.bombPrefab, s->position());
            if (!copy) break;
            copy->setRotation(s->rotation());
            // Bombs hang under the rotator when the platform has one, otherwise under the
            // platform's own node.
            copy->setParent(rotator ? rotator : &platform->node());
            if (auto* bomb = copy->get<BombController>()) bombs.push_back(bomb);
        }
    } else {
        // Later rows keep the first row's height.
        for (const BombSpot& spot : bombSpots(item.bombType)) {
            // Later rows are offset straight from the first row's z instead of looking up the
            // track again, so a missing stretch of track behind the first row does not drop them.
            Node* copy = placeCopy(gm.track.bombPrefab,
                                   {spot.x, track.y, track.z + spot.units * zPosConversion});
            if (!copy) break;
            if (auto* bomb = copy->get<BombController>()) bombs.push_back(bomb);
        }
        using Direction = Item::MovementDirection;
        const bool slides = item.bombMoveDirection == Direction::LeftToRight ||
                            item.bombMoveDirection == Direction::RightToLeft;
        // Only the two plain sideways directions start a slide; any other value leaves the bomb
        // standing. The path runs between the outer bomb positions, x -1.5 and 1.5, whatever
        // position the bomb was placed in.
        if (isSingleBomb(item.bombType) && item.enableBombMovement && slides && !bombs.empty())
            bombs.front()->StartMovement(Vec3(-1.5f, track.y, track.z),
                                         Vec3(1.5f, track.y, track.z),
                                         SideSlide::fromLayout(item.bombMoveDirection));
    }
    // Initialisation comes last for both branches, once position, parent and any slide are
    // settled.
    for (BombController* bomb : bombs)
        bomb->InitBomb(this);
}

void LevelController::InstantiatePool(float position, const Item& item, float zPosConversion) {
    Node* pose = trackPoseAt(position);
    if (!pose) return;
    const Vec3 track = pose->position();
    Node* copy = placeCopy(gameManager->track.poolPrefab, {0, track.y, track.z});
    // The length is in layout units and is scaled to the track, while the depth is passed on
    // unchanged.
    if (auto* pool = copy ? copy->get<PoolController>() : nullptr)
        pool->InitPool(this, item.poolDepth, item.poolLength * zPosConversion);
}

void LevelController::InstantiateTargetDropper(float position, const Item& item) {
    Node* pose = trackPoseAt(position);
    if (!pose) return;
    const Vec3 track = pose->position();
    Node* copy = placeCopy(gameManager->track.targetDropperPrefab, {0, track.y, track.z});
    if (!copy) return;
    copy->setRotation(pose->rotation());
    if (auto* dropper = copy->get<TargetDropperController>())
        dropper->InitTargetDropper(this, item.TargetDropperSide, item.targetDropperHeight,
                                   item.targetDropperItemDropHeight);
}

void LevelController::InstantiateBotSpawner(float position, const Item& item,
                                            float zPosConversion) {
    Node* pose = trackPoseAt(position);
    if (!pose) return;
    const Vec3 track = pose->position();
    Node* copy = placeCopy(gameManager->track.botSpawnerPrefab, {0, track.y, track.z});
    auto* spawner = copy ? copy->get<BotSpawnerController>() : nullptr;
    if (!spawner) return;
    // The level is set before the first AddBot, so the spawner already knows it while bots are
    // added. Coordinates stay in layout units and travel with the factor; an empty list gives a
    // spawner without bots.
    spawner->level = *this;
    for (const eng::Vec2& coordinate : item.coordinates)
        spawner->AddBot(coordinate, zPosConversion);
}

// Relies on the order of the level's direct children, so it has to run after the items are placed.
// For dropper, gem, pool, gem, bomb, gem the first two gems are paired; the bomb clears the
// current dropper and the last gem stays free.
void LevelController::PairTargetDroppers() {
    // The pickups that directly follow a dropper (pools in between are passed over) go to
    // it, until the first other object.
    std::vector<TargetDropperAssignedItem> pairs;
    TargetDropperController* current = nullptr;
    for (Node* child : node().children()) {
        auto* dropper = child->get<TargetDropperController>();
        if (!current) {
            current = dropper;
            continue;
        }
        const bool pickup = child->get<PowerUpController>() || child->get<GemController>() ||
                            child->get<GemStackController>();
        if (pickup)
            pairs.push_back({*current, *child});
        else if (!child->get<PoolController>())
            current = dropper;
    }
    // Handing over waits until the walk is done, so nothing AddItemToDropList does to the children
    // can disturb that loop.
    for (const TargetDropperAssignedItem& pair : pairs)
        if (TargetDropperController* dropper = pair.targetDropper.get())
            if (Node* item = pair.assignedItem.get()) dropper->AddItemToDropList(*item);
}
