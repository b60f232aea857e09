/*
 * Builds the visible parts of a building from primitive meshes, one function per look.
 * buildLookParts makes a Kit with the scale for the plot and hands it to the function of the
 * chosen look, which lists its parts in design units with y 0 as the ground and the front towards
 * -z. Kit turns a listed part into a template node under the container, with a mesh, a toon
 * material and a MetaBuildingPartController whose flags say how it appears while the building goes
 * up. Colours come from the caller's BuildingLookColors, apart from a few fixed ones for things
 * such as wood and stone.
 */
#include "meta/building_looks.hpp"

#include <string>

#include "engine/core/world.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "meta/meta_buildable_item_controller.hpp"

using eng::Color;
using eng::MeshKind;
using eng::Vec3;

// The parameter has no name because it only picks the overload. A new look needs an entry in this
// table, a function of its own and a case in buildLookParts.
content::EnumNames<BuildingLook> enumNames(BuildingLook) {
    using L = BuildingLook;
    // Static, so the table is still there after the call if the result refers to it.
    static constexpr content::EnumName<L> names[] = {
        {"House", L::House},         {"Tower", L::Tower},         {"Fountain", L::Fountain},
        {"Newsstand", L::Newsstand}, {"Bench", L::Bench},         {"Shop", L::Shop},
        {"Garage", L::Garage},       {"Office", L::Office},       {"Statue", L::Statue},
        {"Cafe", L::Cafe},           {"Warehouse", L::Warehouse}, {"Lighthouse", L::Lighthouse},
        {"Market", L::Market},       {"Bank", L::Bank},           {"Hotel", L::Hotel},
        {"Billboard", L::Billboard}};
    return names;
}

namespace {

constexpr MeshKind kBox = MeshKind::Box;
constexpr MeshKind kCylinder = MeshKind::Cylinder;
constexpr MeshKind kSphere = MeshKind::Sphere;
constexpr MeshKind kCapsule = MeshKind::Capsule;

// These stay the same whatever colours the building is given, so use them only for parts that
// should not follow its palette.
const Color kWood{0.45f, 0.3f, 0.2f, 1};
const Color kDark{0.25f, 0.27f, 0.3f, 1};
const Color kStone{0.72f, 0.7f, 0.66f, 1};
const Color kCrate{0.78f, 0.6f, 0.36f, 1};

// Lays out a look drawn for a plot of `designPlot` on the real plot: every position and
// size is scaled by the ratio, so a look keeps its proportions on a bigger plot.
class Kit {
  public:
    // Keeps references to the world, the container and the colours, so these must outlive the Kit;
    // buildLookParts uses it as a local for a single building.
    Kit(eng::World& world, eng::Node& container, float scale, const BuildingLookColors& colors)
        : c(colors), world_(world), container_(container), scale_(scale) {}

    // A part that flies in and turns into place.
    void add(const std::string& name, Vec3 at, Vec3 size, Color color, MeshKind kind = kBox,
             Vec3 turn = Vec3(0)) {
        part(name, at, size, color, kind, turn, false, false);
    }
    // A part that grows up out of the ground without turning.
    void grow(const std::string& name, Vec3 at, Vec3 size, Color color, MeshKind kind = kBox) {
        part(name, at, size, color, kind, Vec3(0), false, true);
    }
    // Scaffolding: seen only while the building goes up.
    void scaffold(const std::string& name, Vec3 at, Vec3 size) {
        // Sets both flags: it grows upright like a foundation and is also marked as visible only
        // during the animation. Colour and mesh are fixed, so a look gives just the place and the
        // size.
        part(name, at, size, c.scaffold, kBox, Vec3(0), true, true);
    }

    // Public so that the look functions can read the palette through the Kit they are given.
    const BuildingLookColors& c;

  private:
    // The one place where parts are made; add, grow and scaffold differ only in the flags and
    // defaults they pass. `at` is the centre of the part, so one standing on the ground needs a y
    // of half its height. The halving below keeps that true for tall meshes: the fountain's column
    // asks for 1.3, gets a y scale of 0.65 and again stands 1.3 high, from 0.55 to 1.85.
    void part(const std::string& name, Vec3 at, Vec3 size, Color color, MeshKind kind, Vec3 turn,
              bool scaffolding, bool growUp) {
        // Sizes are whole heights; the cylinder and capsule meshes stand two units tall.
        if (kind == kCylinder || kind == kCapsule) size.y *= 0.5f;
        eng::Node& n = world_.createTemplateNode(name, &container_);
        n.setLocalPosition(at * scale_);
        // Angles are not scaled: slopes stay the same on a plot of any size, and parts that meet
        // at an angle still meet.
        n.setLocalEulerAngles(turn);
        n.setLocalScale(size * scale_);
        n.add<eng::MeshRenderer>(eng::Mesh::primitive(kind), eng::makeToonMaterial(name, color));
        auto& p = n.add<MetaBuildingPartController>();
        p.onlyVisibleDuringAnimation = scaffolding;
        p.scaleUpY = growUp;
        // Growing and turning exclude each other here: a part that rises out of the ground keeps
        // its heading, the others are free to turn.
        p.doNotRotate = growUp;
        // Comes last, once position, angles and scale are set, so that the pose recorded is the
        // finished one.
        p.RecordBuiltPose();
    }

