/*
 * Turns the pickups JSON into template nodes that the caller receives as handles. For each
 * template, buildPickupTemplates starts from settings holding the built-in look, lets readTemplate
 * overwrite them from the matching record, and passes them to a build function that assembles
 * nodes, meshes, trigger and controller. Problems found in the data are collected in `problems`
 * and do not stop the building, so each template exists whatever the JSON holds. The gem must be
 * built before the gem stack, which keeps a handle to it.
 */
#include "track_items/pickup_templates.hpp"

#include <memory>
#include <string>
#include <string_view>

#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "game/content/field_reader.hpp"
#include "game/content/json_file.hpp"
#include "track_items/booster_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/gem_stack_controller.hpp"
#include "track_items/pickup_shapes.hpp"
#include "track_items/power_up_controller.hpp"

using content::atLeast;
using content::between;

namespace {

using eng::Color;
using eng::Node;
using eng::Vec3;
using PowerUpType = PowerUpController::PowerUpType;
using BoosterType = BoosterController::BoosterType;

constexpr const char* kFile = "templates/pickups.json";
// The same queue number as MultiplierTriggerController::kRenderQueue, given to each material made
// here, the transparent bubble included.
constexpr int kRenderQueue = 1998;

// ---- settings ----

struct SlideSettings {
    float movementDuration = 2;
    eng::Ease movementEase = eng::Ease::InOutQuad;
};

// The defaults place the gem from 0.4 to 0.9 above the track (0.65 plus or minus half of 0.5),
// inside a trigger sphere reaching from 0.2 to 1.1.
struct GemSettings {
    float height = 0.5f;
    float width = 0.42f;
    float lift = 0.65f;  // centre above the track
    float triggerRadius = 0.45f;
    Color color{0.1f, 0.85f, 1, 1};
    Color facetColor{0.7f, 1, 1, 1};
};

struct GemStackSettings {
    SlideSettings slide;
};

// The two colours are placeholders: buildPickupTemplates fills them from kPowerUps before the
// record is read, so a record without colours keeps the tint of its kind. With the default sizes
// the 0.7 icon sits in a bubble 0.9 across, and the trigger reaches 0.05 beyond the bubble.
struct PowerUpSettings {
    Color color{};
    Color bubbleColor{};
    float bubbleRadius = 0.45f;
    float iconSize = 0.7f;
    float lift = 0.55f;
    float triggerRadius = 0.5f;
    SlideSettings slide;
};

// As with the power-ups, the colours come from the kind's table entry (kBoosters) before the
// record is read.
struct BoosterSettings {
    Color color{};
    Color accentColor{};
    float height = 0.6f;
    float lift = 0.7f;
    float triggerRadius = 0.5f;
    float boosterDuration = 4;
    float rotationSpeed = 100;
    float hitScaleDown = 0.75f;
    float floatDistance = 0.5f;
    SlideSettings slide;
};

// Shared by the gem stack, the power-ups and the boosters, so the slide keys and their limits are
// the same in each of those records. The single gem has no slide settings.
void readSlide(content::FieldReader& r, SlideSettings& s) {
    r.read("movementDuration", s.movementDuration, atLeast(0));
    r.read("movementEase", s.movementEase);
}

void readFields(content::FieldReader& r, GemSettings& s) {
    // The sizes become node scales in buildGem, so the lower bound keeps the mesh from being
    // flattened to nothing.
    r.read("height", s.height, between(0.05, 5));
    r.read("width", s.width, between(0.05, 5));
    r.read("lift", s.lift, between(0, 5));
    r.read("triggerRadius", s.triggerRadius, between(0.01, 5));
    r.read("color", s.color);
    r.read("facetColor", s.facetColor);
}

void readFields(content::FieldReader& r, GemStackSettings& s) {
    readSlide(r, s.slide);
}

void readFields(content::FieldReader& r, PowerUpSettings& s) {
    r.read("color", s.color);
    r.read("bubbleColor", s.bubbleColor);
    r.read("bubbleRadius", s.bubbleRadius, between(0.05, 5));
    r.read("iconSize", s.iconSize, between(0.05, 5));
    r.read("lift", s.lift, between(0, 5));
    r.read("triggerRadius", s.triggerRadius, between(0.01, 5));
    readSlide(r, s.slide);
}

void readFields(content::FieldReader& r, BoosterSettings& s) {
    r.read("color", s.color);
    r.read("accentColor", s.accentColor);
    r.read("height", s.height, between(0.05, 5));
    r.read("lift", s.lift, between(0, 5));
    r.read("triggerRadius", s.triggerRadius, between(0.01, 5));
    r.read("boosterDuration", s.boosterDuration, atLeast(0.01));
    // Read without a range, as is floatDistance below, so zero and negative numbers are accepted
    // for both.
    r.read("rotationSpeed", s.rotationSpeed);
    r.read("hitScaleDown", s.hitScaleDown, atLeast(0));
    r.read("floatDistance", s.floatDistance);
    readSlide(r, s.slide);
}

// The type of `settings` picks the readFields overload, so a new kind of template needs its own
// struct and overload. `settings` must already hold the defaults: a record that is not an object
// is reported and leaves them untouched, and a field missing from the record is no error.
template <class Settings>
void readTemplate(const content::Json& json, std::string_view path, std::string_view key,
                  Settings& settings, content::Problems& problems) {
    if (!json.is_object()) {
        problems.add(kFile, path, key, "expected an object, got " + content::describeType(json));
        return;
    }
    content::FieldReader reader(json, problems, kFile, content::joinPath(path, key));
    readFields(reader, settings);
    reader.reportUnknownKeys();
}

// ---- building ----

std::shared_ptr<eng::Material> material(const std::string& name, eng::ShaderKind shader,
                                        Color color) {
    std::shared_ptr<eng::Material> m;
    // Toon materials get their colour through the factory; the other kinds are created bare and
    // need the colour property set by hand.
    if (shader == eng::ShaderKind::Toon) {
        m = eng::makeToonMaterial(name, color, 0.65f);
    } else {
        m = std::make_shared<eng::Material>(name, shader);
        m->setColor(eng::prop::kColor, color);
    }
    m->setRenderQueue(kRenderQueue);
    return m;
}

// Lets a part name just what differs from the identity: {} leaves it at its parent's origin,
// unscaled and unturned.
struct Pose {
    Vec3 position{0};
    Vec3 scale{1};
    Vec3 euler{0};
};

// Position, scale and rotation are relative to `parent`. The scale acts along the mesh's own axes
// before the rotation, so a pyramid laid on its side still takes its length from the y scale.
eng::MeshRenderer& part(eng::World& world, Node& parent, const char* name,
                        std::shared_ptr<const eng::Mesh> mesh, std::shared_ptr<eng::Material> look,
                        const Pose& pose) {
    Node& n = world.createTemplateNode(name, &parent);
    n.setLocalPosition(pose.position);
    n.setLocalScale(pose.scale);
    n.setLocalEulerAngles(pose.euler);
    return n.add<eng::MeshRenderer>(std::move(mesh), std::move(look));
}

std::shared_ptr<const eng::Mesh> box() {
    return eng::Mesh::primitive(eng::MeshKind::Box);
}

// The root of a pickup: on the "Trigger" layer, with its trigger sphere at the centre of
// the visible part.
Node& pickupRoot(eng::World& world, const char* name, float radius, float lift,
                 eng::SphereCollider*& trigger) {
    // The root stays at the track surface and just the sphere is raised by `lift`. Callers must
    // raise the visible part by the same amount, or trigger and model drift apart. `trigger` is an
    // output, handed on to the controller on this same node.
    Node& root = world.createTemplateNode(name);
    root.setLayer(world.layer("Trigger"));
    trigger = &root.add<eng::SphereCollider>(radius, Vec3(0, lift, 0));
    trigger->setTrigger(true);
    return root;
}

Node& buildGem(eng::World& world, const GemSettings& s) {
    eng::SphereCollider* trigger = nullptr;
    Node& root = pickupRoot(world, "Gem", s.triggerRadius, s.lift, trigger);
    Node& rotator = world.createTemplateNode("Rotator", &root);
    // Raised here rather than on the mesh, so a turn of the rotator spins the gem about its own
    // centre. The mesh is one unit in size, which makes the scale below its real width and height.
    rotator.setLocalPosition({0, s.lift, 0});
    // White, so the facets' own colours show.
    auto& renderer = part(world, rotator, "Mesh", pickup_shapes::gem(s.color, s.facetColor),
                          material("Gem", eng::ShaderKind::Matcap, Color{}),
                          {{0, 0, 0}, {s.width, s.height, s.width}});
    auto& gem = root.add<GemController>();
    gem.collider = *trigger;
    gem.rotator = rotator;
    gem.mesh = renderer;
    return root;
}

// The stack has no mesh or trigger of its own, just a handle to the gem template, so changes to
// the gem's settings reach stacked gems as well.
Node& buildGemStack(eng::World& world, const GemStackSettings& s, Node& gemTemplate) {
    Node& root = world.createTemplateNode("GemStack");
    auto& stack = root.add<GemStackController>();
    stack.movementDuration = s.slide.movementDuration;
    stack.movementEase = s.slide.movementEase;
    stack.gemPrefab = gemTemplate;
    return root;
}

// The icon one unit across, centred on `icon`. Up and down arrows read from every side; the
// sideways pair reads for most of a turn, and the bubble's tint tells the kind in between.
void buildPowerUpIcon(eng::World& world, Node& icon, PowerUpType type,
                      const std::shared_ptr<eng::Material>& look) {
    const auto head = pickup_shapes::pyramid();
    if (type == PowerUpType::Taller || type == PowerUpType::Shorter) {
        Node& arrow = world.createTemplateNode("Arrow", &icon);
        if (type == PowerUpType::Shorter) arrow.setLocalEulerAngles({0, 0, 180});
        // The shaft runs from -0.46 to 0.10 and the head from 0.08 to 0.50, overlapping by 0.02 so
        // that no gap shows. Shorter is the same arrow turned half round about z.
        part(world, arrow, "Shaft", box(), look, {{0, -0.18f, 0}, {0.18f, 0.56f, 0.18f}});
        part(world, arrow, "Head", head, look, {{0, 0.08f, 0}, {0.5f, 0.42f, 0.5f}});
        return;
    }
    const bool outwards = type == PowerUpType::Wider;
    // Both arms are modelled along +x; the yaw of 180 turns the second one to -x, so one set of
    // numbers serves both sides.
    for (float yaw : {0.0f, 180.0f}) {
        Node& arm = world.createTemplateNode("Arm", &icon);
        arm.setLocalEulerAngles({0, yaw, 0});
        if (outwards) {
            // The shaft covers x 0.04 to 0.30. The head's -90 degree turn points its apex along
            // +x, from a base at 0.28 to a tip at 0.50.
            part(world, arm, "Shaft", box(), look, {{0.17f, 0, 0}, {0.26f, 0.15f, 0.15f}});
            part(world, arm, "Head", head, look,
                 {{0.28f, 0, 0}, {0.38f, 0.22f, 0.38f}, {0, 0, -90}});
        } else {
            // Mirrored to point inwards: the shaft covers 0.24 to 0.50 and the head's apex ends at
            // 0.02, inside the centre line, which reaches 0.035 to each side.
            part(world, arm, "Shaft", box(), look, {{0.37f, 0, 0}, {0.26f, 0.15f, 0.15f}});
            part(world, arm, "Head", head, look,
                 {{0.24f, 0, 0}, {0.38f, 0.22f, 0.38f}, {0, 0, 90}});
        }
    }
    // Squeezed onto a line.
    if (!outwards) part(world, icon, "Line", box(), look, {{0, 0, 0}, {0.07f, 0.6f, 0.07f}});
}

Node& buildPowerUp(eng::World& world, const char* name, PowerUpType type,
                   const PowerUpSettings& s) {
    eng::SphereCollider* trigger = nullptr;
    Node& root = pickupRoot(world, name, s.triggerRadius, s.lift, trigger);
    Node& rotator = world.createTemplateNode("Rotator", &root);
    rotator.setLocalPosition({0, s.lift, 0});
    auto& controller = root.add<PowerUpController>();
    controller.powerupType = type;
    controller.collider = *trigger;
    controller.rotator = rotator;
    controller.movementDuration = s.slide.movementDuration;
    controller.movementEase = s.slide.movementEase;

    Node& icon = world.createTemplateNode("Icon", &rotator);
    icon.setLocalScale(s.iconSize);
    // The icon's parts share this one material, so a change to it recolours the whole icon; the
    // bubble has its own.
    buildPowerUpIcon(world, icon, type, material(name, eng::ShaderKind::Toon, s.color));
    part(world, rotator, "Bubble", eng::Mesh::primitive(eng::MeshKind::Sphere),
         material(std::string(name) + " bubble", eng::ShaderKind::Transparent, s.bubbleColor),
         {{0, 0, 0}, Vec3(2 * s.bubbleRadius)});
    std::vector<eng::MeshRenderer*> renderers;
    // Collected from the rotator after icon and bubble are in place; a part added below this point
    // would be missing from the controller's `meshes`.
    rotator.getAllInChildren(renderers, true);
    for (eng::MeshRenderer* r : renderers)
        controller.meshes.push_back(*r);
    return root;
}

// A shield one unit tall with a cross on it, facing the runner.
void buildShieldModel(eng::World& world, Node& model, const BoosterSettings& s) {
    // The emblem is 0.16 deep and the cross bars 0.2, so the cross stands 0.02 proud of both faces
    // instead of sharing their plane, where the two colours would flicker.
    auto face = material("Shield", eng::ShaderKind::Toon, s.color);
    auto cross = material("Shield cross", eng::ShaderKind::Toon, s.accentColor);
    part(world, model, "Emblem",
         pickup_shapes::prism(
             {{-0.42f, 0.5f}, {0.42f, 0.5f}, {0.42f, 0.05f}, {0, -0.5f}, {-0.42f, 0.05f}}, 0.16f),
         face, {});
    part(world, model, "CrossUpright", box(), cross, {{0, 0.02f, 0}, {0.12f, 0.72f, 0.2f}});
    part(world, model, "CrossBar", box(), cross, {{0, 0.2f, 0}, {0.64f, 0.12f, 0.2f}});
}

// An hourglass one unit tall: two glass pyramids tip to tip between plates on four posts.
void buildHourglassModel(eng::World& world, Node& model, const BoosterSettings& s) {
    auto glass = material("Hourglass glass", eng::ShaderKind::Toon, s.color);
    auto frame = material("Hourglass frame", eng::ShaderKind::Toon, s.accentColor);
    const auto bulb = pickup_shapes::pyramid();
    // The lower bulb rises from -0.4 to its apex at 0. The upper one is turned over about x, so
    // from a base at 0.4 it comes down to the same point. The plates fill the last 0.1 at each
    // end, and the 0.8 posts fit exactly between them.
    part(world, model, "LowerBulb", bulb, glass, {{0, -0.4f, 0}, {0.5f, 0.4f, 0.5f}});
    part(world, model, "UpperBulb", bulb, glass, {{0, 0.4f, 0}, {0.5f, 0.4f, 0.5f}, {180, 0, 0}});
    part(world, model, "Top", box(), frame, {{0, 0.45f, 0}, {0.7f, 0.1f, 0.7f}});
    part(world, model, "Bottom", box(), frame, {{0, -0.45f, 0}, {0.7f, 0.1f, 0.7f}});
    for (float x : {-0.28f, 0.28f})
        for (float z : {-0.28f, 0.28f})
            part(world, model, "Post", box(), frame, {{x, 0, z}, {0.06f, 0.8f, 0.06f}});
}

Node& buildBooster(eng::World& world, BoosterType type, const BoosterSettings& s) {
    // Anything other than Shield is named and modelled as the Time booster, so a third type would
    // need its own branch here and below.
    const bool shield = type == BoosterType::Shield;
    eng::SphereCollider* trigger = nullptr;
    Node& root = pickupRoot(world, shield ? "BoosterShield" : "BoosterTime", s.triggerRadius,
                            s.lift, trigger);
    Node& container = world.createTemplateNode("MeshContainerBase", &root);
    container.setLocalPosition({0, s.lift, 0});
    Node& mesh = world.createTemplateNode("Mesh", &container);
    Node& model = world.createTemplateNode("Model", &mesh);
    // The model is one unit tall, so this scale is its height. It sits on the innermost node,
    // which leaves the container and mesh nodes given to the controller at scale 1.
    model.setLocalScale(s.height);
    if (shield)
        buildShieldModel(world, model, s);
    else
        buildHourglassModel(world, model, s);

    auto& booster = root.add<BoosterController>();
    booster.boosterType = type;
    booster.boosterDuration = s.boosterDuration;
    booster.trigger = *trigger;
    booster.meshContainerBase = container;
    booster.mesh = mesh;
    booster.rotationSpeed = s.rotationSpeed;
    booster.hitScaleDown = s.hitScaleDown;
    booster.floatDistance = s.floatDistance;
    booster.movementDuration = s.slide.movementDuration;
    booster.movementEase = s.slide.movementEase;
    return root;
}

// `key` is the record's name in the JSON; `name` becomes the root node's name and the start of the
// material names. The colours are defaults that a record may replace.
struct PowerUpKind {
    const char* key;
    const char* name;
    PowerUpType type;
    Color color, bubbleColor;
};

// The tints match the power-up bursts of the same kinds.
constexpr PowerUpKind kPowerUps[] = {
    {"powerupTallerPrefab",
     "PowerUpTaller",
     PowerUpType::Taller,
     {0.4f, 1, 0.45f, 1},
     {0.55f, 1, 0.6f, 0.28f}},
    {"powerupShorterPrefab",
     "PowerUpShorter",
     PowerUpType::Shorter,
     {1, 0.35f, 0.35f, 1},
     {1, 0.55f, 0.55f, 0.28f}},
    {"powerupWiderPrefab",
     "PowerUpWider",
     PowerUpType::Wider,
     {0.35f, 0.7f, 1, 1},
     {0.55f, 0.8f, 1, 0.28f}},
    {"powerupThinnerPrefab",
     "PowerUpThinner",
     PowerUpType::Thinner,
     {1, 0.65f, 0.2f, 1},
     {1, 0.8f, 0.5f, 0.28f}},
};

// `key` is looked up inside the boosterPrefabs record, not at the top level. The order of
// kBoosters does not matter, since results are stored by `type`.
struct BoosterKind {
    const char* key;
    BoosterType type;
    Color color, accentColor;
};

constexpr BoosterKind kBoosters[] = {
    {"Shield", BoosterType::Shield, {0.2f, 0.45f, 1, 1}, {0.92f, 0.96f, 1, 1}},
    {"Time", BoosterType::Time, {1, 0.85f, 0.15f, 1}, {0.55f, 0.33f, 0.12f, 1}},
};

// Power-up keys come from kPowerUps, so a new entry there is recognised without a change here; the
// other three names are spelled out.
bool isKnownTemplate(std::string_view key) {
    if (key == "gemPrefab" || key == "gemStackPrefab" || key == "boosterPrefabs") return true;
    for (const PowerUpKind& kind : kPowerUps)
        if (key == kind.key) return true;
    return false;
}

// Null when `json` is not an object or lacks the key. The contains test must come first, because
// the const operator[] requires the key to exist. The pointer leads into `json` and is valid only
// while that lives. A key holding a JSON null still gives a pointer, and readTemplate then reports
// it.
const content::Json* record(const content::Json& json, const char* key) {
    return json.is_object() && json.contains(key) ? &json[key] : nullptr;
}

}  // namespace

