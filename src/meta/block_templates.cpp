/*
 * Turns the block records of the JSON into template node trees, one root per usable block.
 * buildBlockTemplates reads a record into BlockSettings, resolveBuildings swaps building names for
 * prefabs and dependency names for indexes, the prop and kiosk checks run on that result, and
 * buildBlock creates the nodes. The steps must stay in this order, because the checks and
 * buildBlock rely on prefabs and dependencies lining up index by index with the filtered building
 * list. Faults in the content are collected in the Problems list and the work goes on with what is
 * left.
 */
#include "meta/block_templates.hpp"

#include <cmath>
#include <set>

#include "engine/core/json_read.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "game/content/bounded_read.hpp"
#include "game/content/field_reader.hpp"
#include "meta/block_dressing.hpp"
#include "meta/block_kiosk_placements.hpp"
#include "meta/block_town_life.hpp"
#include "meta/meta_block_section_controller.hpp"
#include "meta/town_shapes.hpp"

using content::between;
using Building = MetaBuildableItemController;

// Declared beside the building templates' reader; the names are the same.
content::EnumNames<Building::ResourceType> enumNames(Building::ResourceType);

namespace {

constexpr const char* kFile = "templates/blocks.json";
// Generous for authors; every entry is built into the town at start.
constexpr size_t kMostBlocks = 100;
constexpr size_t kMostRoads = 100;
constexpr size_t kMostTrees = 500;
constexpr size_t kMostPlacements = 100;

struct RoadSettings {
    eng::Vec2 center{0, 0};  // x, z
    eng::Vec2 size{24, 3};   // along x, along z; the longer side is the road's direction
};

// Only reports a short side; buildRoad does not clamp the size it is given.
void readFields(content::FieldReader& r, RoadSettings& s) {
    r.read("center", s.center);
    r.read("size", s.size);
    if (s.size.x < 1 || s.size.y < 1) r.report("size", "both sides must be at least 1");
}

// One building placed on a block. The optional values override those of the building template and
// are merged in buildBlock.
struct PlacementSettings {
    std::string templateName;
    std::string buildingName;  // empty: the template's
    // A flag is needed because no value of the enum means "not given"; cost can use 0 for that,
    // since the reader accepts only 1 and up.
    bool hasResourceType = false;
    Building::ResourceType resourceType = Building::ResourceType::Gems;
    int cost = 0;  // 0: the template's
    eng::Vec2 position{0, 0};
    // The final name of another building in the same block, its own buildingName or else its
    // template's; empty means it waits for none.
    std::string dependsOn;
};

void readFields(content::FieldReader& r, PlacementSettings& s) {
    r.read("template", s.templateName);
    if (s.templateName.empty()) r.report("template", "a building template name is needed");
    r.read("buildingName", s.buildingName);
    s.hasResourceType = r.read("resourceType", s.resourceType);
    r.read("cost", s.cost, between(1, 1000000));
    r.read("position", s.position);
    r.read("dependsOn", s.dependsOn);
}

// One block record as read, before its names are resolved. The initial values stand for keys the
// record leaves out.
struct BlockSettings {
    std::string templateName = "Block";
    std::string blockName = "block_1";
    // Full extents, 24 along x and 30 along z, centred on the block's origin, so positions run
    // from -12 to 12 and from -15 to 15.
    eng::Vec2 size{24, 30};
    eng::Vec2 playerJumpTarget{0, -10};
    eng::Color groundColor{0.55f, 0.78f, 0.45f, 1};
    eng::Color grassColor{0.4f, 0.68f, 0.35f, 1};
    eng::Color roadColor{0.3f, 0.3f, 0.33f, 1};
    eng::Color sidewalkColor{0.78f, 0.78f, 0.75f, 1};
    eng::Color fenceColor{0.95f, 0.95f, 0.92f, 1};
    std::vector<RoadSettings> roads;
    std::vector<eng::Vec2> trees;
    std::vector<PlacementSettings> buildings;
    BlockDressing dressing;
    std::vector<KioskPlacementSettings> kiosks;
    town_life::TownLifeSettings life;  // walkers and pickup rings
};

void readFields(content::FieldReader& r, BlockSettings& s) {
    r.read("templateName", s.templateName);
    if (s.templateName.empty()) r.report("templateName", "a name is needed");
    r.read("blockName", s.blockName);
    if (s.blockName.empty()) r.report("blockName", "a name is needed (it is in every save key)");
    r.read("size", s.size);
    if (s.size.x < 4 || s.size.y < 4) r.report("size", "both sides must be at least 4");
    r.read("playerJumpTarget", s.playerJumpTarget);
    r.read("groundColor", s.groundColor);
    r.read("grassColor", s.grassColor);
    r.read("roadColor", s.roadColor);
    r.read("sidewalkColor", s.sidewalkColor);
    r.read("fenceColor", s.fenceColor);
    content::readAtMost(r, "roads", s.roads, kMostRoads);
    content::readAtMost(r, "trees", s.trees, kMostTrees);
    content::readAtMost(r, "buildings", s.buildings, kMostPlacements);
    readDressing(r, s.dressing);
    content::readAtMost(r, "kiosks", s.kiosks, kMostPlacements);
    // Takes the block size as an argument, so "size" has to be read before this call.
    town_life::readTownLife(r, s.life, s.size);
}

// Tests a single point and counts the edge as inside: in a 24 by 30 block (12, -15) passes and
// (12.1, 0) does not. The extent of whatever stands at that point is not considered.
bool inside(const eng::Vec2& p, const eng::Vec2& size) {
    return std::abs(p.x) <= size.x / 2 && std::abs(p.y) <= size.y / 2;
}

// Ground positions are stored as Vec2, whose y is the block's z.
eng::Vec3 flat(const eng::Vec2& p, float y = 0) {
    return {p.x, y, p.y};
}

using town_shapes::box;

void buildRoad(eng::World& world, eng::Node& root, const BlockSettings& s, size_t index) {
    const RoadSettings& road = s.roads[index];
    eng::Node& n = world.createTemplateNode("Road" + std::to_string(index), &root);
    n.setLocalPosition(flat(road.center));
    auto& r = n.add<MetaRoadController>();
    // A square road counts as running along x.
    const bool alongX = road.size.x >= road.size.y;
    const float width = alongX ? road.size.y : road.size.x;
    const float length = alongX ? road.size.x : road.size.y;
    // Lets the parts below be laid out once, in terms of along and across the road; for a road
    // that runs along z the two are swapped into z and x.
    auto oriented = [&](float along, float across, float y, float sizeAlong, float sizeAcross,
                        float height) {
        return std::pair{alongX ? eng::Vec3(along, y, across) : eng::Vec3(across, y, along),
                         alongX ? eng::Vec3(sizeAlong, height, sizeAcross)
                                : eng::Vec3(sizeAcross, height, sizeAlong)};
    };
    // The layers have different heights so that their surfaces do not coincide: the asphalt is
    // centred at 0.01 and 0.02 thick, so its top is at 0.02, where the underside of the line
    // begins (0.025 - 0.005).
    auto [roadAt, roadSize] = oriented(0, 0, 0.01f, length, width, 0.02f);
    r.roadMeshes.push_back(
        box(world, n, "Asphalt", roadAt, roadSize, s.roadColor).get<eng::MeshRenderer>());
    for (float side : {-1.0f, 1.0f}) {
        // The sidewalks lie beyond the road's own width: for a width of 3 the centre is 1.5 + 0.4
        // = 1.9 from the middle, so the 0.8 strip covers 1.5 to 2.3.
        auto [at, size] = oriented(0, side * (width / 2 + 0.4f), 0.03f, length, 0.8f, 0.06f);
        r.sidewalkMeshes.push_back(
            box(world, n, side < 0 ? "SidewalkA" : "SidewalkB", at, size, s.sidewalkColor)
                .get<eng::MeshRenderer>());
    }
    // The line takes 90% of the length, so a road of 24 gets a line of 21.6 with 1.2 left free at
    // both ends.
    auto [lineAt, lineSize] = oriented(0, 0, 0.025f, length * 0.9f, 0.12f, 0.01f);
    r.lineMeshes.push_back(
        box(world, n, "Line", lineAt, lineSize, {1, 1, 1, 1}).get<eng::MeshRenderer>());
}

void buildTree(eng::World& world, eng::Node& root, const eng::Vec2& at, size_t index) {
    eng::Node& tree = world.createTemplateNode("Tree" + std::to_string(index), &root);
    // Trunk and crown hang under this node, so their offsets are relative to the tree's foot and
    // only the node carries the place on the block.
    tree.setLocalPosition(flat(at));
    box(world, tree, "Trunk", {0, 0.6f, 0}, {0.3f, 1.2f, 0.3f}, {0.45f, 0.3f, 0.2f, 1},
        eng::MeshKind::Cylinder);
    box(world, tree, "Crown", {0, 1.7f, 0}, {1.4f, 1.4f, 1.4f}, {0.25f, 0.6f, 0.3f, 1},
        eng::MeshKind::Sphere);
}

// Expects the output of resolveBuildings: prefabs and dependencies have an entry for each building
// in s.buildings, and each prefab carries a Building, as it is dereferenced without a test.
eng::Node& buildBlock(eng::World& world, const BlockSettings& s,
                      const std::vector<const eng::Node*>& prefabs,
                      const std::vector<int>& dependencies, content::Problems& problems,
                      const std::string& path) {
    eng::Node& root = world.createTemplateNode(s.templateName);
    auto& block = root.add<MetaBlockSectionController>();
    block.blockName = s.blockName;

    // Centred at -0.05 and 0.1 thick, so the ground's top is at y = 0, the height the other parts
    // are placed from.
    eng::Node& ground =
        box(world, root, "Ground", {0, -0.05f, 0}, {s.size.x, 0.1f, s.size.y}, s.groundColor);
    ground.setLayer(world.layer("Track"));
    ground.add<eng::BoxCollider>(eng::Vec3(1));
    block.meshes.push_back(ground.get<eng::MeshRenderer>());
    for (size_t i = 0; i < s.roads.size(); ++i)
        buildRoad(world, root, s, i);
    for (size_t i = 0; i < s.trees.size(); ++i)
        buildTree(world, root, s.trees[i], i);
    // Comes after the ground, roads and trees, so these already hang under the root when props are
    // weighed against kBlockMeshBudget.
    buildDressing(world, root, s.dressing, s.size, {s.groundColor, s.grassColor, s.fenceColor},
                  problems, kFile, path);

    eng::Node& jump = world.createTemplateNode("PlayerJumpTarget", &root);
    jump.setLocalPosition(flat(s.playerJumpTarget));
    block.playerJumpTarget = jump;
    eng::Node& end = world.createTemplateNode("EndPoint", &root);
    // The middle of the block's far edge in +z: z = 15 for a depth of 30.
    end.setLocalPosition({0, 0, s.size.y / 2});
    block.endPoint = end;

    for (size_t i = 0; i < s.buildings.size(); ++i) {
        const PlacementSettings& p = s.buildings[i];
        const Building& fromTemplate = *prefabs[i]->get<Building>();
        // The slot's name, its resource and its cost come from the placement where it gives them
        // and otherwise from the template.
        const std::string name =
            p.buildingName.empty() ? fromTemplate.buildingName : p.buildingName;
        eng::Node& n = world.createTemplateNode("Slot_" + name, &root);
        n.setLocalPosition(flat(p.position));
        auto& slot = n.add<MetaBuildingSlot>();
        slot.buildingPrefab = eng::Ref<eng::Node>(prefabs[i]);
        slot.buildingName = name;
        slot.resourceType = p.hasResourceType ? p.resourceType : fromTemplate.resourceType;
        slot.cost = p.cost > 0 ? p.cost : fromTemplate.cost;
        // An index into this same list of buildings, in the order the slots are created, or -1 for
        // none. Reordering or skipping slots here would make the indexes point at the wrong
        // building.
        slot.dependsOnSlot = dependencies[i];
    }
    addKioskSlots(world, root, s.kiosks);
    town_life::buildTownLife(world, root, s.life);
    return root;
}

// Checks one block against the building templates; drops what cannot be placed. Returns
// false when the block is left without buildings.
bool resolveBuildings(BlockSettings& s, const BuildingTemplates& templates, size_t blockIndex,
                      std::vector<const eng::Node*>& prefabs, std::vector<int>& dependencies,
                      content::Problems& problems) {
    const std::string blockPath = content::indexed("blocks", blockIndex);
    auto site = [&](size_t i) {
        return content::joinPath(blockPath, content::indexed("buildings", i));
    };
    // Grows in step with prefabs, so that prefabs[i] belongs to s.buildings[i] once the kept list
    // replaces the old one.
    std::vector<PlacementSettings> kept;
    for (size_t i = 0; i < s.buildings.size(); ++i) {
        const PlacementSettings& p = s.buildings[i];
        const eng::Node* prefab = p.templateName.empty() ? nullptr : templates.find(p.templateName);
        if (!prefab) {
            // An empty template name was already reported by readFields, so it is dropped here
            // without a second message.
            if (!p.templateName.empty())
                problems.add(kFile, site(i), "template",
                             "no building template named " + eng::shortQuote(p.templateName));
            continue;
        }
        // Reported only; the building is kept and placed where the record says.
        if (!inside(p.position, s.size))
            problems.add(kFile, site(i), "position", "outside the block");
        kept.push_back(p);
        prefabs.push_back(prefab);
    }
    s.buildings = std::move(kept);
    if (s.buildings.empty()) {
        problems.add(kFile, blockPath, "buildings",
                     "a block needs at least one building, or it can never be completed");
        return false;
    }
    // Must follow the same fallback as the slot names in buildBlock, so that dependsOn is matched
    // against the name the slot will have.
    auto nameOf = [&](size_t i) {
        return s.buildings[i].buildingName.empty() ? prefabs[i]->get<Building>()->buildingName
                                                   : s.buildings[i].buildingName;
    };
    dependencies.assign(s.buildings.size(), -1);
    for (size_t i = 0; i < s.buildings.size(); ++i) {
        const std::string& wanted = s.buildings[i].dependsOn;
        if (wanted.empty()) continue;
        // The first match wins when several buildings share the name. A building never matches
        // itself, so naming itself ends in the report below unless another one has that name.
        for (size_t j = 0; j < s.buildings.size() && dependencies[i] < 0; ++j)
            if (j != i && nameOf(j) == wanted) dependencies[i] = static_cast<int>(j);
        if (dependencies[i] < 0)
            problems.add(kFile, site(i), "dependsOn",
                         "no other building named " + eng::shortQuote(wanted) + " in this block");
    }
    // A ring of buildings waiting for each other would never open.
    for (size_t i = 0; i < dependencies.size(); ++i) {
        // Walks the chain of dependencies from building i until it ends at -1 or meets an index
        // again. With 0 waiting for 1 and 1 for 0, the walk from 0 visits 1, returns to 0 and
        // clears the link of 0; the walk from 1 then ends at 0, so 1 still waits for 0 and the
        // ring is open.
        std::set<size_t> seen{i};
        for (int j = dependencies[i]; j >= 0; j = dependencies[j]) {
            if (!seen.insert(static_cast<size_t>(j)).second) {
                problems.add(kFile, site(i), "dependsOn", "buildings wait for each other");
                dependencies[i] = -1;
                break;
            }
        }
    }
    return true;
}

// What the block's props keep off: its buildings' plots and pads and its roads.
std::vector<KeepOut> keepOuts(const BlockSettings& s,
                              const std::vector<const eng::Node*>& prefabs) {
    std::vector<KeepOut> out;
    for (size_t i = 0; i < s.buildings.size(); ++i)
        addBuildingKeepOuts(
            *prefabs[i], s.buildings[i].position,
            s.buildings[i].buildingName.empty() ? prefabs[i]->name() : s.buildings[i].buildingName,
            out);
    for (size_t i = 0; i < s.roads.size(); ++i)
        out.push_back({s.roads[i].center - s.roads[i].size * 0.5f,
                       s.roads[i].center + s.roads[i].size * 0.5f, content::indexed("roads", i)});
    return out;
}

}  // namespace

