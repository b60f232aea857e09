/*
 * Turns the barrier records of a JSON file into ready template nodes. For each template
 * buildBarrierTemplates() takes a settings struct holding the defaults, lets settingsFor() overlay
 * the record if there is one, and passes the result to a build function that creates nodes,
 * colliders, meshes and a controller and fills in the controller's references. Crossbars and
 * rotating bars share setUpBarFields() and buildVariants() for the bar itself and differ in what
 * carries it. Bad input goes to the problems list while building carries on, so the settings must
 * stay usable after each read.
 */
#include "track_items/barrier_templates.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/content/bounded_read.hpp"
#include "game/content/field_reader.hpp"
#include "game/content/json_file.hpp"
#include "track_items/barricade_trigger_controller.hpp"
#include "track_items/crossbar_barrier_controller.hpp"
#include "track_items/road_barrier_controller.hpp"
#include "track_items/rotating_bar_controller.hpp"
#include "track_items/rotating_platform_controller.hpp"

using content::atLeast;
using content::between;

namespace {

using eng::Color;
using eng::Node;
using eng::Vec3;

constexpr const char* kFile = "templates/barriers.json";
constexpr int kRenderQueue = 1998;
// The reader accepts a thickness list only at this length, and buildVariants() indexes the list up
// to it without a check. The error message in readBarLook() spells the number out and has to
// change with it, as do the default thicknesses.
constexpr size_t kSizeCount = 4;  // bar variants, one per vertical size
// Rings of slots on a rotating platform; each ring places its own items.
constexpr size_t kMostRings = 16;

// ---- settings ----

struct RoadBarrierSettings {
    float width = 1.4f;
    float height = 0.9f;  // top of the block above the track
    float depth = 0.4f;
    float footHeight = 0.2f;
    int stripeCount = 5;
    Color color{0.9f, 0.12f, 0.1f, 1};
    Color stripeColor{0.96f, 0.96f, 0.96f, 1};
    Color footColor{0.25f, 0.25f, 0.28f, 1};
    float minThrowVelocity = 8;
    float maxThrowVelocity = 15;
    float leftRoadXPosition = -1.5f;
    float centerRoadXPosition = 0;
    float rightRoadXPosition = 1.5f;
};

// The bar itself, the same for crossbars and rotating bars.
struct BarLook {
    float depth = 0.35f;
    // A wish rather than an exact size: buildVariants() rounds to a whole number of stripes and
    // stretches them to fill the bar.
    float stripeLength = 0.65f;
    Color color{0.9f, 0.12f, 0.1f, 1};
    Color stripeColor{0.96f, 0.96f, 0.96f, 1};
    Color trimColor{1, 0.82f, 0.1f, 1};
    float trimHeight = 0.08f;
    // Per vertical size; the bar hangs this far below its top.
    std::vector<float> thicknesses{1.0f, 0.75f, 0.5f, 0.25f};
    // Degrees about x of the break direction: negative throws upwards.
    float throwPitch = -35;
    float barrierThrowVelocity = 12;
    float riseDuration = 2;
};

struct CrossbarSettings {
    BarLook bar;
    float width = 6.5f;
    float postWidth = 0.2f;
    float postHeight = 4;
    Color postColor{0.85f, 0.86f, 0.9f, 1};
};

struct RotatingBarSettings {
    BarLook bar;
    float length = 6.5f;
    float poleWidth = 0.15f;
    float poleHeight = 3.6f;
    float hubSize = 0.35f;
    Color poleColor{0.85f, 0.86f, 0.9f, 1};
    Color hubColor{0.2f, 0.2f, 0.24f, 1};
    float rotationSpeed = 50;
};

// Slots evenly round a circle; angle 0 points along +z and angles turn towards +x.
struct SlotRing {
    int count = 1;
    float radius = 1;
    float startAngle = 0;
    bool faceOutward = false;  // else every slot faces +z
};

struct PlatformSettings {
    float radius = 3;
    float thickness = 0.1f;
    float lift = 0.02f;  // above the track, which the runner's ground ray still finds
    int stripeCount = 6;
    Color color{0.95f, 0.75f, 0.2f, 1};
    Color stripeColor{0.3f, 0.22f, 0.1f, 1};
    float rotationSpeed = 50;
    // Gates from the left (slot 0) round by the far side to the right (slot 2).
    std::vector<SlotRing> multiplierPositions{{4, 1.5f, -90, false}};
    std::vector<SlotRing> gemPositions{{12, 2, 0, false}};
    // Ten slots in two rings. Five slots lie 72 degrees apart, so starting the outer ring at 36
    // puts each of its bombs midway between two inner ones.
    std::vector<SlotRing> bombPositions1{{5, 1.2f, 0, false}, {5, 2.4f, 36, false}};
    std::vector<SlotRing> bombPositions2{{5, 2, 0, false}};
    std::vector<SlotRing> barrierPositions1{{4, 2, 0, true}};
    std::vector<SlotRing> barrierPositions2{{6, 2.2f, 0, true}};
};

// The lower limit on count matters to slots(), which divides the circle by it. Together with the
// limit of 16 rings, the upper one keeps a list to 1024 slots at most.
void readFields(content::FieldReader& r, SlotRing& s) {
    r.read("count", s.count, between(1, 64));
    r.read("radius", s.radius, between(0, 10));
    r.read("startAngle", s.startAngle);
    r.read("faceOutward", s.faceOutward);
}

// Reads field by field over the values already in s, then checks pairs of fields that single
// ranges can't cover. stripeCount starts at 1 because stripes() divides the width by it.
void readFields(content::FieldReader& r, RoadBarrierSettings& s) {
    r.read("width", s.width, between(0.1, 6));
    r.read("height", s.height, between(0.1, 5));
    r.read("depth", s.depth, between(0.05, 3));
    r.read("footHeight", s.footHeight, between(0, 2));
    r.read("stripeCount", s.stripeCount, between(1, 50));
    r.read("color", s.color);
    r.read("stripeColor", s.stripeColor);
    r.read("footColor", s.footColor);
    r.read("minThrowVelocity", s.minThrowVelocity, atLeast(0));
    r.read("maxThrowVelocity", s.maxThrowVelocity, atLeast(0));
    r.read("leftRoadXPosition", s.leftRoadXPosition);
    r.read("centerRoadXPosition", s.centerRoadXPosition);
    r.read("rightRoadXPosition", s.rightRoadXPosition);
    if (s.footHeight >= s.height) {
        r.report("footHeight", "the feet must be lower than the block's top; default kept");
        s.footHeight = RoadBarrierSettings{}.footHeight;
    }
    // Both go back to their defaults, since replacing only one could still leave the pair
    // reversed. A file with only a minimum of 20 meets the default maximum of 15, so the result is
    // 8 and 15 again.
    if (s.minThrowVelocity > s.maxThrowVelocity) {
        r.report("minThrowVelocity", "is above maxThrowVelocity; both defaults kept");
        s.minThrowVelocity = RoadBarrierSettings{}.minThrowVelocity;
        s.maxThrowVelocity = RoadBarrierSettings{}.maxThrowVelocity;
    }
}

void readBarLook(content::FieldReader& r, BarLook& s) {
    r.read("depth", s.depth, between(0.05, 3));
    r.read("stripeLength", s.stripeLength, between(0.05, 10));
    r.read("color", s.color);
    r.read("stripeColor", s.stripeColor);
    r.read("trimColor", s.trimColor);
    r.read("trimHeight", s.trimHeight, between(0, 1));
    r.read("throwPitch", s.throwPitch, between(-90, 90));
    r.read("barrierThrowVelocity", s.barrierThrowVelocity, atLeast(0));
    r.read("riseDuration", s.riseDuration, atLeast(0.01));
    // Exactly one positive thickness per size, or the defaults stay.
    std::vector<float> thicknesses;
    // The count of problems tells whether reading the list added one. A single bad element then
    // rejects the whole list, rather than leaving a shorter or patched one whose entries no longer
    // match the sizes.
    const size_t before = r.problems().size();
    if (!r.read("thicknesses", thicknesses) || r.problems().size() != before) return;
    const bool positive =
        std::all_of(thicknesses.begin(), thicknesses.end(), [](float t) { return t > 0; });
    if (thicknesses.size() != kSizeCount || !positive) {
        r.report("thicknesses",
                 "expected 4 positive thicknesses (One, ThreeQuarters, Half, "
                 "OneQuarter); defaults kept");
        return;
    }
    s.thicknesses = thicknesses;
}

void readFields(content::FieldReader& r, CrossbarSettings& s) {
    readBarLook(r, s.bar);
    r.read("width", s.width, between(0.1, 20));
    r.read("postWidth", s.postWidth, between(0, 2));
    r.read("postHeight", s.postHeight, between(0, 20));
    r.read("postColor", s.postColor);
}

void readFields(content::FieldReader& r, RotatingBarSettings& s) {
    readBarLook(r, s.bar);
    r.read("length", s.length, between(0.1, 20));
    r.read("poleWidth", s.poleWidth, between(0, 2));
    r.read("poleHeight", s.poleHeight, between(0, 20));
    r.read("hubSize", s.hubSize, between(0, 2));
    r.read("poleColor", s.poleColor);
    r.read("hubColor", s.hubColor);
    r.read("rotationSpeed", s.rotationSpeed);
}

// At least `minimum` slots in all, or the default rings stay.
void readRings(content::FieldReader& r, const char* key, std::vector<SlotRing>& out, int minimum) {
    std::vector<SlotRing> rings;
    const size_t before = r.problems().size();
    // Any new problem, including one inside a single ring, drops the list as a whole, so out is
    // either replaced completely or left alone.
    if (!content::readAtMost(r, key, rings, kMostRings) || r.problems().size() != before) return;
    int slots = 0;
    for (const SlotRing& ring : rings)
        slots += ring.count;
    // The rings are judged by their total, so 10 bombs may come as two rings of 5 or one ring of
    // 10. An empty list totals 0 and fails every minimum used here.
    if (slots < minimum) {
        r.report(key, "needs at least " + std::to_string(minimum) + " slots, got " +
                          std::to_string(slots) + "; defaults kept");
        return;
    }
    out = rings;
}

// stripeCount may be 0 here, unlike on the road barrier: the loop over spokes in buildPlatform()
// then doesn't run, so its division by the count isn't reached.
void readFields(content::FieldReader& r, PlatformSettings& s) {
    r.read("radius", s.radius, between(0.5, 10));
    r.read("thickness", s.thickness, between(0.01, 1));
    r.read("lift", s.lift, between(0, 1));
    r.read("stripeCount", s.stripeCount, between(0, 32));
    r.read("color", s.color);
    r.read("stripeColor", s.stripeColor);
    r.read("rotationSpeed", s.rotationSpeed);
    // The level relies on these counts: two or four gates, ten and five bombs.
    readRings(r, "multiplierPositions", s.multiplierPositions, 4);
    readRings(r, "gemPositions", s.gemPositions, 1);
    readRings(r, "bombPositions1", s.bombPositions1, 10);
    readRings(r, "bombPositions2", s.bombPositions2, 5);
    readRings(r, "barrierPositions1", s.barrierPositions1, 1);
    readRings(r, "barrierPositions2", s.barrierPositions2, 1);
}

// The type of settings picks the readFields() overload. A record that isn't an object is reported
// and leaves the settings as they came in, which are the template's defaults.
template <class Settings>
void readTemplate(const content::Json& json, std::string_view key, Settings& settings,
                  content::Problems& problems) {
    if (!json.is_object()) {
        problems.add(kFile, "", key, "expected an object, got " + content::describeType(json));
        return;
    }
    content::FieldReader reader(json, problems, kFile, std::string(key));
    readFields(reader, settings);
    reader.reportUnknownKeys();
}

// ---- building ----

std::shared_ptr<eng::Material> toon(const std::string& name, Color color) {
    // Each call makes a new material, so callers that want parts to share one keep the pointer.
    // The shadow colour is 65 percent of the base in red, green and blue with the same alpha: 0.9
    // red becomes 0.585.
    auto m = std::make_shared<eng::Material>(name, eng::ShaderKind::Toon);
    m->setColor(eng::prop::kBaseColor, color);
    m->setColor(eng::prop::kShadowColor,
                Color{color.r * 0.65f, color.g * 0.65f, color.b * 0.65f, color.a});
    m->setRenderQueue(kRenderQueue);
    return m;
}

std::shared_ptr<const eng::Mesh> box() {
    return eng::Mesh::primitive(eng::MeshKind::Box);
}

using MeshList = std::vector<eng::Ref<eng::MeshRenderer>>;

// Passing meshes also records the renderer for the controller; the platform's disc and spokes
// leave it out.
eng::MeshRenderer& part(eng::World& world, Node& parent, const std::string& name,
                        std::shared_ptr<const eng::Mesh> mesh, std::shared_ptr<eng::Material> look,
                        const Vec3& position, const Vec3& scale, MeshList* meshes = nullptr) {
    Node& n = world.createTemplateNode(name, &parent);
    n.setLocalPosition(position);
    n.setLocalScale(scale);
    auto& renderer = n.add<eng::MeshRenderer>(std::move(mesh), std::move(look));
    if (meshes) meshes->emplace_back(renderer);
    return renderer;
}

// Alternating blocks from x0 to x1, centred on `y`, so a bar reads as a barrier from afar.
void stripes(eng::World& world, Node& parent, float x0, float x1, float y, float height,
             float depth, int count, const std::shared_ptr<eng::Material>& a,
             const std::shared_ptr<eng::Material>& b, MeshList& meshes) {
    // count must not be 0. The default road barrier runs from -0.7 to 0.7 with 5 stripes, giving
    // 0.28 each and centres at -0.56, -0.28, 0, 0.28 and 0.56. An odd count starts and ends on
    // colour a.
    const float length = (x1 - x0) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float x = x0 + (static_cast<float>(i) + 0.5f) * length;
        part(world, parent, "Stripe" + std::to_string(i), box(), i % 2 == 0 ? a : b, {x, y, 0},
             {length, height, depth}, &meshes);
    }
}

