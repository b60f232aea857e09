/*
 * Releases a block's walkers on a timetable and keeps the order of their route. initSpawner links
 * the waypoints to this spawner and queues one delayed call for each entry of spawns. Size and
 * skin index are settled at that moment, while the skin itself is read from the shop's table when
 * the call fires. SpawnWalker then builds the character and sends it to the first waypoint, and
 * from there the waypoints ask GetNextWaypoint for the following stop.
 */
#include "meta/meta_walker_spawner_controller.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "meta/meta_block_section_controller.hpp"
#include "meta/meta_game_controller.hpp"
#include "meta/meta_walker_waypoint_controller.hpp"
#include "player/player_controller.hpp"
#include "shop/shop_controller.hpp"

namespace {

// The manager of the block's town comes first; the search by node name covers a missing block,
// town or manager. The result is null when both ways fail.
GameManager* managerOf(const MetaBlockSectionController* block, const eng::World& world) {
    if (MetaGameController* meta = block ? block->metaGame.get() : nullptr)
        if (GameManager* gm = meta->manager()) return gm;
    eng::Node* named = world.find("GameManager");
    return named ? named->get<GameManager>() : nullptr;
}

// This is the shop's own vector, not a copy, so callers look it up when they need it and don't
// store it.
const std::vector<ShopSkin>* skinTable(const GameManager* gm) {
    const ShopController* shop = gm ? gm->ui.shop.get() : nullptr;
    return shop ? &shop->skins : nullptr;
}

}  // namespace

void MetaWalkerSpawnerController::HidePlaceholder() {
    if (eng::Node* marker = placeholderMesh.get()) marker->setActive(false);
    // Besides hiding markers, this gives each waypoint its spawner, without which a waypoint that
    // has no override can't name a next stop.
    for (const eng::Ref<MetaWalkerWaypointController>& w : waypoints)
        if (MetaWalkerWaypointController* waypoint = w.get()) waypoint->InitWaypoint(*this);
}

void MetaWalkerSpawnerController::initSpawner(MetaBlockSectionController* owner) {
    block = owner ? eng::Ref<MetaBlockSectionController>(*owner)
                  : eng::Ref<MetaBlockSectionController>();
    // Runs ahead of the early returns, so the markers vanish even when no walker will come.
    HidePlaceholder();
    MetaWalkerWaypointController* first = waypoints.empty() ? nullptr : waypoints.front().get();
    if (!first) return;  // nowhere to walk: no walkers
    // A second landing on the same block releases no second crowd.
    if (timetableStarted) return;
    // Set only once a first waypoint exists, so a call without one doesn't use up the single
    // start.
    timetableStarted = true;
    auto& tweens = eng::Tweens::install(world());
    eng::CallbackRef<MetaWalkerSpawnerController> me(*this);
    eng::Ref<MetaWalkerWaypointController> firstRef(*first);
    for (const SpawnProperties& spawn : spawns) {
        const Size size = DrawSize(spawn);
        const int skin = SkinTableIndex(spawn);
        // Each delay counts from this call, not from the entry before: spawn times 1 and 4 release
        // walkers after 1 and 4 seconds, in whatever order they are listed.
        tweens
            .after(spawn.spawnTime,
                   [me, firstRef, size, skin] {
                       MetaWalkerSpawnerController* s = me.get();
                       if (!s) return;
                       // The table is fetched again because it may have changed during the delay.
                       // The check below tests the index against its present length and also stops
                       // the -1 of an empty table.
                       const std::vector<ShopSkin>* table =
                           skinTable(managerOf(s->block.get(), s->world()));
                       if (!table || skin < 0 || skin >= static_cast<int>(table->size())) return;
                       s->SpawnWalker(size.heightUnits, size.widthUnits,
                                      (*table)[static_cast<size_t>(skin)], firstRef.get());
                   })
            .owner(eng::ObjectRef(this));
    }
}

MetaWalkerSpawnerController::Size MetaWalkerSpawnerController::DrawSize(
    const SpawnProperties& spawn) {
    if (!spawn.randomizeSize) return {spawn.heightUnits, spawn.widthUnits};
    // The bounds are exclusive; a bound of 0 (or less) draws 0.
    eng::Random& random = world().random();
    // A bound of 3 draws 0, 1 or 2. The braces fix the order of the draws: height first, then
    // width.
    return {random.range(0, std::max(spawn.heightUnits, 0)),
            random.range(0, std::max(spawn.widthUnits, 0))};
}

int MetaWalkerSpawnerController::SkinTableIndex(const SpawnProperties& spawn) {
    GameManager* gm = managerOf(block.get(), world());
    const std::vector<ShopSkin>* table = skinTable(gm);
    if (!table || table->empty()) return -1;
    // A table was found, so gm and its shop are known to exist here.
    if (spawn.randomSkin) return gm->ui.shop->GetRandomBodySkinIndex();
    // Only body skins are counted. With a body skin, another type and a body skin in the table,
    // skinIndex 1 passes entry 0, skips entry 1 uncounted and returns 2.
    int bodies = 0;
    for (size_t i = 0; i < table->size(); ++i)
        if ((*table)[i].skinType == ShopSkin::SkinType::Body && bodies++ == spawn.skinIndex)
            return static_cast<int>(i);
    return 0;  // past the body skins: the table's first skin
}

PlayerController* MetaWalkerSpawnerController::SpawnWalker(
    int heightUnits, int widthUnits, const ShopSkin& skin,
    MetaWalkerWaypointController* firstWaypoint) {
    GameManager* gm = managerOf(block.get(), world());
    const eng::Node* character = gm ? gm->cast.playerPrefab.get() : nullptr;
    if (!character) return nullptr;
    MetaGameController* meta = block ? block->metaGame.get() : nullptr;
    LevelController* level = meta ? meta->level.get() : nullptr;
    // gm can't be null here, because the character template was reached through it.
    if (!level) level = gm->currentLevel.get();
    eng::Node& n = world().instantiate(*character, level ? &level->node() : nullptr);
    n.setName("MetaWalker");
    auto* walker = n.get<PlayerController>();
    if (!walker || !walker->InitPlayer(gm, PlayerController::PlayerMode::MetaWalker)) {
        // A character that can't be set up is removed before it enters the list or the count.
        world().destroy(n);
        return nullptr;
    }
    // The walker is placed at the spawner before it is given its first waypoint.
    n.setPosition(node().position());
    walker->ConfigureMetaWalker(heightUnits, widthUnits, skin, firstWaypoint);
    // Absorbed walkers are gone: the list keeps only the living.
    std::erase_if(walkers, [](const eng::Ref<PlayerController>& w) { return !w; });
    walkers.emplace_back(*walker);
    // This count only goes up here, while the list above sheds walkers that are gone, so the two
    // can differ.
    ++walkersReleased;
    return walker;
}

MetaWalkerWaypointController* MetaWalkerSpawnerController::GetNextWaypoint(
    const MetaWalkerWaypointController& caller) const {
    // The remainder closes the loop: of three waypoints, index 2 leads to (2 + 1) % 3 = 0, and a
    // lone waypoint leads to itself. A waypoint listed twice is found at its first place.
    for (size_t i = 0; i < waypoints.size(); ++i)
        if (waypoints[i].get() == &caller) return waypoints[(i + 1) % waypoints.size()].get();
    return nullptr;
}
