/*
 * Builds the template nodes for the target dropper, pool, bomb, bot spawner and bot out of
 * primitive meshes, colliders and particle effects. For each, settingsFor lays the values of a
 * JSON record over built-in defaults, and a build function turns the result into a node tree and
 * wires the tree's parts into the controller on its root. The controllers reach their parts
 * through these references, so a node moved or renamed here must still be assigned to the same
 * field. buildHazardTemplates checks the file's keys first and then returns the five roots
 * together.
 */
#include "track_items/hazard_templates.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/particle_effect.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/content/field_reader.hpp"
#include "game/content/json_file.hpp"
#include "track_items/bomb_controller.hpp"
#include "track_items/bot_controller.hpp"
#include "track_items/bot_spawner_controller.hpp"
#include "track_items/dropped_item_container_controller.hpp"
#include "track_items/pool_controller.hpp"
#include "track_items/pool_trigger_controller.hpp"
#include "track_items/target_dropper_controller.hpp"

using content::atLeast;
using content::between;

namespace {

using eng::Color;
using eng::MeshKind;
using eng::Node;
using eng::Vec3;

constexpr const char* kFile = "templates/hazards.json";
// Drawn after the pool's inside and before the track, so the track is not drawn over the
// pool's opening.
constexpr int kOpeningMaskQueue = 1999;

// ---- settings ----

struct DropperSettings {
    float sideOffset = 2.3f;  // posts stand this far left or right of the centre line
    float targetRadius = 0.5f;
    float triggerRadius = 0.6f;
    float gantryWidth = 6.8f;
    float rotationDuration = 1;
    eng::Ease rotationEase = eng::Ease::OutElastic;
    float dropDuration = 1;
    eng::Ease dropEase = eng::Ease::InQuad;
    float dropDelay = 0.1f;
    Color postColor{0.85f, 0.86f, 0.9f, 1};
    Color ringColor{0.9f, 0.12f, 0.1f, 1};
    Color centreColor{0.96f, 0.96f, 0.96f, 1};
};

// The pool's origin lies on the track surface with z running away from the runner, so a negative
// water height is below the track.
struct PoolSettings {
    float width = 6;
    float interiorDepth = 4;  // deeper than any layout's sinking depth
    float wallThickness = 0.1f;
    float waterHeight = -0.3f;
    // Half of this padding becomes solid track at the near end; the other half is left to the
    // controller, which gets the whole value.
    float frontAndBackPadding = 1;
    float waterMeshPadding = 1.5f;
    Color wallColor{0.88f, 0.94f, 0.97f, 1};
    Color floorColor{0.6f, 0.8f, 0.92f, 1};
    Color waterColor{0.15f, 0.6f, 0.95f, 1};
    Color rippleColor{0.9f, 0.97f, 1, 0.8f};
};

struct BombSettings {
    // The trigger has a radius of its own, by default 0.1 wider than the ball, so changing the
    // look does not change the reach.
    float radius = 0.4f;
    float triggerRadius = 0.5f;
    float rotationSpeed = 100;
    float movementDuration = 2;
    eng::Ease movementEase = eng::Ease::InOutQuad;
    Color color{0.12f, 0.12f, 0.14f, 1};
    Color fuseColor{1, 0.75f, 0.1f, 1};
    Color fireColor{1, 0.5f, 0.1f, 1};
    Color smokeColor{0.35f, 0.35f, 0.38f, 0.8f};
};

struct SpawnerSettings {
    // Size of the trigger box; the painted stripe follows the width only up to 6.4.
    float width = 7;
    float height = 3;
    float depth = 0.5f;
    float delay = 0.25f;
    float maxDistanceFromCenter = 2.5f;
    Color stripeColor{0.95f, 0.8f, 0.15f, 1};
};

struct BotSettings {
    // The drawn model scales with this height, while the collider radius is set separately and has
    // to be changed along with it.
    float height = 0.9f;
    float colliderRadius = 0.45f;
    float minThrowVelocity = 5;
    float maxThrowVelocity = 10;
    Color bodyColor{0.6f, 0.65f, 0.72f, 1};
    Color trimColor{0.95f, 0.45f, 0.1f, 1};
    Color eyeColor{0.2f, 0.95f, 1, 1};
};

void readFields(content::FieldReader& r, DropperSettings& s) {
    r.read("sideOffset", s.sideOffset, between(0, 10));
    r.read("targetRadius", s.targetRadius, between(0.05, 3));
    r.read("triggerRadius", s.triggerRadius, between(0.05, 3));
    r.read("gantryWidth", s.gantryWidth, between(0.5, 20));
    // The lower bound of 0.01 keeps the animation times above zero.
    r.read("rotationDuration", s.rotationDuration, between(0.01, 10));
    r.read("rotationEase", s.rotationEase);
    r.read("dropDuration", s.dropDuration, between(0.01, 10));
    r.read("dropEase", s.dropEase);
    r.read("dropDelay", s.dropDelay, between(0, 10));
    r.read("postColor", s.postColor);
    r.read("ringColor", s.ringColor);
    r.read("centreColor", s.centreColor);
}

void readFields(content::FieldReader& r, PoolSettings& s) {
    r.read("width", s.width, between(0.5, 20));
    r.read("interiorDepth", s.interiorDepth, between(0.5, 20));
    r.read("wallThickness", s.wallThickness, between(0.01, 1));
    r.read("waterHeight", s.waterHeight, between(-20, 0));
    r.read("frontAndBackPadding", s.frontAndBackPadding, between(0, 10));
    r.read("waterMeshPadding", s.waterMeshPadding, between(0, 10));
    r.read("wallColor", s.wallColor);
    r.read("floorColor", s.floorColor);
    r.read("waterColor", s.waterColor);
    r.read("rippleColor", s.rippleColor);
    // Compares two fields, so it must run after both were read. A water height of -5 in a pool 4
    // deep fails and puts both back, to -0.3 and 4; resetting the depth alone could leave the
    // water under the floor.
    if (s.waterHeight <= -s.interiorDepth) {
        r.report("waterHeight", "lies below the pool's floor; defaults kept");
        s.waterHeight = PoolSettings{}.waterHeight;
        s.interiorDepth = PoolSettings{}.interiorDepth;
    }
}

void readFields(content::FieldReader& r, BombSettings& s) {
    r.read("radius", s.radius, between(0.05, 3));
    r.read("triggerRadius", s.triggerRadius, between(0.05, 3));
    r.read("rotationSpeed", s.rotationSpeed);
    r.read("movementDuration", s.movementDuration, between(0.01, 60));
    r.read("movementEase", s.movementEase);
    r.read("color", s.color);
    r.read("fuseColor", s.fuseColor);
    r.read("fireColor", s.fireColor);
    r.read("smokeColor", s.smokeColor);
}

void readFields(content::FieldReader& r, SpawnerSettings& s) {
    r.read("width", s.width, between(0.5, 20));
    r.read("height", s.height, between(0.1, 20));
    r.read("depth", s.depth, between(0.05, 5));
    // Zero is allowed and takes away the pause between one bot and the next.
    r.read("delay", s.delay, between(0, 10));
    r.read("maxDistanceFromCenter", s.maxDistanceFromCenter, between(0, 10));
    r.read("stripeColor", s.stripeColor);
}

void readFields(content::FieldReader& r, BotSettings& s) {
    r.read("height", s.height, between(0.2, 5));
    r.read("colliderRadius", s.colliderRadius, between(0.05, 3));
    r.read("minThrowVelocity", s.minThrowVelocity, atLeast(0));
    r.read("maxThrowVelocity", s.maxThrowVelocity, atLeast(0));
    r.read("bodyColor", s.bodyColor);
    r.read("trimColor", s.trimColor);
    r.read("eyeColor", s.eyeColor);
    // ThrowBot draws its speed from min to max, so the pair must be in order. With 6 and 3 both
    // return to 5 and 10; restoring the minimum alone would give 5 over 3 and still be wrong.
    if (s.minThrowVelocity > s.maxThrowVelocity) {
        r.report("minThrowVelocity", "is above maxThrowVelocity; both defaults kept");
        s.minThrowVelocity = BotSettings{}.minThrowVelocity;
        s.maxThrowVelocity = BotSettings{}.maxThrowVelocity;
    }
}

// A template's settings: its record's values over the built-in ones.
template <class Settings>
Settings settingsFor(const content::Json& json, const char* key, content::Problems& problems) {
    // Starts from the struct's own initialisers, so a field that is not read keeps its built-in
    // value. The settings type picks the matching readFields overload.
    Settings settings;
    content::readNamedRecord(json, key, settings, problems, kFile);
    return settings;
}

// ---- building ----

std::shared_ptr<eng::Material> toon(const std::string& name, Color color) {
    return eng::makeToonMaterial(name, color, 0.65f);
}

// For looks without toon shading; the caller picks the shader kind, such as Unlit for glowing
// parts or Particle for effects.
std::shared_ptr<eng::Material> flat(const std::string& name, eng::ShaderKind kind, Color color) {
    auto m = std::make_shared<eng::Material>(name, kind);
    m->setColor(eng::prop::kColor, color);
    return m;
}

using MeshList = std::vector<eng::Ref<eng::MeshRenderer>>;

// Position and scale are in the parent's space, so a part under a scaled node stretches with it.
// When `meshes` is given, the new renderer is also noted there for the controller; the node is
// returned so that callers can turn it.
Node& part(eng::World& world, Node& parent, const std::string& name, MeshKind kind,
           std::shared_ptr<eng::Material> look, const Vec3& position, const Vec3& scale,
           MeshList* meshes = nullptr) {
    Node& n = world.createTemplateNode(name, &parent);
    n.setLocalPosition(position);
    n.setLocalScale(scale);
    auto& renderer = n.add<eng::MeshRenderer>(eng::Mesh::primitive(kind), std::move(look));
    if (meshes) meshes->emplace_back(renderer);
    return n;
}

// Sets up a one-shot effect; callers adjust the returned one where they need more, as the pool's
// ripples do to keep running.
eng::ParticleEffect& burst(Node& n, const char* name, Color color, int count, float speed,
                           float size, float lifetime) {
    auto& e = n.add<eng::ParticleEffect>();
    e.material = flat(name, eng::ShaderKind::Particle, color);
    e.color = color;
    e.burstCount = count;
    e.speed = speed;
    e.size = size;
    e.lifetime = lifetime;
    e.duration = lifetime;
    // Particles already out stay where they are in the world when their node moves on.
    e.worldSpace = true;
    return e;
}

// A bullseye facing -z (towards the runner), centred on its node.
Node& buildTarget(eng::World& world, Node& parent, const DropperSettings& s, MeshList& meshes) {
    Node& target = world.createTemplateNode("Target", &parent);
    // The primitives are one unit across, so a scale is a diameter: radius 0.5 gives discs 1, 0.7
    // and 0.4 wide.
    const float d = 2 * s.targetRadius;
    auto ring = toon("Target ring", s.ringColor);
    auto white = toon("Target white", s.centreColor);
    // Discs of a cylinder laid on its side, each a little nearer the runner.
    const float scales[] = {1.0f, 0.7f, 0.4f};
    // Even discs take the ring colour and the middle one the white. The steps of 0.03 towards -z
    // keep the smaller faces from being buried in the larger.
    for (int i = 0; i < 3; ++i) {
        Node& disc = part(world, target, "Disc" + std::to_string(i), MeshKind::Cylinder,
                          i % 2 == 0 ? ring : white, {0, 0, -0.03f * static_cast<float>(i)},
                          {d * scales[i], 0.03f, d * scales[i]}, &meshes);
        // A cylinder's axis is y; a quarter turn about x points its flat face along z.
        disc.setLocalEulerAngles({90, 0, 0});
    }
    return target;
}

// One variant: its rotator turns the target down about its hinge when hit.
Node& buildDropperSide(eng::World& world, Node& height, const char* name, float x, bool gantry,
                       const DropperSettings& s, MeshList& meshes, eng::Ref<Node>& rotatorOut,
                       eng::Ref<Node>& mountOut) {
    // Everything hangs under one container per variant, so a variant can be shown or hidden as a
    // whole. The rotator and mount are handed back through the last two parameters.
    Node& container = world.createTemplateNode(name, &height);
    auto post = toon("Dropper post", s.postColor);
    const float reach = 12;  // posts run down past the track surface
    if (gantry) {
        // Posts are placed by their middle: with a radius of 0.5 the tops are at 0.5 + 0.3 = 0.8,
        // level with the beam, and the middles 6 lower at -5.2.
        for (float side : {-1.0f, 1.0f})
            part(world, container, "Post", MeshKind::Box, post,
                 {side * s.gantryWidth / 2, s.targetRadius + 0.3f - reach / 2, 0},
                 {0.18f, reach, 0.18f}, &meshes);
        part(world, container, "Beam", MeshKind::Box, post, {0, s.targetRadius + 0.3f, 0},
             {s.gantryWidth, 0.18f, 0.18f}, &meshes);
    } else {
        part(world, container, "Post", MeshKind::Box, post, {x, -reach / 2, 0},
             {0.15f, reach, 0.15f}, &meshes);
    }
    // The hinge sits at the target's bottom edge (the top one for the hanging target).
    Node& rotator = world.createTemplateNode("Rotator", &container);
    // The hanging target's hinge shares the beam's height, 0.8 by default. A standing target's
    // hinge is at 0, the top of its post.
    const float hinge = gantry ? s.targetRadius + 0.3f : 0;
    rotator.setLocalPosition({gantry ? 0 : x, hinge, 0});
    Node& mount = world.createTemplateNode("Mount", &rotator);
    // The mount is the target's centre as seen from the hinge: one radius up for a standing
    // target, one radius and a 0.05 gap down for the hanging one. The -0.12 brings the target out
    // in front of the post or beam.
    mount.setLocalPosition({0, gantry ? -s.targetRadius - 0.05f : s.targetRadius, -0.12f});
    rotatorOut = rotator;
    mountOut = mount;
    return container;
}

Node& buildTargetDropper(eng::World& world, const DropperSettings& s) {
    Node& root = world.createTemplateNode("TargetDropper");
    auto& c = root.add<TargetDropperController>();
    c.rotationDuration = s.rotationDuration;
    c.rotationEase = s.rotationEase;
    c.dropDuration = s.dropDuration;
    c.dropEase = s.dropEase;
    c.dropDelay = s.dropDelay;

    // The trigger has its own node, apart from the variants, so turning a rotator does not move
    // it.
    Node& trigger = world.createTemplateNode("Trigger", &root);
    trigger.setLayer(world.layer("Trigger"));
    trigger.setTag("TargetDropper");
    trigger.add<eng::SphereCollider>(s.triggerRadius).setTrigger(true);
    c.trigger = trigger;

    Node& height = world.createTemplateNode("Height", &root);
    height.setLocalPosition({0, 2, 0});
    c.height = height;
    MeshList meshes;
    // All three variants are built into the template, each with its own hinge and mount, so a
    // placed copy can use whichever its side calls for.
    c.leftSideContainer = buildDropperSide(world, height, "LeftSideContainer", -s.sideOffset, false,
                                           s, meshes, c.leftSideRotator, c.leftSideTargetMount);
    c.rightSideContainer =
        buildDropperSide(world, height, "RightSideContainer", s.sideOffset, false, s, meshes,
                         c.rightSideRotator, c.rightSideTargetMount);
    c.centerContainer = buildDropperSide(world, height, "CenterContainer", 0, true, s, meshes,
                                         c.centerRotator, c.centerTargetMount);
    // There is one target for the three variants; it starts under the root, and the mounts mark
    // where it belongs.
    c.target = buildTarget(world, root, s, meshes);
    // The list is copied, so this has to follow the last part that adds to it.
    c.meshes = meshes;
    // Until placed, the centre variant shows.
    c.finalRotator = c.centerRotator;
    c.finalTargetMount = c.centerTargetMount;

    // Built without a parent, as a template of its own that the dropper refers to; it is no part
    // of the dropper's tree.
    Node& holder = world.createTemplateNode("DroppedItemContainer");
    holder.add<DroppedItemContainerController>();
    c.droppedItemContainer = holder;
    return root;
}

// Puts a thin box across the pool at `z` in the edge's space, so it moves with that edge. The
// event stored on it tells the shared pool controller which end was reached.
Node& buildPoolTrigger(eng::World& world, Node& edge, PoolController& pool,
                       PoolTriggerController::PoolTriggerEvent event, float width, float z) {
    Node& n = world.createTemplateNode(
        event == PoolTriggerController::PoolTriggerEvent::Enter ? "EnterTrigger" : "ExitTrigger",
        &edge);
    n.setLayer(world.layer("Trigger"));
    n.setLocalPosition({0, 0, z});
    // Six high and centred on the edge, the box reaches 3 above and 3 below the track, which also
    // covers a runner who has sunk into the pool.
    n.add<eng::BoxCollider>(Vec3(width, 6, 0.3f)).setTrigger(true);
    auto& t = n.add<PoolTriggerController>();
    t.pool = pool;
    t.triggerEvent = event;
    return n;
}

// The middle section is built one unit long, from z = 0 to 1 of its node, so scaling that node in
// z stretches it away from the near edge. The end walls sit on nodes of their own and keep their
// thickness.
Node& buildPool(eng::World& world, const PoolSettings& s) {
    using Event = PoolTriggerController::PoolTriggerEvent;
    Node& root = world.createTemplateNode("Pool");
    auto& c = root.add<PoolController>();
    c.frontAndBackPadding = s.frontAndBackPadding;
    c.waterMeshPadding = s.waterMeshPadding;
    auto wall = toon("Pool wall", s.wallColor);
    auto floor = toon("Pool floor", s.floorColor);
    const float w = s.width, d = s.interiorDepth, t = s.wallThickness;
    const float lip = s.frontAndBackPadding / 2;  // solid track before and after the water

    // The opening runs from the near lip to the far one; the runner sinks at its start.
    Node& near = world.createTemplateNode("NearEdge", &root);
    c.nearEdge = near;
    // Walls are placed by their middle, so half the depth down puts the top edge level with the
    // track.
    part(world, near, "Wall", MeshKind::Box, wall, {0, -d / 2, lip}, {w, d, t},
         &c.poolInteriorMeshes);
    buildPoolTrigger(world, near, c, Event::Enter, w, lip);

    Node& centre = world.createTemplateNode("CenterScalable", &root);
    // The section starts where the near lip ends, 0.5 in with the default padding of 1, so its
    // start stays there when it is stretched.
    centre.setLocalPosition({0, 0, lip});
    c.centerScalable = centre;
    for (float side : {-1.0f, 1.0f})
        part(world, centre, "Side", MeshKind::Box, wall, {side * w / 2, -d / 2, 0.5f}, {t, d, 1},
             &c.poolInteriorMeshes);
    part(world, centre, "Floor", MeshKind::Box, floor, {0, -d, 0.5f}, {w, t, 1},
         &c.poolInteriorMeshes);
    // Writes the opening's depth before the track is drawn, so the track leaves it open.
    auto mask = std::make_shared<eng::Material>("Pool opening", eng::ShaderKind::DepthMask);
    mask->setRenderQueue(kOpeningMaskQueue);
    // A hair above the track surface, so the track under it fails the depth test. It is left out
    // of the interior meshes.
    part(world, centre, "OpeningMask", MeshKind::Plane, mask, {0, 0.003f, 0.5f}, {w, 1, 1});
    Node& end = world.createTemplateNode("CenterEndPoint", &centre);
    // A child at z = 1 follows the scale, so its world position is the stretched section's far
    // end.
    end.setLocalPosition({0, 0, 1});
    c.centerEndPoint = end;

    Node& far = world.createTemplateNode("FarEdge", &root);
    // Matches the unstretched section, whose end lies at lip + 1; a new length needs the far edge
    // moved as well.
    far.setLocalPosition({0, 0, lip + 1});
    c.farEdge = far;
    part(world, far, "Wall", MeshKind::Box, wall, {0, -d / 2, 0}, {w, d, t}, &c.poolInteriorMeshes);
    // A little before the far wall, so the climb clears it.
    buildPoolTrigger(world, far, c, Event::Exit, w, -0.5f);

    Node& water = world.createTemplateNode("Water", &root);
    // Starts half the padding before the pool's origin, so 0.75 by default, which hides the
    // sheet's near end under solid track.
    water.setLocalPosition({0, s.waterHeight, -s.waterMeshPadding / 2});
    c.waterMeshTransform = water;
    // Solid water: what is under its surface stays hidden, so a runner wades in it.
    Node& surface = part(world, water, "Surface", MeshKind::Plane, toon("Pool water", s.waterColor),
                         {0, 0, 0.5f}, {w, 1, 1});
    // Kept apart from the interior meshes, so the controller can treat the water separately.
    c.waterMesh = *surface.get<eng::MeshRenderer>();

    // The opening's mask must keep its depth writes, so it is none of the depth-mask objects
    // (laying the pool turns theirs off); this look needs no others.

    Node& ripples = world.createTemplateNode("Ripples", &root);
    ripples.setLocalPosition({0, 0.03f, 0});
    eng::ParticleEffect& rings =
        burst(ripples, "Pool ripples", s.rippleColor, 6, 1.2f, 0.14f, 0.7f);
    // Turns the one-shot effect into a steady stream that lasts as long as the node is active.
    rings.looping = true;
    rings.ratePerSecond = 30;
    c.waterRippleParticles = ripples;
    return root;
}

Node& buildBomb(eng::World& world, const BombSettings& s) {
    Node& root = world.createTemplateNode("Bomb");
    root.setLayer(world.layer("Trigger"));
    auto& c = root.add<BombController>();
    // The root stands on the track, so the sphere is raised by the ball's radius to share its
    // centre.
    auto& trigger = root.add<eng::SphereCollider>(s.triggerRadius, Vec3(0, s.radius, 0));
    trigger.setTrigger(true);
    c.trigger = trigger;
    c.rotationSpeed = s.rotationSpeed;
    c.movementDuration = s.movementDuration;
    c.movementEase = s.movementEase;

    Node& base = world.createTemplateNode("MeshContainer", &root);
    // With its centre one radius up, the ball just touches the track. The spin and any scaling
    // work about this centre, not about the root on the ground.
    base.setLocalPosition({0, s.radius, 0});
    c.meshContainerBase = base;
    Node& mesh = world.createTemplateNode("Mesh", &base);
    c.mesh = mesh;
    auto body = toon("Bomb", s.color);
    const float r = s.radius;
    part(world, mesh, "Ball", MeshKind::Sphere, body, Vec3(0), Vec3(2 * r));
    // Spikes round the middle and on top, so the spin reads.
    for (int i = 0; i < 6; ++i) {
        Node& arm = world.createTemplateNode("Spike", &mesh);
        // The empty arm does the turning, so the spike only has to be placed at r along z: arm 2
        // points 120 degrees round.
        arm.setLocalEulerAngles({0, 60.0f * static_cast<float>(i), 0});
        Node& spike = part(world, arm, "Point", MeshKind::Box, body, {0, 0, r}, Vec3(r * 0.35f));
        // Tilted on two axes, the box shows a corner instead of a flat face.
        spike.setLocalEulerAngles({45, 0, 45});
    }
    // Fuse and spark are raised with the ball but keep their own size: at radius 0.4 they are
    // centred 0.48 and 0.62 above its middle.
    part(world, mesh, "Fuse", MeshKind::Cylinder, toon("Bomb fuse", {0.5f, 0.4f, 0.3f, 1}),
         {0, r + 0.08f, 0}, {0.08f, 0.1f, 0.08f});
    part(world, mesh, "Spark", MeshKind::Sphere,
         flat("Bomb spark", eng::ShaderKind::Unlit, s.fuseColor), {0, r + 0.22f, 0}, Vec3(0.12f));

    // Hangs under the root and not under the mesh container, so the blast is unaffected when the
    // container is shrunk or hidden.
    Node& blast = world.createTemplateNode("Explosion", &root);
    blast.setLocalPosition({0, s.radius, 0});
    burst(blast, "Bomb fire", s.fireColor, 40, 5, 0.35f, 0.5f);
    // As a child of the fire, the smoke is switched on and off together with it.
    Node& smoke = world.createTemplateNode("Smoke", &blast);
    burst(smoke, "Bomb smoke", s.smokeColor, 20, 2, 0.6f, 0.8f).gravity = -2;
    c.explosionParticles = blast;
    return root;
}

Node& buildBotSpawner(eng::World& world, const SpawnerSettings& s) {
    Node& root = world.createTemplateNode("BotSpawner");
    root.setLayer(world.layer("Trigger"));
    auto& c = root.add<BotSpawnerController>();
    c.delay = s.delay;
    c.maxDistanceFromCenter = s.maxDistanceFromCenter;
    // The box is placed by its middle; half its height up makes it stand on the track, from 0 to 3
    // by default.
    root.add<eng::BoxCollider>(Vec3(s.width, s.height, s.depth), Vec3(0, s.height / 2, 0))
        .setTrigger(true);
    // A warning stripe on the track: yellow with dark blocks.
    part(world, root, "Stripe", MeshKind::Box, toon("Spawner stripe", s.stripeColor), {0, 0.01f, 0},
         {std::min(s.width, 6.4f), 0.02f, s.depth});
    auto dark = toon("Spawner block", {0.15f, 0.15f, 0.17f, 1});
    const int blocks = 7;
    // The same limit as the stripe's, so the blocks spread over just the painted part.
    const float span = std::min(s.width, 6.4f);
    // Each block is centred in its seventh of the span: over 6.4 the first is at -2.74 and the
    // last at 2.74, each 0.41 wide. They lie 0.012 higher than the stripe, so their tops show
    // above it.
    for (int i = 0; i < blocks; ++i)
        part(world, root, "Block", MeshKind::Box, dark,
             {-span / 2 + span * (static_cast<float>(i) + 0.5f) / blocks, 0.022f, 0},
             {span / blocks * 0.45f, 0.02f, s.depth * 0.8f});
    return root;
}

Node& buildBot(eng::World& world, const BotSettings& s) {
    Node& root = world.createTemplateNode("Bot");
    root.setLayer(world.layer("Trigger"));
    auto& c = root.add<BotController>();
    const float h = s.height;
    // Centred at half height; with the default 0.9 and 0.45 the sphere reaches from the track to
    // the top of the bot.
    auto& sphere = root.add<eng::SphereCollider>(s.colliderRadius, Vec3(0, h / 2, 0));
    sphere.setTrigger(true);
    c.collider = sphere;
    // The body it flies with when thrown, switched off until then: made with the level,
    // not in the middle of the run.
    auto& flight = root.add<eng::RigidBody>();
    // While it is off the bot is moved by its node alone; ThrowBot switches it on.
    flight.setEnabled(false);
    c.rb = flight;
    c.minThrowVelocity = s.minThrowVelocity;
    c.maxThrowVelocity = s.maxThrowVelocity;

    // The look hangs under a child, so the bobbing in BotController::pose leaves the root and its
    // collider still.
    Node& model = world.createTemplateNode("Model", &root);
    c.model = model;
    auto body = toon("Bot body", s.bodyColor);
    auto trim = toon("Bot trim", s.trimColor);
    // A height of 1.8 gives 2 and doubles the offsets and sizes of the parts below, so the
    // proportions stay.
    const float u = h / 0.9f;  // the look is drawn for a 0.9 tall bot
    for (float side : {-1.0f, 1.0f})
        part(world, model, "Leg", MeshKind::Box, trim, {side * 0.13f * u, 0.1f * u, 0},
             Vec3(0.12f, 0.2f, 0.14f) * u);
    part(world, model, "Body", MeshKind::Box, body, {0, 0.4f * u, 0}, Vec3(0.5f, 0.42f, 0.36f) * u);
    part(world, model, "Belt", MeshKind::Box, trim, {0, 0.26f * u, 0},
         Vec3(0.52f, 0.06f, 0.38f) * u);
    part(world, model, "Head", MeshKind::Box, body, {0, 0.74f * u, 0},
         Vec3(0.36f, 0.26f, 0.32f) * u);
    // The face is on the +z side, the direction lookAt turns to the runner. The eyes stand out
    // 0.015 from the head, or the head would cover them.
    part(world, model, "Eyes", MeshKind::Box, flat("Bot eyes", eng::ShaderKind::Unlit, s.eyeColor),
         {0, 0.76f * u, 0.165f * u}, Vec3(0.26f, 0.07f, 0.02f) * u);
    part(world, model, "Antenna", MeshKind::Sphere, trim, {0, 0.92f * u, 0}, Vec3(0.08f) * u);
    // Pointers to the two controller fields let one loop build and wire both arms.
    eng::Ref<Node>* arms[] = {&c.leftArm, &c.rightArm};
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        Node& shoulder = world.createTemplateNode(i == 0 ? "LeftArm" : "RightArm", &model);
        // The node is the shoulder joint and the arm box hangs half its length below it, so
        // turning the node swings the arm from its top end.
        shoulder.setLocalPosition({side * 0.31f * u, 0.56f * u, 0});
        part(world, shoulder, "Arm", MeshKind::Box, trim, {0, -0.17f * u, 0},
             Vec3(0.1f, 0.34f, 0.1f) * u);
        *arms[i] = shoulder;
    }
    // An empty node beside the model: ThrowBot turns it to find the direction of the throw without
    // turning the visible bot.
    Node& top = world.createTemplateNode("ModelTop", &root);
    top.setLocalPosition({0, h, 0});
    c.modelTopPosition = top;
    return root;
}