// The whole barrier is one trigger box on the root, standing on the origin and as high as the
// block's top; the stripes and feet are only meshes.
Node& buildRoadBarrier(eng::World& world, const RoadBarrierSettings& s) {
    Node& root = world.createTemplateNode("RoadBarrier");
    root.setLayer(world.layer("Trigger"));
    auto& c = root.add<RoadBarrierController>();
    auto& trigger =
        root.add<eng::BoxCollider>(Vec3(s.width, s.height, s.depth), Vec3(0, s.height / 2, 0));
    trigger.setTrigger(true);
    c.collider = trigger;
    // The body it flies with when knocked away, switched off until then: made with the
    // level, not in the middle of the run.
    auto& body = root.add<eng::RigidBody>();
    body.setEnabled(false);
    c.rb = body;
    c.minThrowVelocity = s.minThrowVelocity;
    c.maxThrowVelocity = s.maxThrowVelocity;
    c.leftRoadXPosition = s.leftRoadXPosition;
    c.centerRoadXPosition = s.centerRoadXPosition;
    c.rightRoadXPosition = s.rightRoadXPosition;

    MeshList meshes;
    const float blockHeight = s.height - s.footHeight;
    stripes(world, root, -s.width / 2, s.width / 2, s.footHeight + blockHeight / 2, blockHeight,
            s.depth, s.stripeCount, toon("RoadBarrier", s.color),
            toon("RoadBarrier stripe", s.stripeColor), meshes);
    if (s.footHeight > 0) {
        auto foot = toon("RoadBarrier foot", s.footColor);
        // The feet are placed by shares of the width and depth. With the defaults they stand at
        // -0.49 and 0.49, are 0.168 wide and 0.64 deep, so they reach 0.12 beyond the block and
        // its trigger at front and back.
        for (float x : {-s.width * 0.35f, s.width * 0.35f})
            part(world, root, "Foot", box(), foot, {x, s.footHeight / 2, 0},
                 {s.width * 0.12f, s.footHeight, s.depth * 1.6f}, &meshes);
    }
    c.meshes = meshes;
    Node& util = world.createTemplateNode("Util", &root);
    util.setLocalPosition({0, s.height / 2, 0});
    c.util = util;
    return root;
}

