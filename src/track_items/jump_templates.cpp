/*
 * Turns the jump records into two node trees made of scaled boxes, colliders and rigid bodies,
 * with a controller on each root that holds handles to the parts below it. Control starts in
 * buildJumpTemplates, which checks the JSON, lays a record over default settings and passes the
 * result to the matching builder. A builder adds nodes parent first, gathers renderers in a
 * MeshList as boxes are made, and hands that list to the controller at the end. Faults in the JSON
 * go into `problems` and do not stop the building.
 */
#include "track_items/jump_templates.hpp"

#include <memory>
#include <string>
#include <string_view>

#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/content/field_reader.hpp"
#include "game/content/json_file.hpp"
#include "track_items/brick_wall_controller.hpp"
#include "track_items/jump_pad_controller.hpp"

using content::atLeast;
using content::between;

namespace {

using eng::Color;
using eng::Node;
using eng::Vec3;

constexpr const char* kFile = "templates/jumps.json";
constexpr int kRenderQueue = 1998;

// ---- settings ----

struct JumpPadSettings {
    // The initialisers here and in BrickWallSettings are the values that a record is laid over.
    // They lie inside the ranges given in readFields, and an edit to either side should keep that
    // so.
    float plateSize = 1.4f;
    float plateHeight = 0.08f;
    Color plateColor{1, 0.8f, 0.1f, 1};
    Color chevronColor{0.2f, 0.16f, 0.08f, 1};
    Color landingColor{0.35f, 0.8f, 0.35f, 1};
    // Half of plateSize, so the sphere is as wide as the default plate. The two are read
    // separately: a record that resizes the plate has to set this as well to keep them matched.
    float triggerRadius = 0.7f;
    float jumpDurationMultiplier = 0.15f;
    float sidePositionOffset = 1.75f;
    eng::Ease jumpEase = eng::Ease::InOutSine;
};

struct BrickWallSettings {
    Color brickColor{0.72f, 0.3f, 0.2f, 1};
    Color capColor{0.7f, 0.7f, 0.72f, 1};
    Color padColor{1, 0.8f, 0.1f, 1};
    Color chevronColor{0.2f, 0.16f, 0.08f, 1};
    float brickGap = 0.05f;  // seam between neighbouring bricks
    int capCount = 3;
    float capHeight = 0.2f;
    float padWidth = 1.6f;  // narrow, so the runner must steer onto it or smash the wall
    float padDepth = 1.2f;
    float triggerDepth = 0.6f;
    float brickMass = 1;
    float wallPadDistance = 2;
    float pivotPaddingAboveWall = 1;
    float wallExplosionForce = 10;
};

// The strings are the JSON keys. A new setting needs three edits: a member with an initialiser, a
// read in the matching overload, and a use in the builder.
void readFields(content::FieldReader& r, JumpPadSettings& s) {
    r.read("plateSize", s.plateSize, between(0.2, 6));
    r.read("plateHeight", s.plateHeight, between(0.01, 1));
    r.read("plateColor", s.plateColor);
    r.read("chevronColor", s.chevronColor);
    r.read("landingColor", s.landingColor);
    r.read("triggerRadius", s.triggerRadius, between(0.1, 3));
    r.read("jumpDurationMultiplier", s.jumpDurationMultiplier, between(0.01, 1));
    r.read("sidePositionOffset", s.sidePositionOffset, between(0, 3.25));
    r.read("jumpEase", s.jumpEase);
}

void readFields(content::FieldReader& r, BrickWallSettings& s) {
    r.read("brickColor", s.brickColor);
    r.read("capColor", s.capColor);
    r.read("padColor", s.padColor);
    r.read("chevronColor", s.chevronColor);
    r.read("brickGap", s.brickGap, between(0, 0.5));
    r.read("capCount", s.capCount, between(0, 6));
    r.read("capHeight", s.capHeight, between(0.01, 1));
    r.read("padWidth", s.padWidth, between(0.2, 6));
    r.read("padDepth", s.padDepth, between(0.2, 3));
    r.read("triggerDepth", s.triggerDepth, between(0.05, 1));
    r.read("brickMass", s.brickMass, between(0.01, 100));
    // The flip lands as far beyond the wall as the plate stands before it, clear of the
    // bricks; a wall less than a brick from its plate would stand on it.
    r.read("wallPadDistance", s.wallPadDistance, between(1, 10));
    r.read("pivotPaddingAboveWall", s.pivotPaddingAboveWall, between(0, 10));
    r.read("wallExplosionForce", s.wallExplosionForce, atLeast(0));
}

// A template's settings: its record's values over `settings`.
template <class Settings>
Settings settingsFor(const content::Json& json, const char* key, Settings settings,
                     content::Problems& problems) {
    content::readNamedRecord(json, key, settings, problems, kFile);
    return settings;
}

// ---- building ----

std::shared_ptr<eng::Material> toon(const std::string& name, Color color) {
    auto m = eng::makeToonMaterial(name, color, 0.65f);
    m->setRenderQueue(kRenderQueue);
    return m;
}

using MeshList = std::vector<eng::Ref<eng::MeshRenderer>>;

Node& child(eng::World& world, Node& parent, const char* name, const Vec3& at = Vec3(0)) {
    Node& n = world.createTemplateNode(name, &parent);
    n.setLocalPosition(at);
    return n;
}

// The box is centred on its node, so `at` is the middle of the part, and a part standing on the
// ground needs y at half its height.
eng::MeshRenderer& boxPart(eng::World& world, Node& parent, const char* name,
                           const std::shared_ptr<eng::Material>& look, const Vec3& at,
                           const Vec3& size, MeshList& meshes) {
    Node& n = child(world, parent, name, at);
    n.setLocalScale(size);
    auto& renderer = n.add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Box), look);
    meshes.emplace_back(renderer);
    return renderer;
}

