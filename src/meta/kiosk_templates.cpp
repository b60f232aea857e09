/*
 * Builds the one kiosk template from parsed JSON: a look, which sets sizes and colours, and a
 * table of offers, which is copied unchanged into the controller. buildKioskTemplates reads both,
 * checks that each kiosk type has an offer, and then calls buildKiosk whether or not problems were
 * found, so callers have to consult the Problems list to learn if the content was good. buildKiosk
 * lays out the label groups for all kinds of offer at once and gives the controller references to
 * them.
 */
#include "meta/kiosk_templates.hpp"

#include <algorithm>

#include "engine/core/json_read.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "game/content/bounded_read.hpp"
#include "game/content/field_reader.hpp"
#include "meta/meta_button_popup_controller.hpp"
#include "meta/town_shapes.hpp"

using content::between;
using Kiosk = MetaRvKioskController;
using Offer = Kiosk::RvTypeProperties;
using RvType = Kiosk::KioskRvType;
using Config = Kiosk::ControlsConfig;

// Serves both directions: it reads rvType from an offer and names the type in the message about a
// missing offer. A new type needs an entry here and an offer in the JSON.
content::EnumNames<RvType> enumNames(RvType) {
    static constexpr content::EnumName<RvType> names[] = {
        {"SizeUp100", RvType::SizeUp100},
        {"SizeUp150", RvType::SizeUp150},
        {"SizeUp200", RvType::SizeUp200},
        {"SizeUp250", RvType::SizeUp250},
        {"GetTaller100", RvType::GetTaller100},
        {"GetTaller125", RvType::GetTaller125},
        {"GetTaller150", RvType::GetTaller150},
        {"GetWider100", RvType::GetWider100},
        {"GetWider125", RvType::GetWider125},
        {"GetWider150", RvType::GetWider150},
        {"KeepSizeOnNextLevel", RvType::KeepSizeOnNextLevel}};
    return names;
}

// An offer states its controlsConfig separately from its rvType and nothing here derives one from
// the other, so whoever edits the table must keep the two in step.
content::EnumNames<Config> enumNames(Config) {
    static constexpr content::EnumName<Config> names[] = {
        {"IsSingleUpgradeTaller", Config::IsSingleUpgradeTaller},
        {"IsSingleUpgradeWider", Config::IsSingleUpgradeWider},
        {"IsDoubleUpgrade", Config::IsDoubleUpgrade},
        {"IsKeepSize", Config::IsKeepSize}};
    return names;
}

namespace {

constexpr const char* kFile = "templates/kiosks.json";
// One offer per type is all a table needs; a few repeats are tolerated (the first wins).
constexpr size_t kMostOffers = 2 * Kiosk::kRvTypeCount;
// More units than a whole level's gates would give is no boost but a typo.
constexpr int kMostUnits = 100;

}  // namespace

// Offer records are read straight into the kiosk's own record type, so the reader lives
// beside it.
void readFields(content::FieldReader& r, Offer& o) {
    r.read("rvType", o.rvType);
    r.read("controlsConfig", o.controlsConfig);
    // Cleared first so that the record type's own default cannot pass for a name given in the
    // JSON; an offer without the key is then judged by an empty name.
    o.rvPlacementName.clear();
    r.read("rvPlacementName", o.rvPlacementName);
    if (!Kiosk::IsKioskPlacement(o.rvPlacementName))
        r.report("rvPlacementName",
                 eng::shortQuote(o.rvPlacementName) + " is none of the eleven kiosk placements");
    r.read("titleText", o.titleText);
    r.read("fillColor", o.fillColor);
    r.read("firstUpgradeCount", o.firstUpgradeCount, between(0, kMostUnits));
    r.read("secondUpgradeCount", o.secondUpgradeCount, between(0, kMostUnits));
}