PickupTemplates buildPickupTemplates(eng::World& world, const nlohmann::json& pickups,
                                     content::Problems& problems) {
    // Problems with the file as a whole do not end the function: if `pickups` is not an object,
    // record returns null throughout and the built-in looks are used.
    content::checkTemplateFile(pickups, kFile, isKnownTemplate, problems);

    PickupTemplates t;
    GemSettings gem;
    if (auto* json = record(pickups, "gemPrefab"))
        readTemplate(*json, "", "gemPrefab", gem, problems);
    Node& gemTemplate = buildGem(world, gem);
    t.gemPrefab = gemTemplate;

    GemStackSettings stack;
    if (auto* json = record(pickups, "gemStackPrefab"))
        readTemplate(*json, "", "gemStackPrefab", stack, problems);
    t.gemStackPrefab = buildGemStack(world, stack, gemTemplate);

    // Paired with kPowerUps by index, so both must keep the order Taller, Shorter, Wider, Thinner
    // and the same length. The loop counts kPowerUps, and an extra entry there would run past this
    // array.
    eng::Ref<Node>* powerUps[] = {&t.powerupTallerPrefab, &t.powerupShorterPrefab,
                                  &t.powerupWiderPrefab, &t.powerupThinnerPrefab};
    for (size_t i = 0; i < std::size(kPowerUps); ++i) {
        const PowerUpKind& kind = kPowerUps[i];
        PowerUpSettings settings;
        settings.color = kind.color;
        settings.bubbleColor = kind.bubbleColor;
        if (auto* json = record(pickups, kind.key))
            readTemplate(*json, "", kind.key, settings, problems);
        *powerUps[i] = buildPowerUp(world, kind.name, kind.type, settings);
    }

    const content::Json* boosters = record(pickups, "boosterPrefabs");
    if (boosters && !boosters->is_object()) {
        problems.add(kFile, "", "boosterPrefabs",
                     "expected an object, got " + content::describeType(*boosters));
        // Treated as absent from here on, so the loop over items is skipped and both boosters are
        // built from their defaults.
        boosters = nullptr;
    }
    // A misspelt booster name is reported here and otherwise ignored; the booster it was meant for
    // keeps its defaults. The names repeat the keys of kBoosters and must change with them.
    if (boosters)
        for (auto& [key, value] : boosters->items())
            if (key != "Shield" && key != "Time")
                problems.add(kFile, "boosterPrefabs", key, "unknown booster type");
    for (const BoosterKind& kind : kBoosters) {
        BoosterSettings settings;
        settings.color = kind.color;
        settings.accentColor = kind.accentColor;
        if (boosters)
            if (auto* json = record(*boosters, kind.key))
                readTemplate(*json, "boosterPrefabs", kind.key, settings, problems);
        // The enum value is the array index, so the types must stay within 0 and 1 for the two
        // slots.
        t.boosterPrefabs[static_cast<size_t>(kind.type)] = buildBooster(world, kind.type, settings);
    }
    return t;
}
