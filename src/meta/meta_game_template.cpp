/*
 * Builds the template node for the town, handing its controller the block prefabs and, where
 * present, the shared building prefabs.
 */
#include "meta/meta_game_template.hpp"

#include "meta/meta_game_controller.hpp"

eng::Node& buildMetaGameTemplate(eng::World& world, const BlockTemplates& blocks,
                                 const BuildingTemplates& buildings) {
    eng::Node& root = world.createTemplateNode("MetaGame");
    auto& meta = root.add<MetaGameController>();
    // Null blocks are skipped and leave no gap: {A, null, B} gives A at 0 and B at 1.
    for (eng::Node* block : blocks.blocks)
        if (block) meta.metaBlockSectionPrefabs.push_back(eng::Ref<eng::Node>(*block));
    if (buildings.resourceThrow) meta.throwPrefab = *buildings.resourceThrow;
    if (buildings.rvButtonPopup) meta.metaRvButtonPopupPrefab = *buildings.rvButtonPopup;
    return root;
}
