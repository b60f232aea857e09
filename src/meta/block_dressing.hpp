#pragma once
// The look of a town block around its buildings: ground patches and footpaths, the fence
// round the walkable area, a backdrop beyond it and small props (trees, benches, lamps,
// flower beds, a windmill ...). Read from a block record of content/templates/blocks.json
// beside the buildings; all of it primitive meshes on the block template.
//
// Props keep off the buildings' plots and pads, the roads, the paths and the block's open
// ground (room left for kiosks and the walkers' loop); one that does not, or that stands
// outside the block, is reported and left out, and so are props past the mesh budget.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "game/content/field_reader.hpp"

// Meshes a block template may carry besides its buildings: the ground, roads, fence,
// backdrop and props of one block are drawn every town frame.
inline constexpr size_t kBlockMeshBudget = 260;

enum class FenceStyle { Picket = 0, Hedge = 1, Wall = 2, Railing = 3 };
enum class BackdropStyle { Hills = 0, Houses = 1, Harbour = 2, Skyline = 3 };
enum class PropKind {
    Tree,
    Bush,
    Bench,
    Lamp,
    FlowerBed,
    Bin,
    Hydrant,
    Planter,
    Parasol,
    Crate,
    Barrel,
    Bollard,
    Windmill,
    Carousel,
    Boat,
    Crane,
    Flag,
    Sign,
};

content::EnumNames<FenceStyle> enumNames(FenceStyle);
content::EnumNames<BackdropStyle> enumNames(BackdropStyle);
content::EnumNames<PropKind> enumNames(PropKind);

// A part of a prop that moves on its own, and the ambient mover put on it:
//   {"part": "Blades", "mover": {"component": "Rotate_the_object", "Rotation_Z": 60}}
struct PropMover {
    std::string part;
    nlohmann::json mover;
};

struct PropSettings {
    PropKind kind = PropKind::Tree;
    eng::Vec2 position{0, 0};  // x, z in the block
    float rotation = 0;        // degrees about the vertical
    float scale = 1;
    bool hasColor = false;
    eng::Color color{1, 1, 1, 1};
    std::vector<PropMover> movers;
};

// A flat piece of ground laid on the block's ground: paving, boards, a lawn, a pond.
// A blocked one (water) keeps the runner out like the fence does.
struct GroundPatch {
    eng::Vec2 center{0, 0};
    eng::Vec2 size{4, 4};
    eng::Color color{0.8f, 0.78f, 0.7f, 1};
    bool round = false;
    bool blocked = false;
};

// An axis-aligned rectangle of the block's ground, x/z.
struct GroundRect {
    eng::Vec2 center{0, 0};
    eng::Vec2 size{2, 2};
};

struct BlockDressing {
    FenceStyle fenceStyle = FenceStyle::Picket;
    BackdropStyle backdrop = BackdropStyle::Hills;
    eng::Color pathColor{0.87f, 0.8f, 0.64f, 1};
    std::vector<GroundPatch> patches;
    std::vector<GroundRect> paths;       // footpaths between the pads
    std::vector<GroundRect> openGround;  // kept free of props for kiosks and walkers
    std::vector<PropSettings> props;
};

// Reads the dressing's own keys of a block record.
void readDressing(content::FieldReader& r, BlockDressing& d);

// Something a prop must keep off, with what it is for the message.
struct KeepOut {
    eng::Vec2 min, max;
    std::string what;
};

// The plot and the pad of a building template placed at `at`.
void addBuildingKeepOuts(const eng::Node& buildingPrefab, const eng::Vec2& at,
                         const std::string& name, std::vector<KeepOut>& out);

// The colours the block record gives the parts drawn here.
struct BlockColors {
    eng::Color ground, grass, fence;
};

// Drops the props that stand outside the block or on a keep-out (the dressing's own paths
// and open ground are added here), reporting each at blocks[i].props[j].
void checkProps(BlockDressing& d, const eng::Vec2& blockSize, std::vector<KeepOut> keepOuts,
                content::Problems& problems, const std::string& file, const std::string& blockPath);

// Builds the backdrop, the fence, the patches, the paths and the props under `root`.
// Props that would take the block past kBlockMeshBudget are reported and left out.
void buildDressing(eng::World& world, eng::Node& root, const BlockDressing& d,
                   const eng::Vec2& blockSize, const BlockColors& colors,
                   content::Problems& problems, const std::string& file,
                   const std::string& blockPath);

// The meshes a prop of that kind is built from.
size_t meshesOf(PropKind kind);
// The mesh renderers in a template tree.
size_t countMeshes(const eng::Node& root);
