#pragma once
// Town walkers: a spawner releases its walkers on a timetable once the runner has landed
// in the town. Each walker gets its own size and body skin and walks the spawner's loop
// of waypoints round and round until the runner absorbs it or the level goes. Walkers are
// created under the level, so they go with it.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class MetaBlockSectionController;
class MetaWalkerWaypointController;
class PlayerController;
struct ShopSkin;

class MetaWalkerSpawnerController final : public eng::ComponentBase<MetaWalkerSpawnerController> {
  public:
    // One walker of the timetable.
    struct SpawnProperties {
        float spawnTime = 0;  // seconds after the spawner starts
        // Size units, or the exclusive upper bounds of the draw with randomizeSize.
        int heightUnits = 0;
        int widthUnits = 0;
        bool randomizeSize = false;
        // Counted among the body skins of the shop's table; out of range: its first skin.
        int skinIndex = 0;
        bool randomSkin = false;
    };

    eng::Ref<eng::Node> placeholderMesh;  // editor marker, hidden at run time
    std::vector<eng::Ref<MetaWalkerWaypointController>> waypoints;  // the loop, in order
    std::vector<SpawnProperties> spawns;
    eng::Ref<MetaBlockSectionController> block;
    // The walkers released on this visit, absorbed or not (an absorbed one is gone a
    // second later).
    std::vector<eng::Ref<PlayerController>> walkers;
    int walkersReleased = 0;  // on this visit
    bool timetableStarted = false;

    void HidePlaceholder();
    // Starts the timetable once; without waypoints no walker comes.
    void initSpawner(MetaBlockSectionController* owner);
    // A walker at the spawner, walking towards `firstWaypoint`; null when no character can
    // be made (no game manager or character template).
    PlayerController* SpawnWalker(int heightUnits, int widthUnits, const ShopSkin& skin,
                                  MetaWalkerWaypointController* firstWaypoint);
    // The waypoint after `caller` in the loop (the first after the last); null when the
    // caller is not in it.
    MetaWalkerWaypointController* GetNextWaypoint(const MetaWalkerWaypointController& caller) const;

    // The unit counts a timetable entry gives a walker.
    struct Size {
        int heightUnits = 0, widthUnits = 0;
    };
    Size DrawSize(const SpawnProperties& spawn);
    // The table index of the skin an entry wears: the skinIndex-th body skin, or a random
    // one with randomSkin; -1 when the table is empty.
    int SkinTableIndex(const SpawnProperties& spawn);
};