eng::Node* BlockTemplates::find(const std::string& templateName) const {
    // Returns the first block of that name, or null when there is none.
    for (eng::Node* n : blocks)
        if (n && n->name() == templateName) return n;
    return nullptr;
}

BlockTemplates buildBlockTemplates(eng::World& world, const nlohmann::json& json,
                                   const BuildingTemplates& buildings,
                                   content::Problems& problems) {
    BlockTemplates out;
    if (!json.is_object()) {
        problems.add(kFile, "", "", "expected an object, got " + content::describeType(json));
        return out;
    }
    content::FieldReader r(json, problems, kFile);
    // Taken before the unknown keys are reported, so that "blocks" is not counted among them.
    const nlohmann::json* list = r.take("blocks");
    r.reportUnknownKeys();
    if (!list) {
        r.report("blocks", "at least one block is needed");
        return out;
    }
    if (!list->is_array()) {
        r.report("blocks", "expected an array, got " + content::describeType(*list));
        return out;
    }
    // A list that fails the count is refused as a whole, with no block built from its first
    // entries.
    if (!content::countWithin(*list, kMostBlocks, {problems, kFile, "", "blocks"})) return out;
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        BlockSettings s;
        const std::string path = content::indexed("blocks", i);
        // A record that cannot be read costs only its own block; the loop goes on with the next.
        if (!content::readRecord((*list)[i], s, problems, kFile, path)) continue;
        // Reported only: a block with a repeated blockName is still built.
        if (!names.insert(s.blockName).second)
            problems.add(
                kFile, path, "blockName",
                eng::shortQuote(s.blockName) + " is used by another block; their saves would mix");
        if (!inside(s.playerJumpTarget, s.size))
            problems.add(kFile, path, "playerJumpTarget", "outside the block");
        std::vector<const eng::Node*> prefabs;
        std::vector<int> dependencies;
        if (!resolveBuildings(s, buildings, i, prefabs, dependencies, problems)) continue;
        // Removes misplaced props from s.dressing, so it has to run before buildBlock draws them,
        // and after resolveBuildings, which supplies the prefabs whose plots are kept free.
        checkProps(s.dressing, s.size, keepOuts(s, prefabs), problems, kFile, path);
        std::vector<PlacedBuilding> placed;
        // Uses the names the slots will get, so a kiosk message names the building as it appears
        // in the block.
        for (size_t b = 0; b < s.buildings.size(); ++b)
            placed.push_back({s.buildings[b].buildingName.empty()
                                  ? prefabs[b]->get<Building>()->buildingName
                                  : s.buildings[b].buildingName,
                              s.buildings[b].position, prefabs[b]});
        checkKioskPlacements(s.kiosks, s.size, placed, problems, kFile, path);
        // Only the node's address is stored; the node itself was created through the world.
        out.blocks.push_back(&buildBlock(world, s, prefabs, dependencies, problems, path));
    }
    // Also reached when the list had entries but none of them could be used, in addition to the
    // messages about those entries.
    if (out.blocks.empty()) r.report("blocks", "at least one block is needed");
    return out;
}