namespace {

struct LookSettings {
    float padSize = 2.4f;
    eng::Color rimColor{0.97f, 0.97f, 0.95f, 1};
    eng::Color standColor{0.95f, 0.85f, 0.35f, 1};
    eng::Color tallerIconColor{0.3f, 0.85f, 0.4f, 1};
    eng::Color widerIconColor{0.3f, 0.6f, 1, 1};
    eng::Color labelColor{1, 1, 1, 1};
    float titleSize = 0.45f;
    float countSize = 0.4f;
    std::string keepSizeCaption = "保持大小下一关";
    // The video card: its centre (height, depth) on the kiosk, its lean back towards the
    // town camera, and its size.
    eng::Vec2 cardPosition{1.3f, -2};
    float cardTilt = 50;
    float cardScale = 1.4f;
};

void readFields(content::FieldReader& r, LookSettings& s) {
    r.read("padSize", s.padSize, between(1, 6));
    r.read("rimColor", s.rimColor);
    r.read("standColor", s.standColor);
    r.read("tallerIconColor", s.tallerIconColor);
    r.read("widerIconColor", s.widerIconColor);
    r.read("labelColor", s.labelColor);
    r.read("titleSize", s.titleSize, between(0.05, 2));
    r.read("countSize", s.countSize, between(0.05, 2));
    r.read("keepSizeCaption", s.keepSizeCaption);
    r.read("cardPosition", s.cardPosition);
    // Degrees about the x axis: 0 leaves the card upright and 90 lays it flat.
    r.read("cardTilt", s.cardTilt, between(0, 90));
    r.read("cardScale", s.cardScale, between(0.2, 4));
}

using town_shapes::box;

// The text starts empty; a caller that wants fixed words sets them on the returned label, as the
// keep-size caption does.
eng::TextLabel& label(eng::World& world, eng::Node& parent, const std::string& name,
                      const eng::Vec3& at, float size, eng::Color color) {
    eng::Node& n = world.createTemplateNode(name, &parent);
    n.setLocalPosition(at);
    n.setLocalEulerAngles(eng::Vec3(60, 0, 0));  // lies back towards the town camera
    auto& l = n.add<eng::TextLabel>("");
    l.size = size;
    l.color = color;
    return l;
}

// An upright capsule for "taller", a squat one for "wider".
eng::Node& icon(eng::World& world, eng::Node& parent, const std::string& name, bool taller,
                const eng::Vec3& at, eng::Color color) {
    return box(world, parent, name, at,
               taller ? eng::Vec3(0.18f, 0.5f, 0.18f) : eng::Vec3(0.45f, 0.2f, 0.2f), color,
               eng::MeshKind::Capsule);
}

eng::Node& buildKiosk(eng::World& world, const LookSettings& s, const std::vector<Offer>& offers) {
    eng::Node& root = world.createTemplateNode("MetaRvKiosk");
    auto& k = root.add<Kiosk>();
    k.rvTypeProperties = offers;
    const float half = s.padSize / 2;
    // The trigger volume sits on the root and not under Footprint, so deactivating the footprint
    // at the end does not switch the volume off.
    root.setLayer(world.layer("Trigger"));
    auto& volume =
        root.add<eng::BoxCollider>(eng::Vec3(s.padSize, 2, s.padSize), eng::Vec3(0, 1, 0));
    volume.setTrigger(true);

    eng::Node& footprint = world.createTemplateNode("Footprint", &root);
    k.footprint = footprint;
    box(world, footprint, "Rim", {0, 0.03f, 0}, {s.padSize, 0.06f, s.padSize}, s.rimColor);
    // Smaller than the rim by 0.3, which leaves a border of 0.15 on each side, and its top lies at
    // 0.075 against the rim's 0.06, so the two surfaces do not flicker into each other. The
    // smallest pad allowed, 1, still leaves a fill of 0.7.
    eng::Node& fill = box(world, footprint, "Fill", {0, 0.04f, 0},
                          {s.padSize - 0.3f, 0.07f, s.padSize - 0.3f}, s.standColor);
    // The controller gets the renderer and not the node; standColor is only the colour the fill
    // starts with.
    k.fillSprite = fill.get<eng::MeshRenderer>();
    k.titleText =
        label(world, footprint, "Title", {0, 0.12f, -half * 0.3f}, s.titleSize, s.labelColor);

    eng::Node& single = world.createTemplateNode("SingleUpgrade", &footprint);
    // The single group, the double group and the keep-size caption all stand at this same place, z
    // -0.864 for a pad of 2.4, so only one of them can be shown legibly at a time. Move all three
    // together.
    single.setLocalPosition({0, 0.12f, -half * 0.72f});
    k.singleUpgradeContainer = single;
    // The two icons of this group overlap at x -0.45, so they too are alternatives beside one
    // shared count. Both are handed to the controller for that reason.
    k.singleTallerIcon =
        icon(world, single, "TallerIcon", true, {-0.45f, 0.2f, 0}, s.tallerIconColor);
    k.singleWiderIcon =
        icon(world, single, "WiderIcon", false, {-0.45f, 0.1f, 0}, s.widerIconColor);
    k.singleCountText = label(world, single, "Count", {0.25f, 0, 0}, s.countSize, s.labelColor);

    eng::Node& twin = world.createTemplateNode("DoubleUpgrade", &footprint);
    twin.setLocalPosition({0, 0.12f, -half * 0.72f});
    k.doubleUpgradeContainer = twin;
    // Here both icons belong on view together, each with its count to the right, so only the
    // counts are handed to the controller.
    icon(world, twin, "TallerIcon", true, {-0.8f, 0.2f, 0}, s.tallerIconColor);
    k.doubleTallerCountText =
        label(world, twin, "TallerCount", {-0.35f, 0, 0}, s.countSize, s.labelColor);
    icon(world, twin, "WiderIcon", false, {0.25f, 0.1f, 0}, s.widerIconColor);
    k.doubleWiderCountText =
        label(world, twin, "WiderCount", {0.75f, 0, 0}, s.countSize, s.labelColor);

    eng::TextLabel& caption = label(world, footprint, "KeepSizeCaption", {0, 0.12f, -half * 0.72f},
                                    s.countSize * 0.8f, s.labelColor);
    // These words come from the look and not from an offer, so they are set once here, and the
    // controller is given the caption's node instead of its label.
    caption.text = s.keepSizeCaption;
    k.keepSizeSubText = caption.node();

    // The figure stands on a low disc, facing the camera.
    box(world, footprint, "Stand", {0, 0.09f, half * 0.35f}, {1, 0.04f, 1}, s.rimColor,
        eng::MeshKind::Cylinder);
    eng::Node& stand = world.createTemplateNode("PlayerPosition", &footprint);
    // The height matches the top of the disc: centre 0.09 plus half of its 0.04 thickness is 0.11.
    // Raise both together, or the figure floats or sinks.
    stand.setLocalPosition({0, 0.11f, half * 0.35f});
    stand.setLocalEulerAngles({0, 180, 0});
    k.playerPosition = stand;

    // The shared prompt hangs at its own kiosk offset under this node: the node is placed
    // so that the card's centre lands where the look wants it.
    eng::Node& popup = world.createTemplateNode("PopupUIPosition", &root);
    popup.setLocalEulerAngles({s.cardTilt, 0, 0});
    popup.setLocalScale(eng::Vec3(s.cardScale));
    // Works out where the prompt's kiosk offset ends up once this node has scaled and turned it,
    // then subtracts that from the wanted centre. Were the offset (0, 1, 0), scale 1.4 and tilt 50
    // would make it about (0, 0.9, 1.07), so for a centre of (0, 1.3, -2) the node goes to (0,
    // 0.4, -3.07). The rotation must be set before this line. The offset is read from a
    // default-made controller, which holds because buildPrompt does not change that field.
    const eng::Vec3 offset =
        popup.localRotation() * (MetaRvPromptUiController{}.localPositionForKiosk * s.cardScale);
    popup.setLocalPosition(eng::Vec3(0, s.cardPosition.x, s.cardPosition.y) - offset);
    k.popupUIPosition = popup;
    // Hidden until the runner has landed and the block opens its kiosks.
    footprint.setActive(false);
    return root;
}

}  // namespace

KioskTemplates buildKioskTemplates(eng::World& world, const nlohmann::json& json,
                                   content::Problems& problems) {
    KioskTemplates out;
    LookSettings look;
    std::vector<Offer> offers;
    if (!json.is_object()) {
        problems.add(kFile, "", "", "expected an object, got " + content::describeType(json));
    } else {
        content::FieldReader r(json, problems, kFile);
        r.read("look", look);
        content::readAtMost(r, "rvTypeProperties", offers, kMostOffers);
        r.reportUnknownKeys();
    }
    // Runs outside the branch above, so JSON that is no object is also reported once per type. The
    // cast relies on the types being numbered from 0 without gaps.
    for (int t = 0; t < Kiosk::kRvTypeCount; ++t) {
        const auto type = static_cast<RvType>(t);
        // Looks only for presence: a second offer of the same type passes unnoticed here, and both
        // stay in the table.
        const bool found = std::any_of(offers.begin(), offers.end(),
                                       [type](const Offer& o) { return o.rvType == type; });
        if (!found)
            problems.add(kFile, "", "rvTypeProperties",
                         "no offer for " + std::string(content::enumName(type)) +
                             "; every kiosk type needs one");
    }
    out.kiosk = &buildKiosk(world, look, offers);
    return out;
}
