/*
 * Reads, checks and builds the scenery of one town block: backdrop, fence, ground patches, paths
 * and props. The steps go in order: `readDressing` fills the record, `addBuildingKeepOuts`
 * collects the ground that buildings need, `checkProps` drops props that don't fit and mover lists
 * that name a wrong part, and `buildDressing` makes the nodes. `buildDressing` relies on that
 * check and does not repeat it. The `infoOf` table ties the last two together, giving each kind's
 * ground size, mesh count and moving part. One `Kit` shares materials through a whole build.
 */
#include "meta/block_dressing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "ambient/ambient_movers.hpp"
#include "ambient/ship_controller.hpp"
#include "engine/core/json_read.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "game/content/bounded_read.hpp"
#include "meta/meta_buildable_item_controller.hpp"

using content::between;
using eng::Color;
using eng::Vec2;
using eng::Vec3;

// The unnamed parameter is there to select the overload by type; its value is not used. The table
// is static, so it outlives the call.
content::EnumNames<FenceStyle> enumNames(FenceStyle) {
    using F = FenceStyle;
    static constexpr content::EnumName<F> names[] = {
        {"Picket", F::Picket}, {"Hedge", F::Hedge}, {"Wall", F::Wall}, {"Railing", F::Railing}};
    return names;
}

content::EnumNames<BackdropStyle> enumNames(BackdropStyle) {
    using B = BackdropStyle;
    static constexpr content::EnumName<B> names[] = {{"Hills", B::Hills},
                                                     {"Houses", B::Houses},
                                                     {"Harbour", B::Harbour},
                                                     {"Skyline", B::Skyline}};
    return names;
}

// A new prop kind needs an entry here, a row in `infoOf` and a case in `buildPropParts`. These
// names are also used in node names and problem reports.
content::EnumNames<PropKind> enumNames(PropKind) {
    using P = PropKind;
    static constexpr content::EnumName<P> names[] = {
        {"Tree", P::Tree},         {"Bush", P::Bush},           {"Bench", P::Bench},
        {"Lamp", P::Lamp},         {"FlowerBed", P::FlowerBed}, {"Bin", P::Bin},
        {"Hydrant", P::Hydrant},   {"Planter", P::Planter},     {"Parasol", P::Parasol},
        {"Crate", P::Crate},       {"Barrel", P::Barrel},       {"Bollard", P::Bollard},
        {"Windmill", P::Windmill}, {"Carousel", P::Carousel},   {"Boat", P::Boat},
        {"Crane", P::Crane},       {"Flag", P::Flag},           {"Sign", P::Sign}};
    return names;
}

namespace {

// Generous for authors; every prop is built into the block at start.
constexpr size_t kMostProps = 200;
constexpr size_t kMostPatches = 50;
// Limits `paths` and `openGround` separately, so a block may have 50 of each.
constexpr size_t kMostPaths = 50;
constexpr size_t kMostMovers = 4;

// What the builder knows of a kind: its size on the ground (a prop keeps this far off
// plots, pads and paths), its meshes and the part that may move, if any.
struct KindInfo {
    // Half the side of a square, since `within` and `overlaps` test x and z separately. It is
    // multiplied by the prop's scale before use.
    float radius;
    // Must equal the number of `piece` calls the kind makes in `buildPropParts`, because the
    // budget adds this figure without counting the built prop again. Blockers have no mesh and do
    // not count.
    size_t meshes;
    // Must match the name of a node built by `buildPropParts`: `checkProps` compares against this
    // text and `buildProp` then looks the node up by it.
    const char* movingPart;  // null: nothing of it moves
};

KindInfo infoOf(PropKind kind) {
    switch (kind) {
        case PropKind::Tree:
            return {0.8f, 2, nullptr};
        case PropKind::Bush:
            return {0.6f, 1, nullptr};
        case PropKind::Bench:
            return {0.8f, 4, nullptr};
        case PropKind::Lamp:
            return {0.25f, 3, nullptr};
        case PropKind::FlowerBed:
            return {1, 4, nullptr};
        case PropKind::Bin:
            return {0.3f, 2, nullptr};
        case PropKind::Hydrant:
            return {0.2f, 2, nullptr};
        case PropKind::Planter:
            return {0.5f, 2, nullptr};
        case PropKind::Parasol:
            return {1, 3, nullptr};
        case PropKind::Crate:
            return {0.45f, 1, nullptr};
        case PropKind::Barrel:
            return {0.3f, 1, nullptr};
        case PropKind::Bollard:
            return {0.15f, 1, nullptr};
        case PropKind::Windmill:
            return {1.2f, 4, "Blades"};
        case PropKind::Carousel:
            return {1.6f, 6, "Top"};
        case PropKind::Boat:
            return {1.5f, 4, "Hull"};
        case PropKind::Crane:
            // The radius covers what stands on the ground. The jib reaches 3.9 from the mast, but
            // at a height of 5.6, so it may hang over plots and paths.
            return {0.8f, 4, "Jib"};
        case PropKind::Flag:
            return {0.1f, 2, "Cloth"};
        case PropKind::Sign:
            return {1.2f, 2, "Panel"};
    }
    // Reached by a value outside the enum; each named kind returns above.
    return {1, 1, nullptr};
}
}  // namespace