    eng::World& world_;
    eng::Node& container_;
    float scale_;
};

// The looks below are drawn for a plot of 4 (the bench, statue and billboard for 3).

void house(Kit& k) {
    const auto& c = k.c;
    // Stands at x 1.8, clear of the walls, which end at 1.5, and still within the plot's half
    // width of 2.
    k.scaffold("Scaffold", {1.8f, 1.6f, 0}, {0.12f, 3.2f, 2.8f});
    k.grow("Foundation", {0, 0.1f, 0.1f}, {3.2f, 0.2f, 2.8f}, kStone);
    // Rests on the foundation: that reaches 0.1 + 0.1 = 0.2, and the walls start at 1.2 - 1 = 0.2.
    // Change one height and the parts above it have to move too.
    k.add("Walls", {0, 1.2f, 0.1f}, {3, 2, 2.6f}, c.wall);
    // A box turned by 45 degrees shows its upper corner as the gable. Its half diagonal is about
    // 1.1, so from a centre at the wall top, 2.2, the point reaches about 3.3; the lower half is
    // hidden in the walls. It is 0.1 less deep than the walls, which keeps the faces from
    // coinciding.
    k.add("Gable", {0, 2.2f, 0.1f}, {1.55f, 1.55f, 2.5f}, c.wall, kBox, {0, 0, 45});
    // Two slabs meet at the ridge: a pitched roof over the gable.
    k.add("RoofLeft", {-0.85f, 2.8f, 0.1f}, {2.07f, 0.16f, 3}, c.roof, kBox, {0, 0, 35});
    // Width, angle and x belong together. Half of 2.07 at 35 degrees covers about 0.85 sideways
    // and 0.59 upwards, so a slab centred at 0.85 reaches x 0 at a height of about 3.39, just over
    // the gable. A new angle needs a new width or a new x, or the ridge opens.
    k.add("RoofRight", {0.85f, 2.8f, 0.1f}, {2.07f, 0.16f, 3}, c.roof, kBox, {0, 0, -35});
    k.add("Chimney", {0.9f, 3.1f, 0.6f}, {0.35f, 0.9f, 0.35f}, c.trim);
    // The walls' front face is at 0.1 - 1.3 = -1.2. A door 0.06 thick centred at -1.22 runs from
    // -1.19 to -1.25, so it is rooted in the wall and stands out by 0.05. With both faces at the
    // same depth they would flicker. Doors and windows of the other looks use the same small
    // offset.
    k.add("Door", {0, 0.75f, -1.22f}, {0.65f, 1.1f, 0.06f}, kWood);
    k.add("Doorstep", {0, 0.25f, -1.4f}, {1, 0.1f, 0.4f}, kStone);
    k.add("WindowLeft", {-0.9f, 1.35f, -1.22f}, {0.6f, 0.6f, 0.06f}, c.glass);
    k.add("WindowRight", {0.9f, 1.35f, -1.22f}, {0.6f, 0.6f, 0.06f}, c.glass);
    k.add("ShutterLeft", {-1.3f, 1.35f, -1.23f}, {0.14f, 0.66f, 0.05f}, c.trim);
    k.add("ShutterRight", {1.3f, 1.35f, -1.23f}, {0.14f, 0.66f, 0.05f}, c.trim);
}

void tower(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Crane", {1.8f, 3.8f, 1.6f}, {0.16f, 7.6f, 0.16f});
    k.scaffold("CraneJib", {1, 7.5f, 1.6f}, {1.8f, 0.14f, 0.14f});
    // The storeys stack without gaps, each starting where the one below ends: 0.6, 1.6, 4, 6, 7.2
    // and 7.4 for the antenna. A change of one height moves everything above it, the glass and the
    // bands included.
    k.grow("Plinth", {0, 0.3f, 0}, {3.4f, 0.6f, 3.4f}, kStone);
    k.add("Lobby", {0, 1.1f, 0}, {3, 1, 3}, c.glass);
    k.add("Shaft", {0, 2.8f, 0}, {2.8f, 2.4f, 2.8f}, c.wall);
    k.add("Upper", {0, 5, 0}, {2.4f, 2, 2.4f}, c.wall);
    k.add("Top", {0, 6.6f, 0}, {1.9f, 1.2f, 1.9f}, c.wall);
    // Dark glass strips up the front and a band at each set-back.
    k.add("FrontGlassLow", {0, 2.8f, -1.42f}, {2.2f, 2.1f, 0.05f}, c.glass);
    k.add("FrontGlassHigh", {0, 5, -1.22f}, {1.8f, 1.7f, 0.05f}, c.glass);
    // Centred just above the joint at 4 and 0.1 wider than the shaft, so it covers the seam and
    // stands out by 0.05 on every side; the upper band does the same at 6.
    k.add("BandLow", {0, 4.02f, 0}, {2.9f, 0.12f, 2.9f}, c.trim);
    k.add("BandHigh", {0, 6.02f, 0}, {2.5f, 0.12f, 2.5f}, c.trim);
    k.add("Crown", {0, 7.3f, 0}, {1.5f, 0.2f, 1.5f}, c.roof);
    k.add("Antenna", {0, 7.9f, 0}, {0.1f, 1, 0.1f}, c.roof, kCylinder);
}

void fountain(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Frame", {1.7f, 1.4f, 1.7f}, {0.12f, 2.8f, 0.12f});
    k.grow("Basin", {0, 0.3f, 0}, {3.4f, 0.6f, 3.4f}, c.wall, kCylinder);
    // The basin is solid, so the water is a thin disc whose top, 0.61, lies just above the basin's
    // 0.6. Being 0.4 narrower, it leaves a rim of 0.2 all round. The bowl's water works in the
    // same way.
    k.add("Pool", {0, 0.58f, 0}, {3, 0.06f, 3}, c.glass, kCylinder);
    k.add("Column", {0, 1.2f, 0}, {0.45f, 1.3f, 0.45f}, c.wall, kCylinder);
    k.add("Bowl", {0, 1.85f, 0}, {1.6f, 0.25f, 1.6f}, c.wall, kCylinder);
    k.add("BowlWater", {0, 1.98f, 0}, {1.4f, 0.04f, 1.4f}, c.glass, kCylinder);
    k.add("TopColumn", {0, 2.3f, 0}, {0.22f, 0.7f, 0.22f}, c.wall, kCylinder);
    k.add("Finial", {0, 2.7f, 0}, {0.4f, 0.4f, 0.4f}, c.roof, kSphere);
    k.add("Spray", {0, 3.05f, 0}, {0.5f, 0.5f, 0.5f}, c.glass, kSphere);
    // Four jets rise out of the pool round the column.
    k.add("JetFront", {0, 0.8f, -1}, {0.12f, 0.45f, 0.12f}, c.glass, kCapsule);
    // The jets stand 1 from the centre: outside the bowl, whose radius is 0.8, and inside the
    // pool, whose radius is 1.5.
    k.add("JetBack", {0, 0.8f, 1}, {0.12f, 0.45f, 0.12f}, c.glass, kCapsule);
    k.add("JetLeft", {-1, 0.8f, 0}, {0.12f, 0.45f, 0.12f}, c.glass, kCapsule);
    k.add("JetRight", {1, 0.8f, 0}, {0.12f, 0.45f, 0.12f}, c.glass, kCapsule);
}

void newsstand(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Frame", {1.6f, 1.3f, 1.2f}, {0.12f, 2.6f, 0.12f});
    k.grow("Booth", {0, 0.55f, 0.3f}, {2.4f, 1.1f, 1.6f}, c.wall);
    k.add("BackWall", {0, 1.75f, 1}, {2.4f, 1.3f, 0.16f}, c.wall);
    // Posts and back wall both run from the booth's top at 1.1 to 2.4, where the roof's underside
    // lies.
    k.add("PostLeft", {-1.12f, 1.75f, -0.42f}, {0.12f, 1.3f, 0.12f}, c.wall);
    k.add("PostRight", {1.12f, 1.75f, -0.42f}, {0.12f, 1.3f, 0.12f}, c.wall);
    k.add("Roof", {0, 2.48f, 0.3f}, {2.8f, 0.16f, 2}, c.roof);
    k.add("Awning", {0, 2.25f, -0.95f}, {2.8f, 0.08f, 0.7f}, c.trim, kBox, {-25, 0, 0});
    k.add("Sign", {0, 2.85f, 0.6f}, {2, 0.55f, 0.1f}, c.trim);
    // Papers and magazines fanned out on the counter.
    k.add("PapersLeft", {-0.7f, 1.14f, -0.2f}, {0.5f, 0.06f, 0.4f}, kStone, kBox, {0, 15, 0});
    // The pile is thicker than the papers, so its centre is higher: 1.16 - 0.05 and 1.14 - 0.03
    // both put the underside at 1.11, just clear of the counter at 1.1.
    k.add("Magazines", {0, 1.16f, -0.2f}, {0.5f, 0.1f, 0.4f}, c.roof, kBox, {0, -10, 0});
    k.add("PapersRight", {0.7f, 1.14f, -0.2f}, {0.5f, 0.06f, 0.4f}, c.glass, kBox, {0, 5, 0});
    k.add("Rack", {0, 1.7f, 0.85f}, {2, 0.8f, 0.1f}, c.glass);
}

void bench(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Trestle", {0, 0.2f, 0.9f}, {2.4f, 0.4f, 0.12f});
    k.grow("LegLeft", {-0.95f, 0.22f, 0}, {0.14f, 0.44f, 0.6f}, kDark);
    k.grow("LegRight", {0.95f, 0.22f, 0}, {0.14f, 0.44f, 0.6f}, kDark);
    // Two slats 0.26 deep centred at -0.15 and 0.15 leave a gap of 0.04 between them. Their
    // underside, 0.44, is the top of the legs.
    k.add("SeatFront", {0, 0.48f, -0.15f}, {2.2f, 0.08f, 0.26f}, c.wall);
    k.add("SeatBack", {0, 0.48f, 0.15f}, {2.2f, 0.08f, 0.26f}, c.wall);
    k.add("PostLeft", {-0.95f, 0.8f, 0.3f}, {0.12f, 0.7f, 0.08f}, kDark, kBox, {-10, 0, 0});
    k.add("PostRight", {0.95f, 0.8f, 0.3f}, {0.12f, 0.7f, 0.08f}, kDark, kBox, {-10, 0, 0});
    k.add("BackLow", {0, 0.78f, 0.33f}, {2.2f, 0.14f, 0.06f}, c.wall, kBox, {-10, 0, 0});
    k.add("BackHigh", {0, 1.02f, 0.37f}, {2.2f, 0.14f, 0.06f}, c.wall, kBox, {-10, 0, 0});
    k.add("ArmLeft", {-1.05f, 0.7f, -0.02f}, {0.1f, 0.08f, 0.56f}, kDark);
    k.add("ArmRight", {1.05f, 0.7f, -0.02f}, {0.1f, 0.08f, 0.56f}, kDark);
    k.add("Bin", {1.15f, 0.3f, -0.95f}, {0.4f, 0.6f, 0.4f}, c.roof, kCylinder);
    k.add("Flowers", {-1.15f, 0.25f, -0.95f}, {0.45f, 0.5f, 0.45f}, c.trim, kSphere);
}

void shop(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Scaffold", {1.8f, 1.5f, 0.4f}, {0.12f, 3, 2.6f});
    k.grow("Base", {0, 0.1f, 0.4f}, {3.2f, 0.2f, 2.6f}, kStone);
    k.add("Walls", {0, 1.3f, 0.4f}, {3.1f, 2.2f, 2.4f}, c.wall);
    // Starts at 2.39, a hair below the wall top at 2.4, so no gap shows.
    k.add("Cornice", {0, 2.5f, 0.4f}, {3.3f, 0.22f, 2.6f}, c.roof);
    k.add("ShopWindow", {-0.45f, 1.05f, -0.82f}, {1.7f, 1.1f, 0.06f}, c.glass);
    k.add("Door", {0.95f, 0.8f, -0.82f}, {0.6f, 1.2f, 0.06f}, kWood);
    // A striped awning over the front.
    k.add("AwningLeft", {-1.05f, 1.95f, -1.15f}, {1.05f, 0.06f, 0.75f}, c.trim, kBox, {25, 0, 0});
    // The panels are as wide as their spacing, 1.05, so they touch without overlapping. Together
    // they span 3.15, just past the walls' 3.1.
    k.add("AwningMiddle", {0, 1.95f, -1.15f}, {1.05f, 0.06f, 0.75f}, c.roof, kBox, {25, 0, 0});
    k.add("AwningRight", {1.05f, 1.95f, -1.15f}, {1.05f, 0.06f, 0.75f}, c.trim, kBox, {25, 0, 0});
    k.add("Sign", {0, 2.3f, -0.85f}, {2.4f, 0.4f, 0.08f}, c.trim);
    k.add("Crate", {-1.3f, 0.4f, -1.3f}, {0.45f, 0.4f, 0.45f}, kCrate);
    k.add("Fruit", {-1.3f, 0.68f, -1.3f}, {0.4f, 0.18f, 0.4f}, c.roof, kSphere);
}

void garage(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Scaffold", {-1.8f, 1.3f, 0.3f}, {0.12f, 2.6f, 2.8f});
    k.grow("Slab", {0, 0.08f, 0.3f}, {3.3f, 0.16f, 3}, kStone);
    k.add("Walls", {0, 1.15f, 0.3f}, {3.1f, 2, 2.8f}, c.wall);
    k.add("Roof", {0, 2.25f, 0.3f}, {3.3f, 0.16f, 3.1f}, c.roof, kBox, {-6, 0, 0});
    k.add("DoorFrame", {0, 1.02f, -1.12f}, {2.4f, 1.75f, 0.06f}, c.trim);
    // The front is layered so that nothing shares a depth: the frame's face is at -1.15, the
    // door's at -1.17 and the panel lines' at -1.195.
    k.add("Door", {0, 0.95f, -1.14f}, {2.2f, 1.6f, 0.06f}, c.roof);
    // Panel lines across the up-and-over door.
    k.add("PanelLow", {0, 0.6f, -1.18f}, {2.2f, 0.05f, 0.03f}, c.trim);
    k.add("PanelMiddle", {0, 1, -1.18f}, {2.2f, 0.05f, 0.03f}, c.trim);
    k.add("PanelHigh", {0, 1.4f, -1.18f}, {2.2f, 0.05f, 0.03f}, c.trim);
    k.add("Lamp", {0, 2.0f, -1.2f}, {0.2f, 0.2f, 0.2f}, {1, 0.9f, 0.5f, 1}, kSphere);
    k.add("Driveway", {0, 0.03f, -1.55f}, {2.4f, 0.04f, 0.8f}, kDark);
    k.add("SideWindow", {1.56f, 1.3f, 0.5f}, {0.05f, 0.6f, 1}, c.glass);
}

void office(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Scaffold", {1.8f, 2.6f, 0}, {0.12f, 5.2f, 2.6f});
    k.grow("Plinth", {0, 0.15f, 0}, {3.3f, 0.3f, 3.1f}, kStone);
    k.add("Ground", {0, 0.85f, 0}, {3, 1.1f, 2.8f}, c.wall);
    k.add("Entrance", {0, 0.75f, -1.42f}, {1.2f, 0.9f, 0.06f}, c.glass);
    k.add("Canopy", {0, 1.32f, -1.55f}, {1.6f, 0.08f, 0.5f}, c.roof);
    // Storeys of ribbon windows.
    for (int i = 0; i < 3; ++i) {
        // The step equals the storey height, so the boxes meet: centres 1.9, 2.95 and 4 give
        // joints at 2.425 and 3.475, and the last one ends at 4.525, inside the roof slab.
        const float y = 1.9f + 1.05f * static_cast<float>(i);
        k.add("Storey" + std::to_string(i), {0, y, 0}, {3, 1.05f, 2.8f}, c.wall);
        // One box per storey makes the windows on all four sides: it is 0.06 wider and deeper than
        // the storey, so a band 0.03 thick shows on each face and the rest is buried.
        k.add("Windows" + std::to_string(i), {0, y + 0.05f, 0}, {3.06f, 0.5f, 2.86f}, c.glass);
    }
    k.add("Roof", {0, 4.55f, 0}, {3.15f, 0.15f, 2.95f}, c.roof);
    k.add("Plant", {0.6f, 4.9f, 0.5f}, {0.9f, 0.55f, 0.8f}, kStone);
}

void statue(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Ladder", {1.2f, 1.5f, 0.9f}, {0.1f, 3, 0.1f});
    k.grow("Step", {0, 0.12f, 0}, {2.4f, 0.24f, 2.4f}, kStone);
    // The plinth grows as well, so the base rises straight up while the cap and the figure use the
    // other animation.
    k.grow("Plinth", {0, 0.85f, 0}, {1.4f, 1.2f, 1.4f}, c.trim);
    k.add("Cap", {0, 1.52f, 0}, {1.6f, 0.14f, 1.6f}, c.trim);
    k.add("Plaque", {0, 0.9f, -0.72f}, {0.8f, 0.4f, 0.04f}, c.roof);
    // The figure: standing, one arm raised.
    k.add("LegLeft", {-0.18f, 2.0f, 0}, {0.26f, 0.45f, 0.26f}, c.wall, kCapsule);
    k.add("LegRight", {0.18f, 2.0f, 0}, {0.26f, 0.45f, 0.26f}, c.wall, kCapsule);
    k.add("Body", {0, 2.75f, 0}, {0.55f, 0.55f, 0.4f}, c.wall, kCapsule);
    k.add("Head", {0, 3.5f, 0}, {0.38f, 0.38f, 0.38f}, c.wall, kSphere);
    k.add("ArmUp", {0.45f, 3.35f, 0}, {0.16f, 0.4f, 0.16f}, c.wall, kCapsule, {0, 0, -25});
    k.add("ArmDown", {-0.38f, 2.7f, 0}, {0.16f, 0.35f, 0.16f}, c.wall, kCapsule, {0, 0, -10});
    k.add("Torch", {0.62f, 3.95f, 0}, {0.2f, 0.2f, 0.2f}, c.roof, kSphere);
}

void cafe(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Scaffold", {-1.8f, 1.2f, 1.1f}, {0.12f, 2.4f, 1.6f});
    k.grow("Terrace", {0, 0.05f, 0}, {3.5f, 0.1f, 3.6f}, kWood);
    // Set back to z 0.3 and beyond, which leaves the front of the terrace free for the tables at
    // -0.9.
    k.add("Walls", {0, 1.1f, 1.05f}, {3.2f, 2, 1.5f}, c.wall);
    k.add("Roof", {0, 2.2f, 1.05f}, {3.4f, 0.2f, 1.7f}, c.roof);
    k.add("Window", {-0.6f, 1.2f, 0.28f}, {1.4f, 0.9f, 0.06f}, c.glass);
    k.add("Door", {0.9f, 0.85f, 0.28f}, {0.6f, 1.3f, 0.06f}, kWood);
    k.add("Sign", {0, 2.55f, 0.45f}, {1.8f, 0.45f, 0.08f}, c.trim);
    // Two tables under parasols on the terrace.
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -0.9f : 0.9f;
        const std::string side = i == 0 ? "Left" : "Right";
        k.add("Table" + side, {x, 0.45f, -0.9f}, {0.7f, 0.06f, 0.7f}, c.trim, kCylinder);
        // Runs from the terrace's top at 0.1 up to 1.8, the centre of the parasol, so its end is
        // hidden inside the flattened sphere.
        k.add("Pole" + side, {x, 0.95f, -0.9f}, {0.06f, 1.7f, 0.06f}, c.trim, kCylinder);
        // At 1.3 wide and 0.9 from the middle, the two parasols leave a gap of 0.5 between them.
        k.add("Parasol" + side, {x, 1.8f, -0.9f}, {1.3f, 0.35f, 1.3f}, i == 0 ? c.roof : c.trim,
              kSphere);
    }
}

