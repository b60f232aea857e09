/*
 * Sets up a town block from its slots, hands each building its save name and loop number, and
 * keeps count of the finished ones. InitBlockSection drives the order: slots become real children,
 * the children are scanned, save names are assigned, and only then do the buildings load their
 * progress. During play a finished building calls OnBuildingComplete, which recounts and, once all
 * are done, stores the block's completion and passes the news to the meta game. Walker spawners
 * only hide their placeholders during setup and start later through InitSpawners.
 */
#include "meta/meta_block_section_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/engine.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/store/key_value_store.hpp"
#include "game/persistent_keys.hpp"
#include "meta/meta_game_controller.hpp"
#include "meta/meta_pickup_items_ring_controller.hpp"
#include "meta/meta_walker_spawner_controller.hpp"

using Building = MetaBuildableItemController;

void MetaRoadController::SetLineVisibility(bool visible) {
    for (const eng::Ref<eng::MeshRenderer>& line : lineMeshes)
        if (eng::MeshRenderer* r = line.get()) r->node().setActive(visible);
}

void MetaBlockSectionController::InitBlockSection(MetaGameController* owner, int loop) {
    metaGame = owner ? eng::Ref<MetaGameController>(*owner) : eng::Ref<MetaGameController>();
    loopCount = loop;
    if (baseMaterial)
        for (const eng::Ref<eng::MeshRenderer>& mesh : meshes)
            if (eng::MeshRenderer* r = mesh.get()) r->setMaterial(baseMaterial);

    // Both placements come before the scan below, since the scan finds placed buildings simply as
    // children of this node.
    placeSlotBuildings();
    placeSlotKiosks();
    buildings.clear();
    std::vector<Building*> list;
    for (eng::Node* child : node().children()) {
        if (Building* b = child->get<Building>()) {
            buildings.push_back(eng::Ref<Building>(*b));
            list.push_back(b);
        }
        if (auto* ring = child->get<MetaPickupItemsRingController>()) ring->InitPickupRing(owner);
        if (auto* spawner = child->get<MetaWalkerSpawnerController>()) spawner->HidePlaceholder();
    }
    // Names must be settled before InitBuildableItem, which reads saved progress under a key built
    // from the save name.
    AssignSaveNames(list);
    for (Building* b : list)
        b->InitBuildableItem(this, loopCount);
    // Dependents look again, so they see the building they wait for whatever the order.
    for (Building* b : list)
        if (b->dependentOn) b->UpdateState(true);
    // Buildings restored as complete do not call OnBuildingComplete, so they are counted here.
    // This count alone does not mark the block complete.
    completeBuildingsCount = 0;
    for (Building* b : list)
        if (b->complete) ++completeBuildingsCount;
}

void MetaBlockSectionController::InitSpawners() {
    for (eng::Node* child : node().children())
        if (auto* spawner = child->get<MetaWalkerSpawnerController>()) spawner->initSpawner(this);
}

void MetaBlockSectionController::placeSlotBuildings() {
    std::vector<eng::Node*> slots;
    for (eng::Node* child : node().children())
        if (child->activeSelf() && child->get<MetaBuildingSlot>()) slots.push_back(child);
    // Runs parallel to slots, with null where nothing could be placed, so that dependsOnSlot still
    // points at the right entry after a failure.
    std::vector<Building*> placed(slots.size(), nullptr);
    for (size_t i = 0; i < slots.size(); ++i) {
        eng::Node& slotNode = *slots[i];
        const MetaBuildingSlot& slot = *slotNode.get<MetaBuildingSlot>();
        const eng::Node* prefab = slot.buildingPrefab.get();
        Building* fromPrefab = prefab ? prefab->get<Building>() : nullptr;
        if (!fromPrefab) {
            eng::logError("block " + blockName + ": slot " + slotNode.name() +
                          " has no building template; left empty");
        } else {
            eng::Node& n = world().instantiate(*prefab, &node());
            n.setLocalPosition(slotNode.localPosition());
            n.setLocalEulerAngles(slotNode.localEulerAngles());
            n.setName(slot.buildingName);
            Building* b = n.get<Building>();
            b->buildingName = slot.buildingName;
            b->resourceType = slot.resourceType;
            b->cost = slot.cost;
            placed[i] = b;
        }
        slotNode.setActive(false);
        world().destroy(slotNode);
    }
    // Dependencies need a second pass because a slot may wait for one that comes after it. The
    // index counts only the active slots gathered above, in child order.
    for (size_t i = 0; i < slots.size(); ++i) {
        const int dep = slots[i]->get<MetaBuildingSlot>()->dependsOnSlot;
        if (!placed[i] || dep < 0) continue;
        // An index past the end, an empty place or the slot's own index leaves dependentOn unset,
        // so the building waits for nothing.
        if (static_cast<size_t>(dep) >= placed.size() || !placed[dep] || dep == static_cast<int>(i))
            eng::logError("block " + blockName + ": " + placed[i]->buildingName +
                          " waits for a building that is not there; it opens at once");
        else
            placed[i]->dependentOn = eng::Ref<Building>(*placed[dep]);
    }
}

// For Office, Shop, Office the first pass names the third building Office1 and the first Office0.
// When the third takes its turn, its namesake already has a name and is skipped, so next stays 1
// and Office1 is kept. Shop finds no namesake and gets no alternative name.
void MetaBlockSectionController::AssignSaveNames(const std::vector<Building*>& list) {
    for (Building* b : list) {
        int next = 1;
        for (Building* other : list) {
            if (other == b || other->buildingName != b->buildingName) continue;
            if (!other->altSaveName.empty()) continue;
            other->altSaveName = b->buildingName + std::to_string(next++);
        }
        if (next > 1) b->altSaveName = b->buildingName + "0";
    }
}

void MetaBlockSectionController::OnBuildingComplete(Building&, bool) {
    // Counting afresh instead of adding one means a repeated call for the same building cannot
    // inflate the total.
    completeBuildingsCount = 0;
    for (const eng::Ref<Building>& b : buildings)
        if (b && b->complete) ++completeBuildingsCount;
    if (!blockComplete && !buildings.empty() &&
        completeBuildingsCount == static_cast<int>(buildings.size()))
        SetBlockComplete();
}

void MetaBlockSectionController::SetBlockComplete() {
    // A block already stored as complete returns here, so the meta game is not told again. Without
    // storage isComplete is false, and the block still sets its flag and reports.
    if (isComplete()) return;
    if (eng::Storage* s = world().system<eng::Storage>())
        s->store().setInt(keys::BlockComplete(blockName), 1);
    blockComplete = true;
    if (MetaGameController* m = metaGame.get()) m->OnBlockComplete();
}

bool MetaBlockSectionController::isComplete() const {
    eng::Storage* s = world().system<eng::Storage>();
    return s && s->store().getInt(keys::BlockComplete(blockName), 0) == 1;
}

const eng::Node* MetaBlockSectionController::RvButtonPopupPrefab() const {
    const MetaGameController* m = metaGame.get();
    return m ? m->metaRvButtonPopupPrefab.get() : nullptr;
}