// A missing mover leaves `m.mover` null, which `buildProp` skips. A part name is checked against
// the prop's kind later, in `checkProps`, since the kind is not known here.
void readFields(content::FieldReader& r, PropMover& m) {
    r.read("part", m.part);
    if (m.part.empty()) r.report("part", "the name of the part that moves is needed");
    // Read when the part is built, by the movers' own reader.
    if (const content::Json* mover = r.take("mover"))
        m.mover = *mover;
    else
        r.report("mover",
                 "the mover to put on the part is needed, such as "
                 "{\"component\": \"RotationController\", \"rotationSpeed\": 30}");
}

void readFields(content::FieldReader& r, PropSettings& s) {
    // The message is for an absent key. One that is present but fails to read does not get this
    // report as well.
    if (!r.read("kind", s.kind) && !r.has("kind")) r.report("kind", "a prop kind is needed");
    // Positions are on the ground plane: x stays x, and the vector's y becomes the world's z when
    // the prop is built.
    r.read("position", s.position);
    r.read("rotation", s.rotation, between(-360, 360));
    r.read("scale", s.scale, between(0.25, 4));
    // Remembers whether a colour was really read, so `colorOr` can tell an author's choice from
    // the field's default and keep each kind's own colour.
    s.hasColor = r.read("color", s.color);
    content::readAtMost(r, "movers", s.movers, kMostMovers);
}

void readFields(content::FieldReader& r, GroundPatch& p) {
    r.read("center", p.center);
    r.read("size", p.size);
    if (p.size.x < 0.5f || p.size.y < 0.5f) r.report("size", "both sides must be at least 0.5");
    r.read("color", p.color);
    r.read("round", p.round);
    r.read("blocked", p.blocked);
}

// Read for both `paths` and `openGround`. Both keep props away, but `buildDressing` draws a mesh
// for the paths alone.
void readFields(content::FieldReader& r, GroundRect& p) {
    r.read("center", p.center);
    r.read("size", p.size);
    if (p.size.x < 0.5f || p.size.y < 0.5f) r.report("size", "both sides must be at least 0.5");
}

namespace {

// The block is centred on the origin, and a prop that just touches the edge still fits. On a block
// 30 wide, a radius of 0.8 allows x from -14.2 to 14.2.
bool within(const Vec2& p, float radius, const Vec2& blockSize) {
    return std::abs(p.x) + radius <= blockSize.x / 2 && std::abs(p.y) + radius <= blockSize.y / 2;
}

// Treats the prop as a square of side 2 * radius. The comparisons are strict, so touching is no
// overlap: with `min.x` at 2, a prop at x 1.5 with radius 0.5 may stay.
bool overlaps(const Vec2& p, float radius, const KeepOut& k) {
    return p.x + radius > k.min.x && p.x - radius < k.max.x && p.y + radius > k.min.y &&
           p.y - radius < k.max.y;
}

// Turns a centre and full size into corners; `what` ends up in the report as "stands on ...".
KeepOut rectOf(const GroundRect& r, std::string what) {
    return {r.center - r.size * 0.5f, r.center + r.size * 0.5f, std::move(what)};
}

// Shares one material per colour across the block, as the scenery does.
class Kit {
  public:
    std::shared_ptr<eng::Material> material(const Color& c) {
        // Indexing the map inserts an empty pointer for a new colour, and the reference lets the
        // next line fill that slot in place. Colours share a material when all four floats are
        // equal.
        std::shared_ptr<eng::Material>& m = materials_[{c.r, c.g, c.b, c.a}];
        if (!m) m = eng::makeToonMaterial("town", c);
        return m;
    }