// Two arrows pointing down the track, lying on a plate `size` wide whose top is at `top`.
void chevrons(eng::World& world, Node& plate, float size, float top,
              const std::shared_ptr<eng::Material>& look, MeshList& meshes) {
    // For size 1.4 an arm is 0.448 long and its middle lies 0.157 from the centre line. Turned by
    // 45 degrees it reaches 0.158 sideways from its middle, so the two arms of an arrow meet at
    // the centre line. The arrows sit at z -0.252 and 0.252.
    const float arm = size * 0.32f;
    for (int i = 0; i < 2; ++i) {
        const float z = (static_cast<float>(i) - 0.5f) * size * 0.36f;
        for (float side : {-1.0f, 1.0f}) {
            Node& holder = child(world, plate, "Chevron", {side * arm * 0.35f, top, z});
            holder.setLocalEulerAngles({0, -side * 45, 0});
            boxPart(world, holder, "Arm", look, Vec3(0), {size * 0.08f, 0.01f, arm}, meshes);
        }
    }
}

Node& buildJumpPad(eng::World& world, const JumpPadSettings& s) {
    Node& root = world.createTemplateNode("JumpPad");
    root.setLayer(world.layer("Trigger"));
    auto& c = root.add<JumpPadController>();
    // The centre is raised by half the radius: at 0.7 the sphere runs from y -0.35 to 1.05, so it
    // covers the track surface and the space above it.
    auto& trigger = root.add<eng::SphereCollider>(s.triggerRadius, Vec3(0, s.triggerRadius / 2, 0));
    trigger.setTrigger(true);
    c.collider = trigger;
    c.jumpDurationMultiplier = s.jumpDurationMultiplier;
    c.sidePositionOffset = s.sidePositionOffset;
    c.jumpEase = s.jumpEase;
    c.startingPoint = child(world, root, "StartingPoint");
    c.landingPoint = child(world, root, "LandingPoint");
    Node& pivot = child(world, root, "Pivot");
    c.pivot = pivot;
    c.pivotEndPoint = child(world, pivot, "PivotEndPoint");
    Node& carrierParent = child(world, root, "CarrierParent");
    c.carrierParent = carrierParent;
    c.carrier = child(world, carrierParent, "Carrier");

    MeshList meshes;
    Node& pad = child(world, root, "JumpPadMesh");
    c.jumpPadMesh = pad;
    boxPart(world, pad, "Plate", toon("JumpPad plate", s.plateColor), {0, s.plateHeight / 2, 0},
            {s.plateSize, s.plateHeight, s.plateSize}, meshes);
    // An arm is 0.01 thick and centred on the height passed in, so the extra 0.005 rests its
    // underside on the plate instead of sinking half of it in.
    chevrons(world, pad, s.plateSize, s.plateHeight + 0.005f,
             toon("JumpPad chevron", s.chevronColor), meshes);
    Node& landing = child(world, root, "LandingPadMesh");
    c.landingPadMesh = landing;
    boxPart(world, landing, "Plate", toon("JumpPad landing", s.landingColor),
            {0, s.plateHeight / 2, 0}, {s.plateSize, s.plateHeight, s.plateSize}, meshes);
    // Has to follow the last boxPart call, or the later renderers would be left out of the list.
    c.meshes = meshes;
    return root;
}

// A brick or cap: its own body, resting until the wall is smashed.
void makeLoosePiece(Node& n, float mass, int debris) {
    n.setLayer(debris);
    n.add<eng::BoxCollider>(Vec3(1));
    auto& body = n.add<eng::RigidBody>();
    body.setMass(mass);
    // Kinematic keeps gravity and forces from moving the piece; the body must be switched back to
    // dynamic before it can fly.
    body.setKinematic(true);
}