// The keys the file may hold. They have to match the ones passed to settingsFor below, so a new
// template needs its name in both places.
constexpr const char* kTemplates[] = {"targetDropperPrefab", "poolPrefab", "bombPrefab",
                                      "botSpawnerPrefab", "botPrefab"};

bool isKnownTemplate(std::string_view key) {
    for (const char* name : kTemplates)
        if (key == name) return true;
    return false;
}

}  // namespace

HazardTemplates buildHazardTemplates(eng::World& world, const nlohmann::json& hazards,
                                     content::Problems& problems) {
    // Looks at the file's keys as a whole, which the reads below cannot do, since each asks for
    // just its own record.
    content::checkTemplateFile(hazards, kFile, isKnownTemplate, problems);
    HazardTemplates t;
    t.targetDropperPrefab = buildTargetDropper(
        world, settingsFor<DropperSettings>(hazards, "targetDropperPrefab", problems));
    t.poolPrefab = buildPool(world, settingsFor<PoolSettings>(hazards, "poolPrefab", problems));
    t.bombPrefab = buildBomb(world, settingsFor<BombSettings>(hazards, "bombPrefab", problems));
    t.botSpawnerPrefab =
        buildBotSpawner(world, settingsFor<SpawnerSettings>(hazards, "botSpawnerPrefab", problems));
    t.botPrefab = buildBot(world, settingsFor<BotSettings>(hazards, "botPrefab", problems));
    return t;
}