  private:
    std::map<std::array<float, 4>, std::shared_ptr<eng::Material>> materials_;
};

// A mesh of the given outer size centred at `center`; the cylinder primitive is two tall.
eng::Node& piece(eng::World& world, Kit& kit, eng::Node& parent, const std::string& name,
                 eng::MeshKind kind, const Vec3& center, const Vec3& size, const Color& color) {
    // The scale stays on this node, so a child would be stretched by it. Parts that move together
    // therefore hang from an unscaled `group`. A trunk 1.2 tall gets a y scale of 0.6, as its
    // cylinder is two tall.
    eng::Node& n = world.createTemplateNode(name, &parent);
    n.setLocalPosition(center);
    n.setLocalScale(kind == eng::MeshKind::Cylinder ? Vec3(size.x, size.y / 2, size.z) : size);
    n.add<eng::MeshRenderer>(eng::Mesh::primitive(kind), kit.material(color));
    return n;
}

eng::Node& group(eng::World& world, eng::Node& parent, const std::string& name,
                 const Vec3& at = Vec3(0)) {
    // The node's origin is the point its children turn about, so `at` has to be the hub or hinge
    // of a moving part.
    eng::Node& n = world.createTemplateNode(name, &parent);
    n.setLocalPosition(at);
    return n;
}

// Keeps the runner out of a solid prop; seen by nothing but the town's barrier probes.
void blocker(eng::World& world, eng::Node& parent, const Vec3& center, const Vec3& size) {
    // The node stays at the parent's origin and the collider carries the offset. Both `center` and
    // `size` are in the parent's space, so they grow with a scaled prop.
    eng::Node& n = world.createTemplateNode("Blocker", &parent);
    n.setLayer(world.layer("MetaBarrier"));
    n.add<eng::BoxCollider>(size, center);
}

constexpr auto kBox = eng::MeshKind::Box;
constexpr auto kSphere = eng::MeshKind::Sphere;
constexpr auto kCylinder = eng::MeshKind::Cylinder;

const Color kWood{0.55f, 0.36f, 0.22f, 1};
const Color kDarkMetal{0.25f, 0.27f, 0.3f, 1};
const Color kStone{0.72f, 0.7f, 0.66f, 1};
const Color kLeaf{0.27f, 0.62f, 0.3f, 1};
const Color kWhite{0.96f, 0.96f, 0.94f, 1};

Color colorOr(const PropSettings& s, const Color& fallback) {
    return s.hasColor ? s.color : fallback;
}

// Builds around the origin with the ground at y 0; `buildProp` has already placed, turned and
// scaled the node. Of the kinds here, Tree, Windmill, Carousel and Crane get a blocker. Mesh
// counts and moving part names must stay in step with `infoOf`.
void buildPropParts(eng::World& world, Kit& kit, eng::Node& n, const PropSettings& s) {
    auto add = [&](eng::Node& parent, const char* name, eng::MeshKind kind, Vec3 at, Vec3 size,
                   const Color& color) { piece(world, kit, parent, name, kind, at, size, color); };
    switch (s.kind) {
        case PropKind::Tree:
            add(n, "Trunk", kCylinder, {0, 0.6f, 0}, {0.3f, 1.2f, 0.3f}, kWood);
            add(n, "Crown", kSphere, {0, 1.9f, 0}, {1.6f, 1.6f, 1.6f}, colorOr(s, kLeaf));
            // Covers the trunk's line and not the wide crown, so the runner is stopped by the stem
            // and can pass beneath the crown's edge.
            blocker(world, n, {0, 1, 0}, {0.4f, 2, 0.4f});
            break;
        case PropKind::Bush:
            add(n, "Bush", kSphere, {0, 0.35f, 0}, {1.2f, 0.8f, 1.2f},
                colorOr(s, {0.3f, 0.55f, 0.28f, 1}));
            break;
        case PropKind::Bench: {
            const Color seat = colorOr(s, kWood);
            add(n, "Seat", kBox, {0, 0.45f, 0}, {1.6f, 0.12f, 0.5f}, seat);
            add(n, "Back", kBox, {0, 0.78f, 0.22f}, {1.6f, 0.4f, 0.08f}, seat);
            add(n, "LegLeft", kBox, {-0.65f, 0.22f, 0}, {0.1f, 0.45f, 0.45f}, kDarkMetal);
            add(n, "LegRight", kBox, {0.65f, 0.22f, 0}, {0.1f, 0.45f, 0.45f}, kDarkMetal);
            break;
        }
        case PropKind::Lamp:
            add(n, "Foot", kCylinder, {0, 0.08f, 0}, {0.3f, 0.16f, 0.3f}, kDarkMetal);
            add(n, "Post", kCylinder, {0, 1.2f, 0}, {0.12f, 2.4f, 0.12f}, kDarkMetal);
            add(n, "Light", kSphere, {0, 2.5f, 0}, {0.42f, 0.42f, 0.42f},
                colorOr(s, {1, 0.93f, 0.6f, 1}));
            break;
        case PropKind::FlowerBed: {
            add(n, "Soil", kBox, {0, 0.12f, 0}, {2, 0.25f, 1}, {0.45f, 0.32f, 0.22f, 1});
            // The author's colour goes to the two outer clumps; the middle one stays yellow. The
            // clumps stand at x -0.6, 0 and 0.6.
            const Color bloom = colorOr(s, {0.95f, 0.35f, 0.45f, 1});
            const Color blooms[] = {bloom, {1, 0.85f, 0.3f, 1}, bloom};
            for (int i = 0; i < 3; ++i)
                add(n,
                    i == 0   ? "Flowers0"
                    : i == 1 ? "Flowers1"
                             : "Flowers2",
                    kSphere, {(static_cast<float>(i) - 1) * 0.6f, 0.38f, 0}, {0.55f, 0.35f, 0.55f},
                    blooms[i]);
            break;
        }
        case PropKind::Bin:
            add(n, "Body", kCylinder, {0, 0.4f, 0}, {0.5f, 0.8f, 0.5f},
                colorOr(s, {0.25f, 0.5f, 0.3f, 1}));
            add(n, "Lid", kCylinder, {0, 0.84f, 0}, {0.56f, 0.08f, 0.56f}, kDarkMetal);
            break;
        case PropKind::Hydrant:
            add(n, "Body", kCylinder, {0, 0.3f, 0}, {0.28f, 0.6f, 0.28f},
                colorOr(s, {0.85f, 0.2f, 0.18f, 1}));
            add(n, "Cap", kSphere, {0, 0.62f, 0}, {0.3f, 0.22f, 0.3f},
                colorOr(s, {0.85f, 0.2f, 0.18f, 1}));
            break;
        case PropKind::Planter:
            add(n, "Box", kBox, {0, 0.25f, 0}, {1, 0.5f, 1}, kStone);
            add(n, "Shrub", kSphere, {0, 0.8f, 0}, {0.9f, 0.8f, 0.9f}, colorOr(s, kLeaf));
            break;
        case PropKind::Parasol:
            add(n, "Table", kCylinder, {0, 0.7f, 0}, {0.8f, 0.06f, 0.8f}, kWhite);
            add(n, "Pole", kCylinder, {0, 1.05f, 0}, {0.08f, 2.1f, 0.08f}, kWhite);
            add(n, "Canopy", kSphere, {0, 2.1f, 0}, {2, 0.4f, 2},
                colorOr(s, {0.95f, 0.4f, 0.3f, 1}));
            break;
        case PropKind::Crate:
            add(n, "Crate", kBox, {0, 0.4f, 0}, Vec3(0.8f), colorOr(s, {0.7f, 0.52f, 0.3f, 1}));
            break;
        case PropKind::Barrel:
            add(n, "Barrel", kCylinder, {0, 0.4f, 0}, {0.6f, 0.8f, 0.6f},
                colorOr(s, {0.5f, 0.3f, 0.2f, 1}));
            break;
        case PropKind::Bollard:
            add(n, "Bollard", kCylinder, {0, 0.3f, 0}, {0.25f, 0.6f, 0.25f},
                colorOr(s, kDarkMetal));
            break;
        case PropKind::Windmill: {
            add(n, "Tower", kCylinder, {0, 2, 0}, {1.3f, 4, 1.3f}, colorOr(s, kWhite));
            add(n, "Cap", kBox, {0, 4.3f, 0}, {1.1f, 0.8f, 1.3f}, {0.75f, 0.3f, 0.25f, 1});
            // The group sits at the hub, so a spin about its own origin turns both blades about
            // their crossing. The cap's front face is at z -0.65 and the blades' back at -0.76,
            // which leaves them room to turn.
            eng::Node& blades = group(world, n, "Blades", {0, 4.3f, -0.8f});
            add(blades, "BladeUp", kBox, {0, 0, 0}, {0.35f, 4.2f, 0.08f}, kWood);
            add(blades, "BladeAcross", kBox, {0, 0, 0}, {4.2f, 0.35f, 0.08f}, kWood);
            blocker(world, n, {0, 1.5f, 0}, {1.4f, 3, 1.4f});
            break;
        }
        case PropKind::Carousel: {
            add(n, "Base", kCylinder, {0, 0.15f, 0}, {3, 0.3f, 3}, kWhite);
            // Lies on the carousel's vertical axis, so turning it carries the pole, roof and seats
            // round while the base stays still.
            eng::Node& top = group(world, n, "Top");
            add(top, "Pole", kCylinder, {0, 1.3f, 0}, {0.2f, 2.4f, 0.2f}, {1, 0.85f, 0.3f, 1});
            add(top, "Roof", kSphere, {0, 2.6f, 0}, {3.3f, 0.9f, 3.3f},
                colorOr(s, {0.9f, 0.3f, 0.4f, 1}));
            const Color seats[] = {{0.3f, 0.6f, 0.95f, 1}, {1, 0.85f, 0.3f, 1}, kWhite};
            for (int i = 0; i < 3; ++i) {
                // 2.094 radians is about a third of a turn. Seat 1 lands at x = 1.05 * cos 2.094 =
                // -0.52 and z = 1.05 * sin 2.094 = 0.91.
                const float a = static_cast<float>(i) * 2.094f;
                add(top,
                    i == 0   ? "Seat0"
                    : i == 1 ? "Seat1"
                             : "Seat2",
                    kBox, {1.05f * std::cos(a), 0.85f, 1.05f * std::sin(a)}, {0.35f, 0.5f, 0.7f},
                    seats[i]);
            }
            blocker(world, n, {0, 1, 0}, {2.8f, 2, 2.8f});
            break;
        }
        case PropKind::Boat: {
            // Every piece of the boat hangs from this group, so a mover on "Hull" moves the cabin,
            // mast and sail with it.
            eng::Node& hull = group(world, n, "Hull");
            add(hull, "Hull", kBox, {0, 0.1f, 0}, {1.3f, 0.5f, 3}, colorOr(s, kWhite));
            add(hull, "Cabin", kBox, {0, 0.6f, -0.4f}, {0.9f, 0.5f, 0.9f}, {0.3f, 0.5f, 0.8f, 1});
            add(hull, "Mast", kCylinder, {0, 1.4f, 0.4f}, {0.08f, 2.2f, 0.08f}, kWood);
            add(hull, "Sail", kBox, {0, 1.5f, 0.85f}, {0.05f, 1.4f, 0.9f}, kWhite);
            break;
        }
        case PropKind::Crane: {
            const Color yellow = colorOr(s, {0.95f, 0.7f, 0.15f, 1});
            add(n, "Foot", kBox, {0, 0.3f, 0}, {1.2f, 0.6f, 1.2f}, kDarkMetal);
            add(n, "Mast", kBox, {0, 3, 0}, {0.45f, 5, 0.45f}, yellow);
            // The origin is over the mast, whose top is at 5.5. The arm spans x from -1.1 to 3.9
            // and overlaps the counterweight, so the two swing round the mast as one.
            eng::Node& jib = group(world, n, "Jib", {0, 5.6f, 0});
            add(jib, "Arm", kBox, {1.4f, 0, 0}, {5, 0.3f, 0.3f}, yellow);
            add(jib, "Counterweight", kBox, {-1.3f, -0.1f, 0}, {0.8f, 0.6f, 0.6f}, kDarkMetal);
            blocker(world, n, {0, 1, 0}, {1.2f, 2, 1.2f});
            break;
        }
        case PropKind::Flag: {
            add(n, "Pole", kCylinder, {0, 2, 0}, {0.1f, 4, 0.1f}, kWhite);
            // The origin is on the pole and the cloth is shifted by half its width, so it spans x
            // from 0 to 1.2 and turns about the edge at the pole.
            eng::Node& cloth = group(world, n, "Cloth", {0, 3.6f, 0});
            add(cloth, "Cloth", kBox, {0.6f, 0, 0}, {1.2f, 0.7f, 0.04f},
                colorOr(s, {0.9f, 0.25f, 0.25f, 1}));
            break;
        }
        case PropKind::Sign: {
            add(n, "Pole", kCylinder, {0, 1.5f, 0}, {0.2f, 3, 0.2f}, kDarkMetal);
            eng::Node& panel = group(world, n, "Panel", {0, 3.5f, 0});
            add(panel, "Panel", kBox, {0, 0, 0}, {2.6f, 1.3f, 0.15f},
                colorOr(s, {0.2f, 0.7f, 0.9f, 1}));
            break;
        }
    }
}

void buildProp(eng::World& world, Kit& kit, eng::Node& root, const PropSettings& s, size_t i,
               content::Problems& problems, const std::string& file, const std::string& site) {
    eng::Node& n = world.createTemplateNode(
        "Prop" + std::to_string(i) + "_" + std::string(content::enumName(s.kind)), &root);
    n.setLocalPosition({s.position.x, 0, s.position.y});
    n.setLocalEulerAngles({0, s.rotation, 0});
    n.setLocalScale(Vec3(s.scale));
    // The parts have to exist before the loop below, which finds them by name under this node. A
    // mover whose part is not found, or whose record is null, is passed over.
    buildPropParts(world, kit, n, s);
    // The movers' part names were checked against the kind.
    for (size_t m = 0; m < s.movers.size(); ++m)
        if (eng::Node* part = n.find(s.movers[m].part); part && !s.movers[m].mover.is_null())
            addAmbientMover(
                *part, s.movers[m].mover, problems, file,
                content::joinPath(content::joinPath(site, content::indexed("movers", m)), "mover"));
}

void buildBackdrop(eng::World& world, Kit& kit, eng::Node& root, const BlockDressing& d,
                   const Vec2& size, const BlockColors& c) {
    eng::Node& backdrop = world.createTemplateNode("Backdrop", &root);
    // The block is centred on the origin and its back edge is at +z. The grass runs from 15 in
    // front of the block to 35 behind it, and its top at -0.03 stays below the ground patches and
    // paths.
    const float hx = size.x / 2, hz = size.y / 2;
    // The border reaches past the view's sides and far behind the block.
    piece(world, kit, backdrop, "Grass", kBox, {0, -0.08f, 10}, {size.x + 40, 0.1f, size.y + 50},
          c.grass);
    switch (d.backdrop) {
        case BackdropStyle::Hills: {
            const Color hill{0.35f, 0.6f, 0.35f, 1}, far{0.45f, 0.68f, 0.5f, 1};
            for (int i = 0; i < 5; ++i) {
                // The spacing of 0.42 of the block's width is less than a hill's 0.55, so
                // neighbours overlap in an unbroken ridge. For a block 30 wide the centres are
                // 12.6 apart and each hill is 16.5 across.
                const float x = (static_cast<float>(i) - 2) * size.x * 0.42f;
                // Centred at y 0, so the upper half shows: 3.5 high for even hills, 5 for the odd
                // ones, which stand 3 further back.
                piece(world, kit, backdrop, "Hill" + std::to_string(i), kSphere,
                      {x, 0, hz + 14 + 3 * static_cast<float>(i % 2)},
                      {size.x * 0.55f, 7 + 3 * static_cast<float>(i % 2), 10}, i % 2 ? far : hill);
            }
            for (int i = 0; i < 6; ++i) {
                const float side = i % 2 ? 1.0f : -1.0f;
                // `i % 2` picks the side and the integer `i / 2` the row, which gives three rows
                // on each side at 2, 9 and 16 in from the back edge.
                const float z = hz - 2 - static_cast<float>(i / 2) * 7;
                piece(world, kit, backdrop, "Grove" + std::to_string(i), kSphere,
                      {side * (hx + 4), 1.2f, z}, {3, 2.6f, 3}, {0.25f, 0.55f, 0.3f, 1});
            }
            break;
        }
        case BackdropStyle::Houses: {
            const Color walls[] = {
                {0.95f, 0.85f, 0.7f, 1}, {0.85f, 0.9f, 0.95f, 1}, {0.95f, 0.78f, 0.75f, 1}};
            const Color roof{0.7f, 0.32f, 0.26f, 1};
            for (int i = 0; i < 6; ++i) {
                // The six houses stand at x -15, -9, -3, 3, 9 and 15 whatever the block's width.
                // Heights run 3, 4, 5 and repeat, in step with the wall colours.
                const float x = (static_cast<float>(i) - 2.5f) * 6;
                const float h = 3 + static_cast<float>(i % 3);
                const std::string n = std::to_string(i);
                piece(world, kit, backdrop, "House" + n, kBox, {x, h / 2, hz + 7}, {4.5f, h, 4},
                      walls[i % 3]);
                piece(world, kit, backdrop, "HouseRoof" + n, kBox, {x, h + 0.3f, hz + 7},
                      {5, 0.6f, 4.5f}, roof);
            }
            for (int i = 0; i < 4; ++i) {
                const float side = i % 2 ? 1.0f : -1.0f;
                // Two hedges a side. Each is 8 long and their centres are 12 apart, which leaves a
                // gap of 4.
                piece(world, kit, backdrop, "Hedge" + std::to_string(i), kBox,
                      {side * (hx + 3), 0.7f, hz - 4 - static_cast<float>(i / 2) * 12},
                      {2, 1.4f, 8}, {0.28f, 0.55f, 0.3f, 1});
            }
            break;
        }
        case BackdropStyle::Harbour: {
            const Color sea{0.22f, 0.52f, 0.82f, 1};
            piece(world, kit, backdrop, "Sea", kBox, {0, -0.3f, hz + 25}, {size.x + 60, 0.1f, 50},
                  sea);
            piece(world, kit, backdrop, "Quay", kBox, {0, -0.15f, hz + 0.6f},
                  {size.x + 40, 0.3f, 1.2f}, kStone);
            piece(world, kit, backdrop, "Pier", kBox, {-hx + 4, 0, hz + 6}, {2, 0.25f, 10}, kWood);
            for (int i = 0; i < 3; ++i) {
                const float x = -hx + 10 + static_cast<float>(i) * 7;
                const std::string n = std::to_string(i);
                // The group is unscaled and carries the rocking, so hull and sail tilt together.
                eng::Node& ship = group(world, backdrop, "Ship" + n,
                                        {x, 0, hz + 8 + 5 * static_cast<float>(i % 2)});
                piece(world, kit, ship, "Hull", kBox, {0, 0.2f, 0}, {2, 0.8f, 4.5f},
                      i % 2 ? Color{0.85f, 0.25f, 0.2f, 1} : kWhite);
                piece(world, kit, ship, "Sail", kBox, {0, 2, 0.3f}, {0.06f, 2.6f, 2},
                      {0.98f, 0.97f, 0.9f, 1});
                // Moored: they rock at their own pace and sail nowhere.
                auto& rocking = ship.add<ShipController>();
                // Angles of 3, 4 and 5 with durations of 1.6, 1.9 and 2.2 keep the ships from
                // moving in step.
                rocking.rockAngle = 3 + static_cast<float>(i);
                rocking.rockDuration = 1.6f + 0.3f * static_cast<float>(i);
                rocking.movementSpeed = 0;
            }
            piece(world, kit, backdrop, "FarShore", kSphere, {10, 0, hz + 45}, {40, 6, 10},
                  {0.4f, 0.62f, 0.42f, 1});
            break;
        }
        case BackdropStyle::Skyline: {
            const Color tones[] = {
                {0.62f, 0.68f, 0.78f, 1}, {0.75f, 0.78f, 0.82f, 1}, {0.5f, 0.56f, 0.68f, 1}};
            for (int i = 0; i < 7; ++i) {
                const float x = (static_cast<float>(i) - 3) * 5.5f;
                // `(i * 5) % 7` runs through 0, 5, 3, 1, 6, 4, 2, so the seven towers all differ
                // and look shuffled, yet come out the same in each build: 8, 16, 12.8, 9.6, 17.6,
                // 14.4 and 11.2 tall.
                const float h = 8 + static_cast<float>((i * 5) % 7) * 1.6f;
                piece(world, kit, backdrop, "Tower" + std::to_string(i), kBox,
                      {x, h / 2, hz + 8 + static_cast<float>(i % 2) * 4}, {4.2f, h, 4.2f},
                      tones[i % 3]);
            }
            for (int i = 0; i < 4; ++i) {
                const float side = i % 2 ? 1.0f : -1.0f;
                const float h = 5 + static_cast<float>(i) * 1.5f;
                // Starts one tone further on than the towers, with heights of 5, 6.5, 8 and 9.5
                // going from side to side.
                piece(world, kit, backdrop, "SideBlock" + std::to_string(i), kBox,
                      {side * (hx + 5), h / 2, hz - 5 - static_cast<float>(i / 2) * 9}, {5, h, 6},
                      tones[(i + 1) % 3]);
            }
            break;
        }
    }
}

void buildFence(eng::World& world, Kit& kit, eng::Node& root, const BlockDressing& d,
                const Vec2& size, const Color& color) {
    eng::Node& fence = world.createTemplateNode("Fence", &root);
    fence.setLayer(world.layer("MetaBarrier"));
    const float hx = size.x / 2, hz = size.y / 2;
    struct Look {
        float height, thickness;
        Color color;
        float postSpacing;  // 0: no posts
    };
    // `Picket` leaves the switch and shares the final return, which also covers a value outside
    // the enum. The picket and railing take the block's fence colour, while the hedge and wall
    // have their own.
    const Look look = [&]() -> Look {
        switch (d.fenceStyle) {
            case FenceStyle::Hedge:
                return {0.9f, 0.7f, {0.27f, 0.55f, 0.28f, 1}, 0};
            case FenceStyle::Wall:
                return {0.7f, 0.45f, kStone, 0};
            case FenceStyle::Railing:
                return {0.15f, 0.12f, color, 2.5f};
            case FenceStyle::Picket:
                break;
        }
        return {0.25f, 0.15f, color, 1.5f};
    }();
    // Posts stand under a rail that sits at their top.
    const float railY = look.postSpacing > 0 ? 0.7f : look.height / 2;
    // `at` and `size` leave y at 0; the loop adds the rail's height and thickness there, so the
    // four sides share one table.
    struct Side {
        const char* name;
        Vec3 at, size;
        bool alongX;
    };
    for (const Side& side : {Side{"Back", {0, 0, hz}, {size.x, 0, look.thickness}, true},
                             Side{"Front", {0, 0, -hz}, {size.x, 0, look.thickness}, true},
                             Side{"Left", {-hx, 0, 0}, {look.thickness, 0, size.y}, false},
                             Side{"Right", {hx, 0, 0}, {look.thickness, 0, size.y}, false}}) {
        eng::Node& rail = piece(world, kit, fence, side.name, kBox, side.at + Vec3(0, railY, 0),
                                side.size + Vec3(0, look.height, 0), look.color);
        // The layer goes on the rail because the rail holds the collider. Dividing by
        // `look.height` undoes the rail's scale: for a picket, 4 / 0.25 = 16 in local units is 4
        // tall in the world, and the centre (1.2 - 0.7) / 0.25 = 2 puts it at y 1.2. Each style
        // thus gets a barrier from -0.8 to 3.2.
        rail.setLayer(world.layer("MetaBarrier"));
        // Taller than the fence, so a grown runner cannot step over it; the collider is in
        // the rail's scaled space.
        rail.add<eng::BoxCollider>(Vec3(1, 4 / look.height, 1),
                                   Vec3(0, (1.2f - railY) / look.height, 0));
        if (look.postSpacing <= 0) continue;
        const float length = side.alongX ? size.x : size.y;
        // Rounds down to a whole number of gaps and then spreads the posts evenly, so both ends
        // get one. A side of 31 with a spacing of 2.5 has 12 gaps, 13 posts and a real spacing of
        // 2.58.
        const int posts = static_cast<int>(length / look.postSpacing);
        for (int i = 0; i <= posts; ++i) {
            const float t =
                -length / 2 + length * static_cast<float>(i) / static_cast<float>(posts);
            const Vec3 at = side.alongX ? Vec3(t, 0.4f, side.at.z) : Vec3(side.at.x, 0.4f, t);
            piece(world, kit, fence, std::string(side.name) + "Post" + std::to_string(i), kBox, at,
                  {0.14f, 0.8f, 0.14f}, look.color);
        }
    }
}

}  // namespace