// One bar of each vertical size under `holder`, from x0 to x1, hanging from the holder's
// origin; each gets its hit zone. Returns the variants in size order.
std::vector<eng::Ref<Node>> buildVariants(eng::World& world, Node& holder, float x0, float x1,
                                          const BarLook& s, MeshList& meshes,
                                          std::vector<BarricadeTriggerController*>& zones) {
    auto red = toon("Bar", s.color);
    auto white = toon("Bar stripe", s.stripeColor);
    const float length = x1 - x0;
    const float centre = (x0 + x1) / 2;
    // Rounds to the nearest whole stripe, with at least one so that stripes() doesn't divide by 0.
    // A length of 6.5 gives 10 stripes of 0.65; a length of 3 gives 4.6, so 5 stripes of 0.6.
    const int count = std::max(1, static_cast<int>(std::lround(length / s.stripeLength)));
    std::vector<eng::Ref<Node>> variants;
    for (size_t i = 0; i < kSizeCount; ++i) {
        const float t = s.thicknesses[i];
        Node& variant = world.createTemplateNode("Bar" + std::to_string(i), &holder);
        variant.setLocalPosition({centre, 0, 0});
        // Solid only once broken; until then the hit zone alone meets the runner.
        auto& body = variant.add<eng::BoxCollider>(Vec3(length, t, s.depth), Vec3(0, -t / 2, 0));
        body.setTrigger(true);
        body.setEnabled(false);
        stripes(world, variant, -length / 2, length / 2, -t / 2, t, s.depth, count, red, white,
                meshes);

        Node& zone = world.createTemplateNode("HitZone", &variant);
        zone.setLayer(world.layer("Trigger"));
        // The zone is centred in the bar, so its edges are half a thickness up and down. At 0.75
        // thick the zone lies at -0.375, Top ends up level with the holder's origin and Bottom
        // 0.75 below it.
        zone.setLocalPosition({0, -t / 2, 0});
        zone.add<eng::BoxCollider>(Vec3(length, t, s.depth)).setTrigger(true);
        auto& hit = zone.add<BarricadeTriggerController>();
        Node& top = world.createTemplateNode("Top", &zone);
        top.setLocalPosition({0, t / 2, 0});
        Node& bottom = world.createTemplateNode("Bottom", &zone);
        bottom.setLocalPosition({0, -t / 2, 0});
        hit.topPosition = top;
        hit.bottomPosition = bottom;
        zones.push_back(&hit);
        variants.emplace_back(variant);
    }
    return variants;
}

