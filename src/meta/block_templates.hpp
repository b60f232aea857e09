#pragma once
// The town block templates (the meta game's metaBlockSectionPrefabs, in building order),
// built from content/templates/blocks.json. A block is flat with its origin at its centre;
// the runner jumps in from the boss at the -z side and the town camera looks down at it
// from there.
//
//   <templateName>                 MetaBlockSectionController
//     Ground                       walkable ground, layer "Track" (meshes[0])
//     Road0..                      MetaRoadController: road, sidewalks, centre line
//     Tree0..
//     Backdrop                     border, hills / houses / sea / skyline (no colliders)
//     Fence                        fence, hedge or wall; colliders on "MetaBarrier" keep
//                                  the runner in
//     GroundDetail                 paving, boards, lawns and footpaths
//     Prop<i>_<kind>..             benches, lamps, flower beds ... (block_dressing.hpp)
//     PlayerJumpTarget, EndPoint
//     Slot_<buildingName>..        MetaBuildingSlot: a building placed when the block is set up
//     Kiosk_<type>..               MetaKioskSlot: a kiosk placed when the block is set up
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "game/content/problems.hpp"
#include "meta/building_templates.hpp"

struct BlockTemplates {
    std::vector<eng::Node*> blocks;  // in file order

    // The block template of that name, or null.
    eng::Node* find(const std::string& templateName) const;
};

// A bad value is reported with the file, the record and the field and keeps its default;
// a building naming an unknown building template is reported and left out, and so is a
// block without any building (it could never be completed and the town would stop there).
BlockTemplates buildBlockTemplates(eng::World& world, const nlohmann::json& json,
                                   const BuildingTemplates& buildings, content::Problems& problems);