// Checks each field by itself. Whether a prop fits the block or stands on something is left to
// `checkProps`, which also knows the block's size and buildings.
void readDressing(content::FieldReader& r, BlockDressing& d) {
    r.read("fenceStyle", d.fenceStyle);
    r.read("backdrop", d.backdrop);
    r.read("pathColor", d.pathColor);
    content::readAtMost(r, "patches", d.patches, kMostPatches);
    content::readAtMost(r, "paths", d.paths, kMostPaths);
    content::readAtMost(r, "openGround", d.openGround, kMostPaths);
    content::readAtMost(r, "props", d.props, kMostProps);
}

// Adds up to two rectangles for one building to `out`. A prefab without the controller adds none,
// and a missing footprint or trigger leaves out its own rectangle.
void addBuildingKeepOuts(const eng::Node& buildingPrefab, const Vec2& at, const std::string& name,
                         std::vector<KeepOut>& out) {
    const auto* b = buildingPrefab.get<MetaBuildableItemController>();
    if (!b) return;
    // The plot is the footprint's first mesh; the pad is the trigger's volume.
    if (const eng::Node* footprint = b->footprintContainer.get()) {
        for (const eng::Node* part : footprint->children()) {
            if (!part->get<eng::MeshRenderer>()) continue;
            // The mesh's local scale serves as its size in x and z, and the rectangle is centred
            // on the building's position.
            const Vec2 half = Vec2(part->localScale().x, part->localScale().z) * 0.5f;
            out.push_back({at - half, at + half, "the plot of " + eng::shortQuote(name)});
            break;
        }
    }
    if (const eng::Node* trigger = b->triggerContainer.get()) {
        const auto* volume = trigger->get<eng::BoxCollider>();
        // Without a box collider the pad counts as 2.2 by 2.2.
        const Vec2 half = volume ? Vec2(volume->size().x, volume->size().z) * 0.5f : Vec2(1.1f);
        const Vec2 pad = at + Vec2(trigger->localPosition().x, trigger->localPosition().z);
        out.push_back({pad - half, pad + half, "the pad of " + eng::shortQuote(name)});
    }
}