void warehouse(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Scaffold", {1.85f, 1.4f, 0}, {0.12f, 2.8f, 3});
    k.grow("Slab", {0, 0.08f, 0.1f}, {3.6f, 0.16f, 3.3f}, kStone);
    k.add("Walls", {0, 1.2f, 0.15f}, {3.4f, 2.1f, 3}, c.wall);
    // A barrel roof: a squat cylinder laid along the depth.
    k.add("Roof", {0, 2.25f, 0.15f}, {3.5f, 3.1f, 1.4f}, c.roof, kCylinder, {90, 0, 0});
    // In the roof above, the turn of 90 degrees swaps the axes, so its size reads as width 3.5,
    // depth 3.1 and height 1.4. Centred at the wall top, 2.25, its lower half is hidden and 0.7
    // shows as the arch.
    k.add("Door", {0, 0.95f, -1.37f}, {1.8f, 1.6f, 0.06f}, c.trim);
    k.add("DoorRail", {0, 1.82f, -1.4f}, {2.4f, 0.1f, 0.08f}, kDark);
    k.add("Number", {0, 2.45f, -1.3f}, {0.9f, 0.45f, 0.06f}, c.trim);
    k.add("WindowLeft", {-1.25f, 1.6f, -1.37f}, {0.5f, 0.4f, 0.06f}, c.glass);
    k.add("WindowRight", {1.25f, 1.6f, -1.37f}, {0.5f, 0.4f, 0.06f}, c.glass);
    k.add("CrateLeft", {-1.4f, 0.3f, -1.7f}, {0.5f, 0.45f, 0.5f}, kCrate);
    k.add("CrateRight", {1.4f, 0.3f, -1.7f}, {0.5f, 0.45f, 0.5f}, kCrate);
    k.add("CrateTop", {1.4f, 0.72f, -1.7f}, {0.4f, 0.38f, 0.4f}, kCrate, kBox, {0, 20, 0});
}

