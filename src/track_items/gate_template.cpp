/*
 * Turns the gate's JSON record into a template node tree with its MultiplierTriggerController
 * wired up. buildGateTemplate starts from the defaults in GateSettings, lets the readFields
 * overloads replace the values that pass their checks, and hands the result to build, which
 * creates the nodes. The controller later reaches the parts through the references stored here, so
 * a new part that it must show, hide or tint needs a reference too. What hangs below the Scaler
 * node stretches with the panel; number, top bar and posts hang on the gate itself and keep their
 * proportions.
 */
#include "track_items/gate_template.hpp"

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/particle_effect.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "game/content/field_reader.hpp"
#include "game/content/json_file.hpp"
#include "track_items/multiplier_trigger_controller.hpp"

using content::atLeast;
using content::between;

namespace {

constexpr const char* kFile = "templates/gate.json";
constexpr const char* kRecord = "multiplierPrefab";

// Look of the burst shown when the gate is taken; hitBurst copies these values to the particle
// effect.
struct HitBurst {
    int burstCount = 24;
    float lifetime = 0.6f;
    float speed = 4;
    float size = 0.14f;
    float gravity = 6;
    eng::Color color{1, 1, 1, 0.9f};
};

// Defaults for the whole gate, measured from its origin on the track surface. With them the panel
// spans y 0.2 to 2.4, and the posts and top bar end at 2.7.
struct GateSettings {
    // Panel.
    float panelWidth = 2.5f;
    float panelHeight = 2.2f;
    float panelBottom = 0.2f;  // clear of the track surface
    std::string panelSprite = "gate-panel";
    // Sign and number.
    float labelSize = 0.8f;
    // Leans back like the runner's camera looks down (20 degrees), so the text faces it.
    float labelTilt = 20;
    eng::Color labelColor{1, 1, 1, 1};
    // Arrows, flanking the label.
    std::string arrowSprite = "gate-arrow";
    float arrowSize = 0.45f;
    float arrowInset = 0.3f;  // from the panel's side edge to the arrow's centre
    // Bar above the panel and the posts that carry it.
    std::string topBarSprite = "gate-bar";
    float topBarHeight = 0.3f;
    float postWidth = 0.12f;
    eng::Color postColor{0.92f, 0.92f, 0.95f, 1};
    float colliderDepth = 0.3f;
    // [0] growing gates, [1] shrinking gates.
    std::vector<eng::Color> spriteColors{{0.25f, 0.6f, 1, 0.55f}, {1, 0.3f, 0.3f, 0.55f}};
    std::vector<eng::Color> topBarSpriteColors{{0.1f, 0.35f, 0.9f, 1}, {0.8f, 0.1f, 0.1f, 1}};
    // The component's tuning.
    float leftSideCenter = -1.5f;
    // With the gate at x = 1.5, panel and posts reach from 0.13 to 2.87, so a gate on each side
    // leaves 0.26 between them.
    float rightSideCenter = 1.5f;
    float movementDuration = 2;
    eng::Ease movementEase = eng::Ease::InOutQuad;
    HitBurst hitParticles;
};

void readFields(content::FieldReader& r, HitBurst& b) {
    r.read("burstCount", b.burstCount, between(0, 1000));
    r.read("lifetime", b.lifetime, atLeast(0.01));
    r.read("speed", b.speed, atLeast(0));
    r.read("size", b.size, atLeast(0));
    r.read("gravity", b.gravity);
    r.read("color", b.color);
}

// Reads into a copy, so an empty name is reported while the sprite name already in `out` survives.
void readSpriteName(content::FieldReader& r, const char* key, std::string& out) {
    std::string name = out;
    if (!r.read(key, name)) return;
    if (name.empty()) {
        r.report(key, "a sprite name is needed (an empty one draws nothing)");
        return;
    }
    out = name;
}

// Exactly two colours, or the defaults stay: one bad entry must not leave a white tint.
void readColorPair(content::FieldReader& r, const char* key, std::vector<eng::Color>& out) {
    // A bad entry inside the array may be reported while the read as a whole still succeeds, so
    // the problem count is compared too. A new report keeps the default pair.
    const size_t before = r.problems().size();
    std::vector<eng::Color> colors;
    if (!r.read(key, colors) || r.problems().size() != before) return;
    if (colors.size() != 2) {
        r.report(key, "expected 2 colours ([0] growing, [1] shrinking), got " +
                          std::to_string(colors.size()));
        return;
    }
    out = colors;
}

// The panel's sizes and the collider's depth must stay above zero, whereas arrows, top bar and
// posts may shrink to 0. The side centres are read without a range.
void readFields(content::FieldReader& r, GateSettings& s) {
    r.read("panelWidth", s.panelWidth, between(0.1, 5));
    r.read("panelHeight", s.panelHeight, between(0.1, 10));
    r.read("panelBottom", s.panelBottom, between(0, 5));
    readSpriteName(r, "panelSprite", s.panelSprite);
    r.read("labelSize", s.labelSize, between(0.05, 5));
    r.read("labelTilt", s.labelTilt, between(-60, 60));
    r.read("labelColor", s.labelColor);
    readSpriteName(r, "arrowSprite", s.arrowSprite);
    r.read("arrowSize", s.arrowSize, between(0, 5));
    r.read("arrowInset", s.arrowInset, atLeast(0));
    readSpriteName(r, "topBarSprite", s.topBarSprite);
    r.read("topBarHeight", s.topBarHeight, between(0, 5));
    r.read("postWidth", s.postWidth, between(0, 1));
    r.read("postColor", s.postColor);
    r.read("colliderDepth", s.colliderDepth, between(0.01, 5));
    readColorPair(r, "spriteColors", s.spriteColors);
    readColorPair(r, "topBarSpriteColors", s.topBarSpriteColors);
    r.read("leftSideCenter", s.leftSideCenter);
    r.read("rightSideCenter", s.rightSideCenter);
    r.read("movementDuration", s.movementDuration, atLeast(0.01));
    r.read("movementEase", s.movementEase);
    r.read("hitParticles", s.hitParticles);
}

// The size becomes the node's scale, so the sprite itself counts as one unit wide and high around
// `center`.
eng::SpriteRenderer& addSprite(eng::World& world, eng::Node& parent, const std::string& name,
                               const eng::Vec3& center, const eng::Vec2& size,
                               const std::string& spriteName, eng::Color color) {
    eng::Node& n = world.createTemplateNode(name, &parent);
    n.setLocalPosition(center);
    n.setLocalScale(eng::Vec3(size, 1));
    return n.add<eng::SpriteRenderer>(spriteName, color);
}

// Two arrows, left and right of the label, pointing the given ways (degrees about the
// panel normal; 0 points up, 90 points to -x).
std::vector<eng::Ref<eng::SpriteRenderer>> arrowSet(eng::World& world, eng::Node& scaler,
                                                    const GateSettings& s, const char* name,
                                                    float leftTurn, float rightTurn) {
    // Panel width 2.5 and inset 0.3 put the arrows at x = -0.95 and 0.95. Their y of 1.1 is
    // measured from the scaler, which makes them level with the number at 1.3 above the track.
    const float x = s.panelWidth / 2 - s.arrowInset;
    const float y = s.panelHeight / 2;
    std::vector<eng::Ref<eng::SpriteRenderer>> set;
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        // The small negative z puts the arrow just in front of the panel, which faces -z; at equal
        // depth the two would compete for the same pixels.
        eng::SpriteRenderer& arrow = addSprite(
            world, scaler, std::string(name) + (left ? "Left" : "Right"),
            eng::Vec3(left ? -x : x, y, -0.01f), eng::Vec2(s.arrowSize), s.arrowSprite, {});
        arrow.node().setLocalRotation(
            eng::math::angleAxis(left ? leftTurn : rightTurn, eng::math::kForward));
        set.push_back(eng::Ref<eng::SpriteRenderer>(arrow));
    }
    return set;
}

