#pragma once
// The town life of a block template: walker spawners with their waypoint loops and
// timetables (key "walkerSpawners"), and pickup rings (key "pickupRings"). Positions are
// [x, z] in the block, whose origin is its centre on the ground.
//
//   <block>
//     WalkerSpawner<i>            MetaWalkerSpawnerController, its placeholder marker
//       Waypoint<j>               MetaWalkerWaypointController, its placeholder marker
//     PickupRing<i>               MetaPickupItemsRingController
//       Placeholder, Rotator/EndPoint
#include <vector>

#include "engine/core/math.hpp"
#include "meta/meta_pickup_items_ring_controller.hpp"
#include "meta/meta_walker_spawner_controller.hpp"

namespace eng {
class Node;
class World;
}  // namespace eng
namespace content {
class FieldReader;
}

namespace town_life {

struct WaypointSettings {
    eng::Vec2 position{0, 0};
    int overrideNext = -1;  // index in the spawner's loop; -1: the next in the list
};

struct SpawnerSettings {
    eng::Vec2 position{0, 0};
    std::vector<WaypointSettings> waypoints;
    std::vector<MetaWalkerSpawnerController::SpawnProperties> spawns;
};

struct RingSettings {
    eng::Vec2 position{0, 0};
    MetaPickupItemsRingController::PickupType pickupType =
        MetaPickupItemsRingController::PickupType::Gem;
    float radius = 3;
    float height = 0.5f;
    int itemCount = 15;
    float spinSpeed = 50;
    float chanceOfInstantiation = 1;
};

struct TownLifeSettings {
    std::vector<SpawnerSettings> walkerSpawners;
    std::vector<RingSettings> pickupRings;
};

// Reads both keys of a block record; a bad value is reported with the record and the
// field and keeps its default, and a position outside `blockSize` is reported.
void readTownLife(content::FieldReader& r, TownLifeSettings& out, const eng::Vec2& blockSize);
// The spawners and rings as children of the block template `root`.
void buildTownLife(eng::World& world, eng::Node& root, const TownLifeSettings& life);

}  // namespace town_life