void lighthouse(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Scaffold", {1.4f, 3, 1.4f}, {0.12f, 6, 0.12f});
    k.grow("Rocks", {0, 0.3f, 0}, {3.2f, 0.6f, 3.2f}, kStone, kCylinder);
    // A red-and-white striped tower that narrows as it rises.
    const float widths[] = {1.9f, 1.7f, 1.5f, 1.3f};
    for (int i = 0; i < 4; ++i)
        k.add("Stripe" + std::to_string(i), {0, 1.15f + 1.1f * static_cast<float>(i), 0},
              {widths[i], 1.1f, widths[i]}, i % 2 == 0 ? c.wall : c.roof, kCylinder);
    // A flat door on a round wall: the lowest stripe has a radius of 0.95, so the door's face has
    // to be beyond -0.95 to show along its middle. It is at -0.96.
    k.add("Door", {0, 0.95f, -0.93f}, {0.5f, 0.7f, 0.06f}, kWood);
    k.add("Gallery", {0, 5.1f, 0}, {1.8f, 0.14f, 1.8f}, kDark, kCylinder);
    k.add("Lantern", {0, 5.55f, 0}, {1, 0.8f, 1}, c.glass, kCylinder);
    k.add("Light", {0, 5.55f, 0}, {0.6f, 0.6f, 0.6f}, c.trim, kSphere);
    k.add("Cap", {0, 6.05f, 0}, {1.15f, 0.6f, 1.15f}, c.roof, kSphere);
    k.add("Vane", {0, 6.55f, 0}, {0.08f, 0.5f, 0.08f}, kDark, kCylinder);
}