// `height` is the full height of the post: the box is centred on its node, so raising it by half
// stands its foot on the track. The mesh joins controller.meshes, whose materials InitMultiplier
// moves to the gate's render queue.
void addPost(eng::World& world, eng::Node& gate, const char* name, float x, float height,
             const GateSettings& s, MultiplierTriggerController& controller) {
    eng::Node& post = world.createTemplateNode(name, &gate);
    post.setLocalPosition(eng::Vec3(x, height / 2, 0));
    post.setLocalScale(eng::Vec3(s.postWidth, height, s.postWidth));
    auto& mesh = post.add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Box),
                                             eng::makeToonMaterial("GatePost", s.postColor));
    controller.meshes.push_back(eng::Ref<eng::MeshRenderer>(mesh));
}

// Returns the node inactive; OnAwardedHit activates it when the gate is taken.
eng::Node& hitBurst(eng::World& world, eng::Node& gate, const eng::Vec3& at, const HitBurst& b) {
    eng::Node& n = world.createTemplateNode("HitParticles", &gate);
    n.setLocalPosition(at);
    auto& e = n.add<eng::ParticleEffect>();
    e.burstCount = b.burstCount;
    e.lifetime = b.lifetime;
    e.speed = b.speed;
    e.size = b.size;
    e.gravity = b.gravity;
    e.color = b.color;
    // Left where the gate was taken, even if the gate slides on.
    e.worldSpace = true;
    e.material = std::make_shared<eng::Material>("GateHitParticles", eng::ShaderKind::Particle);
    e.material->setColor(eng::prop::kColor, b.color);
    n.setActive(false);
    return n;
}