// Fills in the part of a controller that both bar types inherit from BarBarrier. yPosition and
// holder are one node for a crossbar; a rotating bar passes its rotator as holder, so bar and trim
// turn while the height stays on the node above.
void setUpBarFields(eng::World& world, Node& root, Node& yPosition, Node& holder, float x0,
                    float x1, const BarLook& s, BarBarrier& bar,
                    std::vector<BarricadeTriggerController*>& zones) {
    MeshList meshes;
    bar.barriers = buildVariants(world, holder, x0, x1, s, meshes, zones);
    // The trim hangs on the holder and not on a variant, so one cap serves all four sizes. It
    // fills the space from the holder's origin upwards, while bars fill it downwards, and
    // overhangs them by 0.02 at front and back.
    if (s.trimHeight > 0) {
        eng::MeshRenderer& trim =
            part(world, holder, "TopTrim", box(), toon("Bar trim", s.trimColor),
                 {(x0 + x1) / 2, s.trimHeight / 2, 0}, {x1 - x0, s.trimHeight, s.depth + 0.04f},
                 &meshes);
        bar.topTrim = trim.node();
    }
    // Parented to the root, outside the rotator, so the throw direction doesn't turn with a
    // rotating bar.
    Node& aim = world.createTemplateNode("ThrowDirection", &root);
    aim.setLocalEulerAngles({s.throwPitch, 0, 0});
    bar.barrierThrowDirection = aim;
    bar.yPosition = yPosition;
    bar.riseDuration = s.riseDuration;
    bar.barrierThrowVelocity = s.barrierThrowVelocity;
    // Appends rather than assigns, because a rotating bar already has its pole and hub in the
    // list; assigning would drop them.
    bar.meshes.insert(bar.meshes.end(), meshes.begin(), meshes.end());
}