void market(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Frame", {0, 1.2f, 1.75f}, {3.4f, 0.12f, 0.12f});
    k.grow("Square", {0, 0.04f, 0}, {3.7f, 0.08f, 3.7f}, kStone);
    // Two stalls side by side, each a counter of goods under a striped canopy.
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -0.95f : 0.95f;
        const std::string side = i == 0 ? "Left" : "Right";
        k.add("Counter" + side, {x, 0.45f, -0.3f}, {1.6f, 0.8f, 0.8f}, kWood);
        k.add("Goods" + side, {x, 0.95f, -0.3f}, {1.3f, 0.25f, 0.55f},
              i == 0 ? Color{0.95f, 0.55f, 0.15f, 1} : Color{0.45f, 0.8f, 0.3f, 1}, kSphere);
        // The sign puts the posts on the outer side of each stall: -0.95 - 0.7 = -1.65 on the left
        // and 0.95 + 0.7 = 1.65 on the right. Nothing stands between the stalls.
        k.add("PostFront" + side, {x - 0.7f * (i == 0 ? 1.0f : -1.0f), 1.05f, -0.7f},
              {0.08f, 2.1f, 0.08f}, kWood);
        // Higher than the front post by 0.2 to follow the canopy's slope: at 10 degrees it changes
        // by about 0.1 over the 0.55 from its centre to either post, giving 2.1 in front and 2.3
        // behind.
        k.add("PostBack" + side, {x - 0.7f * (i == 0 ? 1.0f : -1.0f), 1.15f, 0.4f},
              {0.08f, 2.3f, 0.08f}, kWood);
        k.add("Canopy" + side, {x, 2.2f, -0.15f}, {1.75f, 0.1f, 1.4f}, i == 0 ? c.roof : c.trim,
              kBox, {-10, 0, 0});
    }
    k.add("Barrow", {0, 0.35f, 1.2f}, {1.2f, 0.5f, 0.7f}, kWood);
    k.add("Melons", {0, 0.7f, 1.2f}, {0.9f, 0.35f, 0.5f}, {0.3f, 0.6f, 0.25f, 1}, kSphere);
}

