#pragma once
// What a town building looks like once built: each kind is a handful of primitive parts
// (MetaBuildingPartController) plus one or two scaffolding parts that show only while it
// goes up. Every look stands with its origin at the centre of its plot, its front towards
// -z (the pad and the town camera), and keeps inside the plot.
#include "engine/core/math.hpp"
#include "game/content/field_reader.hpp"

namespace eng {
class World;
class Node;
}  // namespace eng

enum class BuildingLook {
    House = 0,
    Tower = 1,
    Fountain,
    Newsstand,
    Bench,
    Shop,
    Garage,
    Office,
    Statue,
    Cafe,
    Warehouse,
    Lighthouse,
    Market,
    Bank,
    Hotel,
    Billboard,
};

content::EnumNames<BuildingLook> enumNames(BuildingLook);

struct BuildingLookColors {
    eng::Color wall{0.95f, 0.85f, 0.7f, 1};
    eng::Color roof{0.8f, 0.3f, 0.25f, 1};
    eng::Color trim{0.98f, 0.98f, 0.95f, 1};
    eng::Color glass{0.6f, 0.8f, 1, 1};
    eng::Color scaffold{0.9f, 0.75f, 0.2f, 1};
};

// The tallest a finished look stands; the town camera keeps this in view at a block's back.
inline constexpr float kTallestBuilding = 8.5f;

// Adds the look's parts to `container` (the building's "Building" node), sized to a square
// plot of side `plotSize`.
void buildLookParts(eng::World& world, eng::Node& container, BuildingLook look, float plotSize,
                    const BuildingLookColors& colors);