// `side` -1 covers the left half, +1 the right half, 0 the whole width.
Node& buildCrossbar(eng::World& world, const char* name, int side, const CrossbarSettings& s) {
    Node& root = world.createTemplateNode(name);
    auto& c = root.add<CrossbarBarrierController>();
    Node& yPosition = world.createTemplateNode("YPosition", &root);
    yPosition.setLocalPosition({0, BarBarrier::BaseHeight(0), 0});
    // With side -1 and width 3.25 the bar runs from -3.25 to 0, with side 1 from 0 to 3.25; a full
    // bar of 6.5 runs from -3.25 to 3.25. The inner end of a half bar is thus fixed on the centre
    // line, whatever its width.
    const float x0 = side > 0 ? 0 : side < 0 ? -s.width : -s.width / 2;
    const float x1 = x0 + s.width;
    std::vector<BarricadeTriggerController*> zones;
    setUpBarFields(world, root, yPosition, yPosition, x0, x1, s.bar, c, zones);
    for (BarricadeTriggerController* zone : zones)
        zone->parentCrossBarBarrierController = c;
    if (s.postWidth > 0 && s.postHeight > 0) {
        auto post = toon("Crossbar post", s.postColor);
        const float out = s.postWidth / 2 + 0.1f;
        for (float x : {x0 - out, x1 + out}) {
            // A half bar has its post on the outer edge only.
            if ((side < 0 && x > 0) || (side > 0 && x < 0)) continue;
            part(world, root, "Post", box(), post, {x, s.postHeight / 2, 0},
                 {s.postWidth, s.postHeight, s.postWidth}, &c.meshes);
        }
    }
    return root;
}