void bank(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Scaffold", {1.8f, 1.7f, 0.4f}, {0.12f, 3.4f, 2.4f});
    k.grow("StepLow", {0, 0.1f, 0}, {3.6f, 0.2f, 3.6f}, c.trim);
    k.grow("StepHigh", {0, 0.3f, 0.1f}, {3.3f, 0.2f, 3.2f}, c.trim);
    k.add("Hall", {0, 1.5f, 0.45f}, {3, 2.2f, 2.4f}, c.wall);
    k.add("Door", {0, 1.05f, -0.78f}, {0.7f, 1.3f, 0.06f}, kWood);
    // A portico of four columns under a triangular pediment.
    const float columns[] = {-1.2f, -0.4f, 0.4f, 1.2f};
    for (int i = 0; i < 4; ++i)
        k.add("Column" + std::to_string(i), {columns[i], 1.5f, -1.1f}, {0.32f, 2.2f, 0.32f}, c.trim,
              kCylinder);
    k.add("Beam", {0, 2.75f, -0.1f}, {3.3f, 0.3f, 2.9f}, c.trim);
    // Works like the house roof at a flatter angle: half of 1.75 at 20 degrees covers about 0.82,
    // so slabs centred 0.8 out overlap slightly at the ridge.
    k.add("PedimentLeft", {-0.8f, 3.15f, -0.1f}, {1.75f, 0.2f, 2.8f}, c.roof, kBox, {0, 0, 20});
    k.add("PedimentRight", {0.8f, 3.15f, -0.1f}, {1.75f, 0.2f, 2.8f}, c.roof, kBox, {0, 0, -20});
    // The cylinder's height, 0.06, becomes the thickness of the disc once it is turned by 90
    // degrees to face the front.
    k.add("Emblem", {0, 3.15f, -1.45f}, {0.45f, 0.06f, 0.45f}, {1, 0.82f, 0.25f, 1}, kCylinder,
          {90, 0, 0});
}