// Builds the tree from the root down, since each node needs its parent, and fills the controller's
// references on the way. Text, tints and arrow visibility are only placeholders here:
// InitMultiplier chooses them for each gate.
eng::Node& build(eng::World& world, const GateSettings& s) {
    eng::Node& gate = world.createTemplateNode("MultiplierGate");
    auto& c = gate.add<MultiplierTriggerController>();
    c.spriteColors = s.spriteColors;
    c.topBarSpriteColors = s.topBarSpriteColors;
    c.leftSideCenter = s.leftSideCenter;
    c.rightSideCenter = s.rightSideCenter;
    c.movementDuration = s.movementDuration;
    c.movementEase = s.movementEase;

    // By default the top is 0.2 + 2.2 = 2.4 and the middle 0.2 + 1.1 = 1.3.
    const float panelTop = s.panelBottom + s.panelHeight;
    const float panelMiddle = s.panelBottom + s.panelHeight / 2;
    // In front of the panel by enough that the tilted text never cuts into it.
    const float tilt = s.labelTilt * std::numbers::pi_v<float> / 180;
    // Tilting moves one edge of the text towards the panel by half its size times the sine of the
    // angle. Size 0.8 at 20 degrees gives 0.4 * 0.342 + 0.05, so the text stands about 0.19 in
    // front. abs covers a label tilted the other way.
    const float labelZ = -(s.labelSize / 2 * std::abs(std::sin(tilt)) + 0.05f);

    // Reaches down to the track, so that a runner of any size meets it.
    gate.setLayer(world.layer("Trigger"));
    // A height of panelTop centred at half of it covers y 0 to 2.4, including the gap under the
    // panel. The box belongs to the gate, so UpdateScale does not change its height.
    auto& box = gate.add<eng::BoxCollider>(eng::Vec3(s.panelWidth, panelTop, s.colliderDepth),
                                           eng::Vec3(0, panelTop / 2, 0));
    box.setTrigger(true);
    c.collider = box;

    // The scaler's origin is the panel's lower edge, so scaling its y makes the panel grow upwards
    // and leaves the gap below it as it is.
    eng::Node& scaler = world.createTemplateNode("Scaler", &gate);
    scaler.setLocalPosition(eng::Vec3(0, s.panelBottom, 0));
    c.scaler = scaler;
    c.sprite = addSprite(world, scaler, "Panel", eng::Vec3(0, s.panelHeight / 2, 0),
                         eng::Vec2(s.panelWidth, s.panelHeight), s.panelSprite, s.spriteColors[0]);
    // An empty marker in the stretched space. UpdateScale copies its world position to the number,
    // which hangs on the gate because the scaler would stretch its glyphs as well.
    eng::Node& textPosition = world.createTemplateNode("TextPosition", &scaler);
    textPosition.setLocalPosition(eng::Vec3(0, s.panelHeight / 2, labelZ));
    c.textPosition = textPosition;
    // Marks the panel's upper edge for the top bar in the same way; the bar rides up and keeps its
    // thickness.
    eng::Node& topBarPosition = world.createTemplateNode("TopBarPosition", &scaler);
    topBarPosition.setLocalPosition(eng::Vec3(0, s.panelHeight, 0));
    c.topBarPosition = topBarPosition;
    // The four sets share the same two places, so only one may be visible at a time;
    // SetActiveSprites sees to that.
    c.tallerSprites = arrowSet(world, scaler, s, "Taller", 0, 0);
    c.shorterSprites = arrowSet(world, scaler, s, "Shorter", 180, 180);
    c.widerSprites = arrowSet(world, scaler, s, "Wider", 90, -90);      // outwards
    c.thinnerSprites = arrowSet(world, scaler, s, "Thinner", -90, 90);  // inwards

    eng::Node& number = world.createTemplateNode("NumberText", &gate);
    number.setLocalPosition(eng::Vec3(0, panelMiddle, labelZ));
    number.setLocalEulerAngles(eng::Vec3(s.labelTilt, 0, 0));
    auto& label = number.add<eng::TextLabel>("+0");
    label.size = s.labelSize;
    label.color = s.labelColor;
    c.numberTexts = {eng::Ref<eng::TextLabel>(label)};

    eng::Node& topBar = world.createTemplateNode("TopBar", &gate);
    topBar.setLocalPosition(eng::Vec3(0, panelTop, 0));
    c.topBarContainer = topBar;
    // The bar covers the posts too: 2.5 + 2 * 0.12 = 2.74 wide. Its sprite sits half its height
    // above the container, so the container's y is the bar's lower edge.
    c.topBarSprite =
        addSprite(world, topBar, "TopBarSprite", eng::Vec3(0, s.topBarHeight / 2, -0.005f),
                  eng::Vec2(s.panelWidth + 2 * s.postWidth, s.topBarHeight), s.topBarSprite,
                  s.topBarSpriteColors[0]);

    // Posts of width 0 are left out altogether. Otherwise they stand against the panel's sides, at
    // 1.25 + 0.06 = 1.31 from the middle, and reach the top of the bar at 2.4 + 0.3 = 2.7.
    if (s.postWidth > 0) {
        const float x = s.panelWidth / 2 + s.postWidth / 2;
        const float height = panelTop + s.topBarHeight;
        addPost(world, gate, "PostLeft", -x, height, s, c);
        addPost(world, gate, "PostRight", x, height, s, c);
    }

    c.hitParticles = hitBurst(world, gate, eng::Vec3(0, panelMiddle, 0), s.hitParticles);
    eng::Node& rayOrigin = world.createTemplateNode("TrackRaycastOrigin", &gate);
    rayOrigin.setLocalPosition(eng::Vec3(0, 0.5f, 0));
    c.trackRaycastOrigin = rayOrigin;
    return gate;
}

}  // namespace

eng::Node& buildGateTemplate(eng::World& world, const nlohmann::json& gateJson,
                             content::Problems& problems) {
    GateSettings settings;
    const bool isObject = content::checkTemplateFile(
        gateJson, kFile, [](std::string_view key) { return key == kRecord; }, problems);
    // Without a usable object or without the record the read is skipped, and build still runs on
    // the defaults.
    if (isObject && gateJson.contains(kRecord))
        content::readRecord(gateJson[kRecord], settings, problems, kFile, kRecord);
    return build(world, settings);
}