// `fromEnd`: the pole stands at the bar's end and the bar points along +x; else the bar is
// centred on the pole.
Node& buildRotatingBar(eng::World& world, const char* name, bool fromEnd,
                       const RotatingBarSettings& s) {
    // Three nodes carry the bar, each with one job: the root holds the pole still, YPosition sets
    // the height and Rotator turns. The hub goes under Rotator and so moves with the bar.
    Node& root = world.createTemplateNode(name);
    auto& c = root.add<RotatingBarController>();
    c.rotationSpeed = s.rotationSpeed;
    if (s.poleWidth > 0 && s.poleHeight > 0)
        part(world, root, "Pole", eng::Mesh::primitive(eng::MeshKind::Cylinder),
             toon("Pole", s.poleColor), {0, s.poleHeight / 2, 0},
             {s.poleWidth, s.poleHeight / 2, s.poleWidth}, &c.meshes);
    Node& yPosition = world.createTemplateNode("YPosition", &root);
    yPosition.setLocalPosition({0, BarBarrier::BaseHeight(0), 0});
    Node& rotator = world.createTemplateNode("Rotator", &yPosition);
    c.rotator = rotator;
    if (s.hubSize > 0)
        part(world, rotator, "Hub", eng::Mesh::primitive(eng::MeshKind::Cylinder),
             toon("Hub", s.hubColor), {0, 0, 0}, {s.hubSize, s.hubSize / 2, s.hubSize}, &c.meshes);
    const float x0 = fromEnd ? 0 : -s.length / 2;
    std::vector<BarricadeTriggerController*> zones;
    setUpBarFields(world, root, yPosition, rotator, x0, x0 + s.length, s.bar, c, zones);
    for (BarricadeTriggerController* zone : zones)
        zone->parentRotatingBarController = c;
    return root;
}