void hotel(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Scaffold", {1.8f, 2.6f, 0.2f}, {0.12f, 5.2f, 2.6f});
    k.grow("Base", {0, 0.1f, 0.2f}, {3.3f, 0.2f, 2.9f}, kStone);
    k.add("Block", {0, 2.4f, 0.3f}, {3, 4.4f, 2.5f}, c.wall);
    // Rows of rooms, a canopy over the way in and the name on the roof.
    for (int i = 0; i < 3; ++i)
        k.add("Rooms" + std::to_string(i), {0, 2 + 1 * static_cast<float>(i), -0.97f},
              {2.6f, 0.5f, 0.06f}, c.glass);
    k.add("Entrance", {0, 0.75f, -0.97f}, {1, 1.1f, 0.06f}, c.glass);
    k.add("Canopy", {0, 1.45f, -1.35f}, {1.6f, 0.1f, 0.8f}, c.roof);
    // Ends at 1.45, the middle of the canopy's thickness, so the top of the pole does not show.
    k.add("PoleLeft", {-0.7f, 0.75f, -1.65f}, {0.06f, 1.4f, 0.06f}, c.trim, kCylinder);
    k.add("PoleRight", {0.7f, 0.75f, -1.65f}, {0.06f, 1.4f, 0.06f}, c.trim, kCylinder);
    k.add("Roof", {0, 4.7f, 0.3f}, {3.15f, 0.2f, 2.65f}, c.roof);
    k.add("SignPosts", {0, 5.0f, 0.5f}, {1.6f, 0.4f, 0.08f}, kDark);
    k.add("Sign", {0, 5.4f, 0.5f}, {2.4f, 0.55f, 0.12f}, c.trim);
}