// `keepOuts` is taken by value because the block's own paths and open ground are added to it.
// Props are not tested against each other or against patches, so those may overlap.
void checkProps(BlockDressing& d, const Vec2& blockSize, std::vector<KeepOut> keepOuts,
                content::Problems& problems, const std::string& file,
                const std::string& blockPath) {
    for (size_t i = 0; i < d.paths.size(); ++i)
        keepOuts.push_back(rectOf(d.paths[i], content::indexed("paths", i)));
    for (size_t i = 0; i < d.openGround.size(); ++i)
        keepOuts.push_back(rectOf(d.openGround[i], content::indexed("openGround", i)));
    std::vector<PropSettings> kept;
    for (size_t i = 0; i < d.props.size(); ++i) {
        const PropSettings& p = d.props[i];
        const std::string site = content::joinPath(blockPath, content::indexed("props", i));
        const KindInfo info = infoOf(p.kind);
        // A crate of radius 0.45 at scale 2 needs 0.9 clear on each side.
        const float radius = info.radius * p.scale;
        if (!within(p.position, radius, blockSize)) {
            problems.add(file, site, "position", "outside the block; left out");
            continue;
        }
        // The first match is the one reported: the caller's rectangles come first, then paths,
        // then open ground.
        auto on = std::find_if(keepOuts.begin(), keepOuts.end(),
                               [&](const KeepOut& k) { return overlaps(p.position, radius, k); });
        if (on != keepOuts.end()) {
            problems.add(file, site, "position", "stands on " + on->what + "; left out");
            continue;
        }
        bool moversOk = true;
        for (size_t m = 0; m < p.movers.size(); ++m) {
            // A null `movingPart` fails the first test, so a kind with no moving part rejects
            // whatever mover it is given.
            if (info.movingPart && p.movers[m].part == info.movingPart) continue;
            problems.add(
                file, content::joinPath(site, content::indexed("movers", m)), "part",
                "no part of a " + std::string(content::enumName(p.kind)) +
                    " can move by that name" +
                    (info.movingPart ? std::string("; it has ") + eng::shortQuote(info.movingPart)
                                     : std::string("; nothing of it moves")));
            moversOk = false;
        }
        PropSettings copy = p;
        // One wrong part name costs the prop all its movers, but the prop itself stays. Each wrong
        // name has been reported by then.
        if (!moversOk) copy.movers.clear();
        kept.push_back(copy);
    }
    d.props = std::move(kept);
}