std::vector<eng::Ref<Node>> slots(eng::World& world, Node& rotator, const char* name,
                                  const std::vector<SlotRing>& rings, float y) {
    std::vector<eng::Ref<Node>> out;
    for (const SlotRing& ring : rings)
        for (int i = 0; i < ring.count; ++i) {
            // Slots share the circle equally from startAngle on. The default gates, 4 from -90,
            // get -90, 0, 90 and 180, which at radius 1.5 is x -1.5, then z 1.5, x 1.5 and z -1.5.
            const float angle =
                ring.startAngle + 360.0f * static_cast<float>(i) / static_cast<float>(ring.count);
            const eng::Quat turn = eng::math::angleAxis(angle, eng::math::kUp);
            // Numbered by the list so far, not by the position in the ring, so names run on across
            // rings: the second default ring of bombPositions1 starts at BombSlotA5.
            Node& slot = world.createTemplateNode(name + std::to_string(out.size()), &rotator);
            slot.setLocalPosition(turn * Vec3(0, 0, ring.radius) + Vec3(0, y, 0));
            if (ring.faceOutward) slot.setLocalRotation(turn);
            out.emplace_back(slot);
        }
    return out;
}

Node& buildPlatform(eng::World& world, const PlatformSettings& s) {
    Node& root = world.createTemplateNode("RotatingPlatform");
    auto& c = root.add<RotatingPlatformController>();
    c.rotationSpeed = s.rotationSpeed;
    Node& rotator = world.createTemplateNode("Rotator", &root);
    rotator.setLocalPosition({0, s.lift, 0});
    c.rotator = rotator;
    part(world, rotator, "Disc", eng::Mesh::primitive(eng::MeshKind::Cylinder),
         toon("Platform", s.color), {0, s.thickness / 2, 0},
         {2 * s.radius, s.thickness / 2, 2 * s.radius});
    // Spokes on the top, so the turning reads.
    auto spoke = toon("Platform spoke", s.stripeColor);
    for (int i = 0; i < s.stripeCount; ++i) {
        Node& arm = world.createTemplateNode("Spoke", &rotator);
        arm.setLocalRotation(eng::math::angleAxis(
            360.0f * static_cast<float>(i) / static_cast<float>(s.stripeCount), eng::math::kUp));
        // Half the 0.01 height is added, so the spoke lies on the disc's top face without sinking
        // in. Its length runs from 0.05 to 0.95 of the radius, which is 0.15 to 2.85 on the
        // default disc.
        part(world, arm, "Mesh", box(), spoke, {0, s.thickness + 0.005f, s.radius * 0.5f},
             {0.18f, 0.01f, s.radius * 0.9f});
    }
    const float top = s.thickness;
    c.multiplierPositions = slots(world, rotator, "MultiplierSlot", s.multiplierPositions, top);
    c.gemPositions = slots(world, rotator, "GemSlot", s.gemPositions, top);
    c.bombPositions1 = slots(world, rotator, "BombSlotA", s.bombPositions1, top);
    c.bombPositions2 = slots(world, rotator, "BombSlotB", s.bombPositions2, top);
    c.barrierPositions1 = slots(world, rotator, "BarrierSlotA", s.barrierPositions1, top);
    c.barrierPositions2 = slots(world, rotator, "BarrierSlotB", s.barrierPositions2, top);
    return root;
}