// Makes one brick only, whatever height the wall is to have, and gives it to the controller as
// wallCube. Both triggers share the Trigger layer, so the tags BrickWallJumpPad and BrickWall are
// what tell a hit on the plate from a hit on the wall.
Node& buildBrickWall(eng::World& world, const BrickWallSettings& s) {
    Node& root = world.createTemplateNode("BrickWall");
    auto& c = root.add<BrickWallController>();
    c.wallPadDistance = s.wallPadDistance;
    c.pivotPaddingAboveWall = s.pivotPaddingAboveWall;
    c.wallExplosionForce = s.wallExplosionForce;
    const int debris = world.layer("Debris");
    const int triggers = world.layer("Trigger");
    MeshList meshes;

    // The plate's trigger sits on the plate, a direct child of the wall.
    Node& pad = child(world, root, "JumpPadMesh");
    pad.setTag("BrickWallJumpPad");
    pad.setLayer(triggers);
    pad.add<eng::BoxCollider>(Vec3(s.padWidth, 0.5f, s.padDepth), Vec3(0, 0.25f, 0))
        .setTrigger(true);
    boxPart(world, pad, "Plate", toon("BrickWall plate", s.padColor), {0, 0.04f, 0},
            {s.padWidth, 0.08f, s.padDepth}, meshes);
    // Sized by the depth, not the width, so a wider plate leaves the arrows alone. The height is
    // the fixed plate thickness of 0.08 plus half an arm's 0.01.
    chevrons(world, pad, s.padDepth, 0.085f, toon("BrickWall chevron", s.chevronColor), meshes);
    c.jumpPadMesh = pad;
    c.jumpStartPoint = child(world, root, "JumpStartPoint");
    c.landingPoint = child(world, root, "LandingPoint");
    c.pivot = child(world, root, "Pivot");

    Node& wall = child(world, root, "WallContainer");
    c.wallContainer = wall;
    // Rows span x −3 … 3: brick (0, 0) is the leftmost of the bottom row.
    Node& brick = child(world, wall, "Brick0", {-2.5f, 0.5f, 0});
    // With a gap of 0.05 the brick is 0.95 wide and tall and covers x -2.975 to -2.025 of its
    // one-unit cell. The depth stays 1, as there is no neighbour along z.
    const float edge = 1 - s.brickGap;
    brick.setLocalScale({edge, edge, 1});
    meshes.emplace_back(brick.add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Box),
                                                     toon("BrickWall brick", s.brickColor)));
    makeLoosePiece(brick, s.brickMass, debris);
    c.wallCube = brick;
    // The wall's trigger stands on its foot, so scaling it by the rows raises its top.
    Node& trigger = child(world, wall, "WallTrigger");
    trigger.setTag("BrickWall");
    trigger.setLayer(triggers);
    trigger
        .add<eng::BoxCollider>(Vec3(BrickWallController::kBricksPerRow, 1, s.triggerDepth),
                               Vec3(0, 0.5f, 0))
        .setTrigger(true);
    c.wallTrigger = trigger;

    Node& caps = child(world, root, "WallCapsContainer");
    c.wallCapsContainer = caps;
    auto capLook = toon("BrickWall cap", s.capColor);
    // For a row of six and three caps this gives 2, with centres at x -2, 0 and 2 and caps 1.95
    // wide. The max avoids a division by zero when there are no caps; the loop then does not run.
    const float capWidth = static_cast<float>(BrickWallController::kBricksPerRow) /
                           static_cast<float>(std::max(s.capCount, 1));
    for (int i = 0; i < s.capCount; ++i) {
        // -3 is the row's left edge written out, so it has to change together with kBricksPerRow.
        const float x = -3 + capWidth * (static_cast<float>(i) + 0.5f);
        eng::MeshRenderer& cap = boxPart(world, caps, "Cap", capLook, {x, s.capHeight / 2, 0},
                                         {capWidth - s.brickGap, s.capHeight, 1.15f}, meshes);
        makeLoosePiece(cap.node(), s.brickMass, debris);
        c.wallCaps.emplace_back(cap.node());
    }
    // The gem arc rises from the plate's side over the top of the wall.
    Node& gemPivot = child(world, caps, "GemPivot", {0, s.capHeight, 0});
    c.gemPivot = gemPivot;
    Node& gemEnd = child(world, gemPivot, "GemEndPoint");
    gemEnd.setLocalEulerAngles({0, 180, 0});
    c.gemEndPoint = gemEnd;

    Node& carrier = child(world, root, "Carrier");
    c.carrier = carrier;
    Node& heightAdjust = child(world, carrier, "CarrierHeightAdjust");
    c.carrierHeightAdjust = heightAdjust;
    c.carrierPlayerPositionAdjust = child(world, heightAdjust, "CarrierPlayerPositionAdjust");
    c.cameraTarget = child(world, root, "CameraTarget");
    c.meshes = meshes;
    return root;
}

// These keys must match the ones passed to settingsFor below. A new template needs its key in both
// places.
bool isKnownTemplate(std::string_view key) {
    return key == "jumpPadPrefab" || key == "brickWallPrefab";
}

}  // namespace

JumpTemplates buildJumpTemplates(eng::World& world, const nlohmann::json& jumps,
                                 content::Problems& problems) {
    content::checkTemplateFile(jumps, kFile, isKnownTemplate, problems);
    JumpTemplates t;
    t.jumpPadPrefab =
        buildJumpPad(world, settingsFor(jumps, "jumpPadPrefab", JumpPadSettings{}, problems));
    t.brickWallPrefab =
        buildBrickWall(world, settingsFor(jumps, "brickWallPrefab", BrickWallSettings{}, problems));
    return t;
}