void buildDressing(eng::World& world, eng::Node& root, const BlockDressing& d,
                   const Vec2& blockSize, const BlockColors& colors, content::Problems& problems,
                   const std::string& file, const std::string& blockPath) {
    Kit kit;
    buildBackdrop(world, kit, root, d, blockSize, colors);
    buildFence(world, kit, root, d, blockSize, colors.fence);
    eng::Node& ground = world.createTemplateNode("GroundDetail", &root);
    // Heights cycle through 0.005, 0.007, 0.009 and 0.011, so overlapping patches with
    // neighbouring indices do not lie in the same plane and flicker. Paths at 0.015 lie above them
    // all.
    for (size_t i = 0; i < d.patches.size(); ++i) {
        const GroundPatch& p = d.patches[i];
        eng::Node& patch =
            piece(world, kit, ground, "Patch" + std::to_string(i), p.round ? kCylinder : kBox,
                  {p.center.x, 0.005f + 0.002f * static_cast<float>(i % 4), p.center.y},
                  {p.size.x, 0.02f, p.size.y}, p.color);
        // The blocker inherits the patch's flat scale, so its height is divided by it: 4 / 0.02 =
        // 200 for a box. The scale is read back from the node because a round patch has half of
        // it, 0.01. A round patch is still blocked as a square.
        if (p.blocked)
            blocker(world, patch, {0, 1.5f / patch.localScale().y, 0},
                    {1, 4 / patch.localScale().y, 1});
    }
    for (size_t i = 0; i < d.paths.size(); ++i)
        piece(world, kit, ground, "Path" + std::to_string(i), kBox,
              {d.paths[i].center.x, 0.015f, d.paths[i].center.y},
              {d.paths[i].size.x, 0.02f, d.paths[i].size.y}, d.pathColor);
    // Counted after the backdrop, fence and ground are built, so props get what is left of the
    // budget. Whatever else already hangs under `root` counts too.
    size_t meshes = countMeshes(root);
    for (size_t i = 0; i < d.props.size(); ++i) {
        const size_t more = meshesOf(d.props[i].kind);
        // Reaching the budget exactly is allowed. The first prop to exceed it ends the loop, so
        // later ones are dropped even if they are smaller; their order decides which survive.
        if (meshes + more > kBlockMeshBudget) {
            problems.add(file, blockPath, "props",
                         "the block reaches its budget of " + std::to_string(kBlockMeshBudget) +
                             " meshes at props[" + std::to_string(i) + "]; the rest are left out");
            break;
        }
        buildProp(world, kit, root, d.props[i], i, problems, file,
                  content::joinPath(blockPath, content::indexed("props", i)));
        meshes += more;
    }
}

// Gives the count from the table without building anything, so a prop's cost is known beforehand.
size_t meshesOf(PropKind kind) {
    return infoOf(kind).meshes;
}

// Counts mesh renderers and not nodes, so groups and blockers cost nothing.
size_t countMeshes(const eng::Node& root) {
    std::vector<eng::MeshRenderer*> all;
    root.getAllInChildren(all, true);
    return all.size();
}