const content::Json* record(const content::Json& json, const char* key) {
    return json.is_object() && json.contains(key) ? &json[key] : nullptr;
}

template <class Settings>
Settings settingsFor(const content::Json& json, const char* key, Settings settings,
                     content::Problems& problems) {
    // settings is a copy of the caller's defaults, so a missing record returns them unchanged and
    // a partial record changes only the fields it names.
    if (auto* r = record(json, key)) readTemplate(*r, key, settings, problems);
    return settings;
}

// The order ties these names to sides and crossbars in buildBarrierTemplates(), which are read
// with the same index. The names are both the keys in the file and the names of the root nodes.
constexpr const char* kCrossbars[] = {"crossbarBarrierPrefab", "crossbarBarrierLeftPrefab",
                                      "crossbarBarrierRightPrefab"};
// Matched by index with lengths and rotatingBars below; the last entry is the one built with its
// pole at the end.
constexpr const char* kRotatingBars[] = {"rotatingBarFullWidthPrefab",
                                         "rotationBarHalfWidthCenterPrefab",
                                         "rotationBarHalfWidthOneSidePrefab"};

// Passed to the check of the file's keys. A new template needs its name here as well as a build
// call.
bool isKnownTemplate(std::string_view key) {
    if (key == "roadBarrierPrefab" || key == "rotatingPlatformPrefab") return true;
    for (const char* name : kCrossbars)
        if (key == name) return true;
    for (const char* name : kRotatingBars)
        if (key == name) return true;
    return false;
}

}  // namespace

BarrierTemplates buildBarrierTemplates(eng::World& world, const nlohmann::json& barriers,
                                       content::Problems& problems) {
    content::checkTemplateFile(barriers, kFile, isKnownTemplate, problems);

    BarrierTemplates t;
    t.roadBarrierPrefab = buildRoadBarrier(
        world, settingsFor(barriers, "roadBarrierPrefab", RoadBarrierSettings{}, problems));

    // Half bars cover one half of the 6.5-wide track.
    const int sides[] = {0, -1, 1};
    eng::Ref<Node>* crossbars[] = {&t.crossbarBarrierPrefab, &t.crossbarBarrierLeftPrefab,
                                   &t.crossbarBarrierRightPrefab};
    for (size_t i = 0; i < std::size(kCrossbars); ++i) {
        CrossbarSettings defaults;
        // Set before the record is overlaid, so a width in the file still wins over 3.25.
        if (sides[i] != 0) defaults.width = 3.25f;
        *crossbars[i] = buildCrossbar(world, kCrossbars[i], sides[i],
                                      settingsFor(barriers, kCrossbars[i], defaults, problems));
    }

    const float lengths[] = {6.5f, 3, 3.25f};
    eng::Ref<Node>* rotatingBars[] = {&t.rotatingBarFullWidthPrefab,
                                      &t.rotationBarHalfWidthCenterPrefab,
                                      &t.rotationBarHalfWidthOneSidePrefab};
    for (size_t i = 0; i < std::size(kRotatingBars); ++i) {
        RotatingBarSettings defaults;
        defaults.length = lengths[i];
        defaults.bar.riseDuration = 1;
        defaults.bar.barrierThrowVelocity = 15;
        *rotatingBars[i] =
            buildRotatingBar(world, kRotatingBars[i], i == 2,
                             settingsFor(barriers, kRotatingBars[i], defaults, problems));
    }

    t.rotatingPlatformPrefab = buildPlatform(
        world, settingsFor(barriers, "rotatingPlatformPrefab", PlatformSettings{}, problems));
    return t;
}