void billboard(Kit& k) {
    const auto& c = k.c;
    k.scaffold("Ladder", {-1.2f, 1.2f, 0.3f}, {0.1f, 2.4f, 0.1f});
    k.grow("FootLeft", {-0.9f, 0.1f, 0.1f}, {0.5f, 0.2f, 0.5f}, kStone);
    k.grow("FootRight", {0.9f, 0.1f, 0.1f}, {0.5f, 0.2f, 0.5f}, kStone);
    // Sunk into the foot by 0.1 and running 0.05 up into the frame's height, so the joints stay
    // closed.
    k.add("LegLeft", {-0.9f, 1.15f, 0.1f}, {0.16f, 2.1f, 0.16f}, kDark);
    k.add("LegRight", {0.9f, 1.15f, 0.1f}, {0.16f, 2.1f, 0.16f}, kDark);
    k.add("Walkway", {0, 2.1f, -0.15f}, {2.6f, 0.06f, 0.4f}, kDark);
    k.add("Frame", {0, 2.9f, 0.1f}, {2.8f, 1.5f, 0.14f}, c.trim);
    k.add("Poster", {0, 2.9f, 0.02f}, {2.6f, 1.3f, 0.04f}, c.wall);
    // The poster's picture: a sun over a stripe.
    k.add("Sun", {-0.6f, 3.1f, -0.01f}, {0.6f, 0.04f, 0.6f}, c.roof, kCylinder, {90, 0, 0});
    // Lies at the same depth as the sun, in front of the poster's face at z 0; the two do not
    // overlap in height, as the sun ends at 2.8 and the stripe at 2.725.
    k.add("Stripe", {0.35f, 2.6f, -0.01f}, {1.5f, 0.25f, 0.04f}, c.glass);
    k.add("LampLeft", {-0.8f, 3.75f, -0.3f}, {0.2f, 0.12f, 0.3f}, kDark);
    k.add("LampRight", {0.8f, 3.75f, -0.3f}, {0.2f, 0.12f, 0.3f}, kDark);
}

}  // namespace

// Adds the parts to whatever the container already holds; nothing is cleared first, so calling it
// twice gives two sets.
void buildLookParts(eng::World& world, eng::Node& container, BuildingLook look, float plotSize,
                    const BuildingLookColors& colors) {
    using L = BuildingLook;
    // Must name exactly the looks drawn for a plot of 3; one missing here would come out at three
    // quarters of its size.
    const bool small = look == L::Bench || look == L::Statue || look == L::Billboard;
    // A plot of 6 gives a house the scale 1.5, so its walls of 3 by 2 by 2.6 become 4.5 by 3 by
    // 3.9, while a bench gets 2.
    Kit k(world, container, plotSize / (small ? 3.0f : 4.0f), colors);
    // No default case, so compilers that check enum switches can point out a look without a
    // function. A value outside the enum's names adds no parts.
    switch (look) {
        case L::House:
            return house(k);
        case L::Tower:
            return tower(k);
        case L::Fountain:
            return fountain(k);
        case L::Newsstand:
            return newsstand(k);
        case L::Bench:
            return bench(k);
        case L::Shop:
            return shop(k);
        case L::Garage:
            return garage(k);
        case L::Office:
            return office(k);
        case L::Statue:
            return statue(k);
        case L::Cafe:
            return cafe(k);
        case L::Warehouse:
            return warehouse(k);
        case L::Lighthouse:
            return lighthouse(k);
        case L::Market:
            return market(k);
        case L::Bank:
            return bank(k);
        case L::Hotel:
            return hotel(k);
        case L::Billboard:
            return billboard(k);
    }
}
