/*
 * Builds one template node per hat from primitive meshes and files it under the hat's name. For
 * each row of kHats, buildHeadSkinTemplates copies the built-in look, lets readLook overwrite
 * fields from the JSON, then hands the result to the row's builder. The builders share one path:
 * startHat makes the nodes and both materials, part adds the pieces, finish attaches the marker. A
 * look has to be final before its builder runs, because the colours go into the materials there.
 */
#include "player/head_skin_templates.hpp"

#include <cmath>
#include <memory>

#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "game/content/field_reader.hpp"
#include "game/content/json_file.hpp"
#include "player/bone_segment_controller.hpp"
#include "player/head_mounted_skin_controller.hpp"
#include "player/head_skin_spin_controller.hpp"

using content::between;
using eng::Color;
using eng::MeshKind;
using eng::Node;
using eng::Vec3;

namespace {

constexpr const char* kFile = "templates/head_skins.json";
// A hat spins no faster than this many degrees a second either way.
constexpr double kFastestSpin = 2000;
// The head ball's own frame runs its forward axis up the neck and its up axis towards the
// back of the head: the model turns a quarter about x to stand upright, facing forward.
const Vec3 kUprightOnTheHead{90, 0, 0};

// These defaults do not reach a hat: the colours of its kHats row replace them before the file is
// read.
struct HatLook {
    Color color{1, 1, 1, 1};
    Color accentColor{0.2f, 0.2f, 0.2f, 1};
};

struct SpinningHatLook : HatLook {
    float spinSpeed = 90;  // degrees per second of game time
};

void readFields(content::FieldReader& r, HatLook& look) {
    r.read("color", look.color);
    r.read("accentColor", look.accentColor);
}

void readFields(content::FieldReader& r, SpinningHatLook& look) {
    // The cast picks the overload for the plain look; without it this function would call itself
    // without end.
    readFields(r, static_cast<HatLook&>(look));
    // The sign gives the direction of the turn, so the range is the same on both sides of zero.
    r.read("spinSpeed", look.spinSpeed, between(-kFastestSpin, kFastestSpin));
}

// ---- modelling ----

// One hat under construction: its root, the upright model every part hangs from, and the
// materials of its two colours.
struct Hat {
    eng::World& world;
    Node& root;
    Node& model;
    std::shared_ptr<eng::Material> main, accent;
};

std::shared_ptr<eng::Material> hatMaterial(const std::string& name, Color color) {
    auto m = eng::makeToonMaterial(name, color, 0.6f);
    // Hats draw in the same queue as the body segments they sit on.
    m->setRenderQueue(BoneSegmentController::kRenderQueue);
    return m;
}

Hat startHat(eng::World& world, const char* name, const HatLook& look) {
    Node& root = world.createTemplateNode(name);
    Node& model = world.createTemplateNode("skinObject", &root);
    // The quarter turn goes on the model and not on the root, so a character can place the root at
    // local zero.
    model.setLocalEulerAngles(kUprightOnTheHead);
    return {world, root, model, hatMaterial(std::string(name) + " main", look.color),
            hatMaterial(std::string(name) + " accent", look.accentColor)};
}

// Callers fill this by position and may leave out the tail: scale comes before euler, and a
// missing one means unit size or no turn.
struct Pose {
    Vec3 position{0};
    Vec3 scale{1};
    Vec3 euler{0};
};

// A primitive at `pose`: spheres are one unit across, boxes one unit a side, cylinders
// and capsules one unit across and two tall.
Node& part(Hat& hat, Node& parent, const char* name, MeshKind kind,
           const std::shared_ptr<eng::Material>& material, const Pose& pose) {
    // The pose is local to the parent, so a part hung from a scaled part is scaled with it. The
    // node is returned for that use.
    Node& n = hat.world.createTemplateNode(name, &parent);
    n.setLocalPosition(pose.position);
    n.setLocalScale(pose.scale);
    n.setLocalEulerAngles(pose.euler);
    n.add<eng::MeshRenderer>(eng::Mesh::primitive(kind), material);
    return n;
}

// A cylinder `diameter` across and `height` tall, centred at `y`.
Pose disc(float y, float diameter, float height) {
    // The cylinder mesh is two units tall, hence the half: disc(0.26, 0.74, 0.08) gets a y scale
    // of 0.04 and spans 0.22 to 0.30.
    return {{0, y, 0}, {diameter, height / 2, diameter}};
}

eng::Ref<Node> finish(Hat& hat, Node* animation = nullptr) {
    auto& marker = hat.root.add<HeadMountedSkinController>();
    marker.skinObject = hat.model;
    // Only hats with a turning part pass a node; for the rest the marker's animation stays unset.
    if (animation) marker.animation = *animation;
    return eng::Ref<Node>(hat.root);
}

eng::Ref<Node> buildCap(eng::World& world, const HatLook& look) {
    Hat hat = startHat(world, "Cap", look);
    part(hat, hat.model, "Crown", MeshKind::Sphere, hat.main,
         {{0, 0.26f, 0}, {0.72f, 0.44f, 0.72f}});
    part(hat, hat.model, "Band", MeshKind::Cylinder, hat.main, disc(0.26f, 0.74f, 0.08f));
    // Before its tilt the visor runs from z = 0.26 to 0.60, so its back edge is buried in the
    // crown, whose radius is 0.36.
    part(hat, hat.model, "Visor", MeshKind::Box, hat.accent,
         {{0, 0.26f, 0.43f}, {0.5f, 0.03f, 0.34f}, {8, 0, 0}});
    // The crown's top is at 0.26 + 0.22 = 0.48, so the button sits half sunk in it.
    part(hat, hat.model, "Button", MeshKind::Sphere, hat.accent, {{0, 0.48f, 0}, Vec3(0.08f)});
    return finish(hat);
}

eng::Ref<Node> buildCrown(eng::World& world, const HatLook& look) {
    Hat hat = startHat(world, "Crown", look);
    part(hat, hat.model, "Band", MeshKind::Cylinder, hat.main, disc(0.36f, 0.56f, 0.14f));
    constexpr int kPoints = 5;
    for (int i = 0; i < kPoints; ++i) {
        // Five points stand 72 degrees apart, the first straight ahead on +z. The same angle turns
        // each box about y to face outwards.
        const float degrees = 360.0f * static_cast<float>(i) / kPoints;
        const float radians = glm::radians(degrees);
        const Vec3 around{std::sin(radians) * 0.23f, 0, std::cos(radians) * 0.23f};
        // Diamond points on the rim, each with a ball on its tip.
        part(hat, hat.model, "Point", MeshKind::Box, hat.main,
             {around + Vec3(0, 0.45f, 0), {0.12f, 0.12f, 0.04f}, {0, degrees, 45}});
        part(hat, hat.model, "Tip", MeshKind::Sphere, hat.main,
             {around + Vec3(0, 0.54f, 0), Vec3(0.06f)});
    }
    // The band's radius is 0.28, so the jewel is centred on its front surface, below the first
    // point.
    part(hat, hat.model, "Jewel", MeshKind::Sphere, hat.accent, {{0, 0.36f, 0.28f}, Vec3(0.09f)});
    return finish(hat);
}

eng::Ref<Node> buildTopHat(eng::World& world, const HatLook& look) {
    Hat hat = startHat(world, "TopHat", look);
    part(hat, hat.model, "Brim", MeshKind::Cylinder, hat.main, disc(0.28f, 0.8f, 0.04f));
    part(hat, hat.model, "Crown", MeshKind::Cylinder, hat.main, disc(0.54f, 0.46f, 0.5f));
    // The ribbon is 0.01 wider than the crown; at the same width or less it would clash with the
    // crown's surface or vanish inside it.
    part(hat, hat.model, "Ribbon", MeshKind::Cylinder, hat.accent, disc(0.35f, 0.47f, 0.08f));
    return finish(hat);
}

eng::Ref<Node> buildCowboy(eng::World& world, const HatLook& look) {
    Hat hat = startHat(world, "Cowboy", look);
    // The brim is longer than it is wide, which disc cannot give; a y scale of 0.02 makes it 0.04
    // thick.
    part(hat, hat.model, "Brim", MeshKind::Cylinder, hat.main,
         {{0, 0.26f, 0}, {0.86f, 0.02f, 0.96f}});
    // The sides of the brim curl up.
    for (float side : {-1.0f, 1.0f})
        part(hat, hat.model, "BrimCurl", MeshKind::Box, hat.main,
             {{side * 0.44f, 0.31f, 0}, {0.14f, 0.03f, 0.6f}, {0, 0, side * 35}});
    part(hat, hat.model, "Crown", MeshKind::Cylinder, hat.main, disc(0.4f, 0.46f, 0.28f));
    // A flattened ball centred just under the crown's flat top at 0.54 rounds it off, up to 0.61.
    part(hat, hat.model, "Top", MeshKind::Sphere, hat.main, {{0, 0.53f, 0}, {0.46f, 0.16f, 0.46f}});
    part(hat, hat.model, "Band", MeshKind::Cylinder, hat.accent, disc(0.3f, 0.47f, 0.06f));
    return finish(hat);
}

eng::Ref<Node> buildHorns(eng::World& world, const HatLook& look) {
    Hat hat = startHat(world, "Horns", look);
    // The side mirrors both place and lean. A positive turn about z tips an upright part towards
    // -x, so the lean takes the opposite sign to the side.
    for (float side : {-1.0f, 1.0f}) {
        // Balls shrinking along an arc up and out make each horn.
        part(hat, hat.model, "HornBase", MeshKind::Sphere, hat.main,
             {{side * 0.17f, 0.27f, 0.05f}, Vec3(0.17f)});
        part(hat, hat.model, "HornMiddle", MeshKind::Capsule, hat.main,
             {{side * 0.24f, 0.38f, 0.03f}, {0.12f, 0.09f, 0.12f}, {0, 0, -side * 30}});
        part(hat, hat.model, "HornUpper", MeshKind::Sphere, hat.main,
             {{side * 0.29f, 0.47f, 0}, Vec3(0.09f)});
        part(hat, hat.model, "HornTip", MeshKind::Sphere, hat.accent,
             {{side * 0.3f, 0.53f, -0.02f}, Vec3(0.05f)});
    }
    return finish(hat);
}

eng::Ref<Node> buildBunny(eng::World& world, const HatLook& look) {
    Hat hat = startHat(world, "Bunny", look);
    part(hat, hat.model, "Band", MeshKind::Box, hat.main,
         {{0, 0.3f, 0}, {0.5f, 0.04f, 0.08f}, {0, 0, 0}});
    for (float side : {-1.0f, 1.0f}) {
        // The ear is kept because its inside hangs from it. Scaled by the ear's depth of 0.07, the
        // inside's offset of 0.3 becomes 0.021 and its half depth 0.021, so its front reaches
        // 0.042 against the ear's 0.035 and shows through.
        Node& ear = part(hat, hat.model, "Ear", MeshKind::Capsule, hat.main,
                         {{side * 0.13f, 0.53f, 0}, {0.13f, 0.24f, 0.07f}, {0, 0, -side * 12}});
        // The pink inside faces forward; in the ear's own units, so it leans with it.
        part(hat, ear, "Inside", MeshKind::Capsule, hat.accent,
             {{0, 0, 0.3f}, {0.55f, 0.8f, 0.6f}});
    }
    return finish(hat);
}

eng::Ref<Node> buildHalo(eng::World& world, const SpinningHatLook& look) {
    Hat hat = startHat(world, "Halo", look);
    // The beads hang from a node of their own at the halo's centre, since the spin controller
    // turns its node about that node's up axis.
    Node& ring = world.createTemplateNode("Ring", &hat.model);
    ring.setLocalPosition({0, 0.6f, 0});
    // An even count keeps the colours alternating where the ring closes: bead 15 is accent and
    // bead 0 main. Neighbours are about 0.109 apart and 0.1 across, so they nearly touch.
    constexpr int kBeads = 16;
    for (int i = 0; i < kBeads; ++i) {
        const float radians = glm::radians(360.0f * static_cast<float>(i) / kBeads);
        // Every other bead in the second colour, so that the turning shows.
        part(hat, ring, "Bead", MeshKind::Sphere, i % 2 ? hat.accent : hat.main,
             {{std::sin(radians) * 0.28f, 0, std::cos(radians) * 0.28f}, Vec3(0.1f)});
    }
    ring.add<HeadSkinSpinController>().degreesPerSecond = look.spinSpeed;
    return finish(hat, &ring);
}

eng::Ref<Node> buildPropeller(eng::World& world, const SpinningHatLook& look) {
    Hat hat = startHat(world, "Propeller", look);
    part(hat, hat.model, "Cap", MeshKind::Sphere, hat.main, {{0, 0.26f, 0}, {0.72f, 0.44f, 0.72f}});
    part(hat, hat.model, "Band", MeshKind::Cylinder, hat.accent, disc(0.26f, 0.74f, 0.07f));
    part(hat, hat.model, "Stem", MeshKind::Cylinder, hat.accent, disc(0.52f, 0.04f, 0.12f));
    // Blades and hub turn together about this node, just above the stem's top at 0.58; the cap and
    // stem stay still.
    Node& propeller = world.createTemplateNode("Propeller", &hat.model);
    propeller.setLocalPosition({0, 0.59f, 0});
    // The blades are pitched opposite ways, 12 and -12 degrees, as on a real propeller.
    for (float side : {-1.0f, 1.0f})
        part(hat, propeller, "Blade", MeshKind::Box, side < 0 ? hat.main : hat.accent,
             {{side * 0.15f, 0, 0}, {0.28f, 0.02f, 0.09f}, {side * 12, 0, 0}});
    part(hat, propeller, "Hub", MeshKind::Sphere, hat.accent, {Vec3(0), Vec3(0.07f)});
    propeller.add<HeadSkinSpinController>().degreesPerSecond = look.spinSpeed;
    return finish(hat, &propeller);
}

// ---- reading ----

// Each hat with its built-in colours; the halo and the propeller also spin.
struct HatKind {
    // The name is both the key in the JSON file and the key in byName.
    const char* name;
    HatLook look;
    // Each row sets exactly one of the two builders. A row without build is taken as spinning, and
    // its buildSpinning is called without a null check.
    eng::Ref<Node> (*build)(eng::World&, const HatLook&) = nullptr;
    eng::Ref<Node> (*buildSpinning)(eng::World&, const SpinningHatLook&) = nullptr;
    float spinSpeed = 0;
};

const HatKind kHats[] = {
    {"Cap", {{0.9f, 0.16f, 0.16f, 1}, {0.97f, 0.97f, 0.97f, 1}}, buildCap},
    {"Crown", {{1, 0.8f, 0.2f, 1}, {0.85f, 0.1f, 0.25f, 1}}, buildCrown},
    {"TopHat", {{0.12f, 0.12f, 0.14f, 1}, {0.8f, 0.12f, 0.15f, 1}}, buildTopHat},
    {"Cowboy", {{0.62f, 0.4f, 0.2f, 1}, {0.3f, 0.18f, 0.08f, 1}}, buildCowboy},
    {"Horns", {{0.85f, 0.12f, 0.1f, 1}, {0.3f, 0.05f, 0.05f, 1}}, buildHorns},
    {"Bunny", {{0.97f, 0.97f, 0.97f, 1}, {1, 0.6f, 0.72f, 1}}, buildBunny},
    {"Halo", {{1, 0.92f, 0.45f, 1}, {1, 1, 0.8f, 1}}, nullptr, buildHalo, 90},
    {"Propeller", {{0.2f, 0.5f, 1, 1}, {1, 0.85f, 0.15f, 1}}, nullptr, buildPropeller, 720},
};

// The names come from kHats itself, so a new row is known here without further change.
bool isKnownHat(std::string_view key) {
    for (const HatKind& kind : kHats)
        if (key == kind.name) return true;
    return false;
}

// The type of the look chooses the readFields overload, so spinSpeed is read only for hats passed
// as a SpinningHatLook.
template <class Look>
void readLook(const content::Json& hats, const char* name, Look& look,
              content::Problems& problems) {
    // A missing record is no problem: the look keeps the values the caller put in.
    if (!hats.is_object() || !hats.contains(name)) return;
    const content::Json& json = hats[name];
    if (!json.is_object()) {
        problems.add(kFile, "", name, "expected an object, got " + content::describeType(json));
        return;
    }
    // The reader writes over the look in place, so fields absent from the record keep their
    // built-in values.
    content::FieldReader reader(json, problems, kFile, name);
    readFields(reader, look);
    reader.reportUnknownKeys();
}

}  // namespace

Node* HeadSkinTemplates::find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

HeadSkinTemplates buildHeadSkinTemplates(eng::World& world, const nlohmann::json& headSkins,
                                         content::Problems& problems) {
    content::checkTemplateFile(headSkins, kFile, isKnownHat, problems);
    HeadSkinTemplates t;
    for (const HatKind& kind : kHats) {
        // Each hat gets a fresh copy of its row's look, so nothing read for one hat carries over
        // to the next or into the table.
        if (kind.build) {
            HatLook look = kind.look;
            readLook(headSkins, kind.name, look, problems);
            t.byName[kind.name] = kind.build(world, look);
        } else {
            SpinningHatLook look;
            // This assigns only the colour part; the speed lives outside HatLook and is copied
            // separately. A Propeller record without spinSpeed therefore turns at 720, not at the
            // struct's 90.
            static_cast<HatLook&>(look) = kind.look;
            look.spinSpeed = kind.spinSpeed;
            readLook(headSkins, kind.name, look, problems);
            t.byName[kind.name] = kind.buildSpinning(world, look);
        }
    }
    return t;
}
