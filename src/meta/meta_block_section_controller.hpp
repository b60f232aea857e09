#pragma once
// One town block: a prepared piece of town holding the buildings to construct. The meta
// game creates it for the current block counter and renames it so that every counter value
// has save keys of its own; the block restores its buildings from those keys and, when the
// last one is finished during play, marks itself complete and tells the meta game.
//
// Its kiosks are placed with it and open a moment after the runner lands; its walker
// spawners and pickup rings (direct children) are set up with it, and the walkers start
// half a second after the landing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "meta/meta_buildable_item_controller.hpp"

namespace eng {
class Material;
class MeshRenderer;
}  // namespace eng

class MetaGameController;
class MetaRvKioskController;

// Where a block template wants a building. Templates cannot hold copies of other
// templates, so the block places the building here when it is set up (before it scans its
// children) and gives it the slot's name, resource, cost and dependency.
class MetaBuildingSlot final : public eng::ComponentBase<MetaBuildingSlot> {
  public:
    eng::Ref<eng::Node> buildingPrefab;
    std::string buildingName = "Office";
    MetaBuildableItemController::ResourceType resourceType =
        MetaBuildableItemController::ResourceType::Gems;
    int cost = 100;  // pass-0 cost
    // Index among the block's slots of the building this one waits for; -1 for none.
    int dependsOnSlot = -1;
};

// Road pieces of a block: only their meshes, grouped so the line markings can be toggled.
class MetaRoadController final : public eng::ComponentBase<MetaRoadController> {
  public:
    std::vector<eng::Ref<eng::MeshRenderer>> lineMeshes, roadMeshes, sidewalkMeshes;

    void InitRoad() {}
    void SetLineVisibility(bool visible);
};

class MetaBlockSectionController final : public eng::ComponentBase<MetaBlockSectionController>,
                                         public MetaBuildingBlock {
  public:
    std::string blockName = "block_1";
    std::vector<eng::Ref<eng::MeshRenderer>> meshes;  // ground, takes baseMaterial
    eng::Ref<eng::Node> endPoint;                     // nothing reads it
    eng::Ref<eng::Node> playerJumpTarget;
    bool blockComplete = false;
    int completeBuildingsCount = 0;
    int loopCount = 0;
    std::shared_ptr<eng::Material> baseMaterial;  // optional
    eng::Ref<MetaGameController> metaGame;
    std::vector<eng::Ref<MetaBuildableItemController>> buildings;
    // The kiosks still standing (meta_block_kiosks.cpp).
    std::vector<eng::Ref<MetaRvKioskController>> kiosks;
    static constexpr float kKioskInitDelay = 0.25f;
    static constexpr float kKioskScaleUpSeconds = 0.25f;

    // `owner` may be null (a block on its own saves and completes, but tells no one).
    void InitBlockSection(MetaGameController* owner, int loop);
    void OnPlayerStartingMetaGame() {}
    // Kiosks open from here, and walkers start half a second later.
    void OnPlayerCompletedJumpIntoMetaGame();
    void InitKiosksWithScaleUp(float seconds);
    void RemoveKiosk(MetaRvKioskController& kiosk);
    static constexpr float kWalkersAfterLanding = 0.5f;
    // Every walker spawner among the block's direct children starts its timetable.
    void InitSpawners();
    void OnBuildingComplete(MetaBuildableItemController& building, bool initialising) override;
    void SetBlockComplete();
    bool isComplete() const;
    // Forwarded to every kiosk still standing.
    void OnLivePlayerHeightChange(float height);
    void OnLivePlayerWidthChange(float width);

    std::string BlockName() const override { return blockName; }
    const eng::Node* RvButtonPopupPrefab() const override;

    // Buildings that share a name get distinct save names: the first of a name saves as
    // name + "0", its namesakes as name + "1", "2" ... in list order; unique names stay.
    static void AssignSaveNames(const std::vector<MetaBuildableItemController*>& list);

  private:
    void placeSlotBuildings();
    void placeSlotKiosks();
};
