/*
 * Turns the parsed JSON for the town's buildings into template node trees whose controllers are
 * already wired up. Reading comes first: buildBuildingTemplates fills plain settings structs
 * through the readFields overloads, and complaints gather in the shared Problems list instead of
 * stopping the work. Then buildPrompt, buildThrow and buildBuilding create the nodes in the World
 * and hand each controller references to the children it drives. The result holds bare pointers to
 * those nodes, so it relies on the World keeping them.
 */
#include "meta/building_templates.hpp"

#include <memory>

#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "game/content/bounded_read.hpp"
#include "game/content/field_reader.hpp"
#include "meta/building_looks.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "meta/meta_buildable_item_trigger_controller.hpp"
#include "meta/meta_button_popup_controller.hpp"
#include "meta/meta_resource_throw_controller.hpp"
#include "meta/town_shapes.hpp"
#include "track_items/pickup_shapes.hpp"

using content::atLeast;
using content::between;
using Building = MetaBuildableItemController;

// The parameter is unnamed because only its type matters: it picks this overload. The array is
// static so that it outlives the call, and its strings are the spellings resourceType takes in the
// JSON.
content::EnumNames<Building::ResourceType> enumNames(Building::ResourceType) {
    using E = Building::ResourceType;
    static constexpr content::EnumName<E> names[] = {
        {"Gems", E::Gems}, {"SizeUnits", E::SizeUnits}, {"RV", E::RV}};
    return names;
}

namespace {

// Used only to label reported problems; the JSON arrives already parsed, so changing this path
// does not change what is loaded.
constexpr const char* kFile = "templates/buildings.json";
// Far more kinds of building than a town shows; each is a template built at start.
constexpr size_t kMostBuildings = 100;

// The initial values double as the content defaults, so editing one alters every building whose
// record gives no usable value for that field.
struct BuildingSettings {
    std::string templateName = "Building";
    std::string buildingName = "Office";
    BuildingLook look = BuildingLook::House;
    Building::ResourceType resourceType = Building::ResourceType::Gems;
    int cost = 100;
    float plotSize = 4;
    BuildingLookColors colors;
    eng::Color plotColor{0.85f, 0.85f, 0.85f, 1};
    eng::Color ringColor{0.3f, 0.85f, 0.4f, 1};
    float rvPromptScaleDuraction = 0.25f;
    float rvPromptScaleUpStartDelay = 1;
    float buildPercentageToOfferRvToComplete = 0.65f;
    float buildingPartAnimationDuration = 1;
    eng::Ease buildingPartAnimationEase = eng::Ease::InOutQuad;
    float fullAnimationDuration = 1;
};

void readFields(content::FieldReader& r, BuildingSettings& s) {
    r.read("templateName", s.templateName);
    r.read("buildingName", s.buildingName);
    // Judged after the read, so the check sees the final value: the default "Office" passes, while
    // a record that sets an empty string is reported.
    if (s.buildingName.empty()) r.report("buildingName", "a name is needed (it is the save name)");
    r.read("look", s.look);
    r.read("resourceType", s.resourceType);
    r.read("cost", s.cost, between(1, 1000000));
    r.read("plotSize", s.plotSize, between(1, 20));
    r.read("wallColor", s.colors.wall);
    r.read("roofColor", s.colors.roof);
    r.read("trimColor", s.colors.trim);
    r.read("glassColor", s.colors.glass);
    r.read("scaffoldColor", s.colors.scaffold);
    r.read("plotColor", s.plotColor);
    r.read("ringColor", s.ringColor);
    r.read("rvPromptScaleDuraction", s.rvPromptScaleDuraction, between(0, 5));
    r.read("rvPromptScaleUpStartDelay", s.rvPromptScaleUpStartDelay, between(0, 10));
    // A fraction, not a percentage: 0.65 is in range, 65 is not.
    r.read("buildPercentageToOfferRvToComplete", s.buildPercentageToOfferRvToComplete,
           between(0, 1));
    // Zero is out of range here, unlike for fullAnimationDuration, so a part's animation lasts at
    // least 0.01.
    r.read("buildingPartAnimationDuration", s.buildingPartAnimationDuration, between(0.01, 10));
    r.read("buildingPartAnimationEase", s.buildingPartAnimationEase);
    r.read("fullAnimationDuration", s.fullAnimationDuration, between(0, 10));
}

struct PromptSettings {
    eng::Vec2 cardSize{2.4f, 0.9f};
    eng::Color cardColor{0.15f, 0.55f, 0.95f, 1};
    float textSize = 0.35f;
    float rvPromptScaleDuraction = 0.25f;
    float rvPromptScaleUpStartDelay = 1;
};

void readFields(content::FieldReader& r, PromptSettings& s) {
    r.read("cardSize", s.cardSize);
    r.read("cardColor", s.cardColor);
    r.read("textSize", s.textSize, between(0.05, 2));
    // Building records carry these two keys as well. The values read here go to the prompt's own
    // controller and a building's go to that building, so a change to one leaves the other as it
    // was.
    r.read("rvPromptScaleDuraction", s.rvPromptScaleDuraction, between(0, 5));
    r.read("rvPromptScaleUpStartDelay", s.rvPromptScaleUpStartDelay, between(0, 10));
}

struct ThrowSettings {
    float throwDuration = 1;
    float gemSize = 0.35f;
    float ballSize = 0.3f;
    eng::Color gemColor{0.1f, 0.85f, 1, 1};
    eng::Color gemFacetColor{0.7f, 1, 1, 1};
};

void readFields(content::FieldReader& r, ThrowSettings& s) {
    r.read("throwDuration", s.throwDuration, between(0.1, 5));
    r.read("gemSize", s.gemSize, between(0.05, 2));
    r.read("ballSize", s.ballSize, between(0.05, 2));
    r.read("gemColor", s.gemColor);
    r.read("gemFacetColor", s.gemFacetColor);
}

using town_shapes::box;

// Returns the label and not its node, so that the caller can set it straight into a controller's
// reference field. No text is given here.
eng::TextLabel& label(eng::World& world, eng::Node& parent, const std::string& name,
                      const eng::Vec3& at, float size) {
    eng::Node& n = world.createTemplateNode(name, &parent);
    n.setLocalPosition(at);
    n.setLocalEulerAngles(eng::Vec3(60, 0, 0));  // lies back towards the town camera
    auto& l = n.add<eng::TextLabel>("");
    l.size = size;
    return l;
}

// Makes the root and its controller first, then hangs the footprint, pad, building and target
// points under the root as siblings. Each reference field is filled as its child is made, so
// renaming a child does not break the wiring, but a removed child leaves its field unset.
eng::Node& buildBuilding(eng::World& world, const BuildingSettings& s) {
    eng::Node& root = world.createTemplateNode(s.templateName);
    auto& b = root.add<Building>();
    b.buildingName = s.buildingName;
    b.resourceType = s.resourceType;
    b.cost = s.cost;
    b.rvPromptScaleDuraction = s.rvPromptScaleDuraction;
    b.rvPromptScaleUpStartDelay = s.rvPromptScaleUpStartDelay;
    b.buildPercentageToOfferRvToComplete = s.buildPercentageToOfferRvToComplete;
    b.buildingPartAnimationDuration = s.buildingPartAnimationDuration;
    b.buildingPartAnimationEase = s.buildingPartAnimationEase;
    b.fullAnimationDuration = s.fullAnimationDuration;
    const float half = s.plotSize / 2;

    eng::Node& footprint = world.createTemplateNode("Footprint", &root);
    b.footprintContainer = footprint;
    box(world, footprint, "Plot", {0, 0.02f, 0}, {s.plotSize, 0.04f, s.plotSize}, s.plotColor);
    b.footprintTitleText = label(world, footprint, "FootprintTitle", {0, 0.1f, half * 0.5f}, 0.5f);
    b.percentText = label(world, footprint, "PercentText", {0, 0.1f, 0}, 0.45f);
    eng::Node& ringNode = world.createTemplateNode("PercentChart", &footprint);
    ringNode.setLocalPosition({0, 0.06f, 0});
    auto& ring = ringNode.add<MetaProgressRing>();
    // Both radii follow the plot: with a side of 4, half is 2 and the band runs from 1.1 to 1.4,
    // well inside the plot's edge at 2.
    ring.innerRadius = half * 0.55f;
    ring.outerRadius = half * 0.7f;
    ring.color = s.ringColor;
    // Named after the template so that differently named templates get differently named ring
    // meshes. It must be assigned before the renderer is added, because the renderer is given this
    // same mesh.
    ring.mesh = eng::Mesh::procedural(s.templateName + "Ring");
    ringNode.add<eng::MeshRenderer>(ring.mesh, eng::makeToonMaterial("Ring", s.ringColor));
    ringNode.setActive(false);  // shown from the first delivery
    b.percentChart = ring;

    eng::Node& trigger = world.createTemplateNode("Trigger", &root);
    // The pad keeps a fixed distance from the plot whatever its size. With a side of 4 its centre
    // lies at z -3.25 and its depth of 2.2 brings its near edge to -2.15, which leaves 0.15 to the
    // plot's edge at -2. A deeper pad needs a larger offset than 1.25.
    trigger.setLocalPosition({0, 0, -half - 1.25f});
    b.triggerContainer = trigger;
    box(world, trigger, "Pad", {0, 0.03f, 0}, {2.2f, 0.06f, 2.2f}, s.ringColor);
    trigger.setLayer(world.layer("Trigger"));
    // The box is 2 high with its centre raised by 1, so it stands on the ground instead of being
    // half sunk in it. Its width and depth repeat the pad's 2.2; change them together or the
    // runner will trip it off the visible pad.
    auto& volume = trigger.add<eng::BoxCollider>(eng::Vec3(2.2f, 2, 2.2f), eng::Vec3(0, 1, 0));
    volume.setTrigger(true);
    trigger.add<MetaBuildableItemTriggerController>().parent = b;
    b.triggerTitleText = label(world, trigger, "TriggerTitle", {0, 0.1f, 0.5f}, 0.35f);
    b.triggerProgressText = label(world, trigger, "TriggerProgress", {0, 0.1f, -0.3f}, 0.35f);
    // The three icons share one spot beside the counter, so they are alternatives: two shown at
    // once would overlap. The controller gets a reference to each.
    b.gemIcon = box(world, trigger, "GemIcon", {-0.8f, 0.3f, -0.3f}, eng::Vec3(0.3f),
                    {0.3f, 0.9f, 0.5f, 1}, eng::MeshKind::Sphere);
    b.sizeIcon = box(world, trigger, "SizeIcon", {-0.8f, 0.3f, -0.3f}, {0.2f, 0.5f, 0.2f},
                     {1, 0.6f, 0.2f, 1}, eng::MeshKind::Capsule);
    b.videoIcon = box(world, trigger, "VideoIcon", {-0.8f, 0.3f, -0.3f}, {0.45f, 0.3f, 0.1f},
                      {0.9f, 0.2f, 0.2f, 1});

    eng::Node& container = world.createTemplateNode("Building", &root);
    b.buildingContainer = container;
    buildLookParts(world, container, s.look, s.plotSize, s.colors);
    // An invisible blocker around the finished building keeps the runner out of it.
    eng::Node& blocker = box(world, container, "Blocker", {0, 1.5f, 0},
                             {s.plotSize * 0.85f, 3, s.plotSize * 0.85f}, s.colors.wall);
    // At 0.85 of the plot, a side of 4 gives a blocker 3.4 wide, 0.3 short of the edge on each
    // side. It hangs under the container, so deactivating the container takes the blocker with it.
    blocker.setLayer(world.layer("MetaBarrier"));
    blocker.add<eng::BoxCollider>(eng::Vec3(1));

    for (int i = 0; i < 3; ++i) {
        eng::Node& target = world.createTemplateNode("TargetPoint" + std::to_string(i), &root);
        // Spreads the points evenly across the plot: i - 1 gives -1, 0 and 1, each times a quarter
        // of the side, so a side of 4 puts them at x -1, 0 and 1.
        target.setLocalPosition({(static_cast<float>(i) - 1) * half * 0.5f, 0.5f, 0});
        b.targetPoints.push_back(eng::Ref<eng::Node>(target));
    }
    return root;
}

eng::Node& buildPrompt(eng::World& world, const PromptSettings& s) {
    eng::Node& root = world.createTemplateNode("MetaRvButtonPopup");
    auto& ui = root.add<MetaRvPromptUiController>();
    ui.rvPromptScaleDuraction = s.rvPromptScaleDuraction;
    ui.rvPromptScaleUpStartDelay = s.rvPromptScaleUpStartDelay;
    eng::Node& container = world.createTemplateNode("Container", &root);
    ui.rvPromptUiContainer = container;
    // Everything visible and the button hang under this one node, so scaling it grows or shrinks
    // the card, its text and its press area together.
    eng::Node& scaler = world.createTemplateNode("Scaler", &container);
    ui.rvPromptScaler = scaler;
    box(world, scaler, "Card", {0, 0, 0}, {s.cardSize.x, s.cardSize.y, 0.05f}, s.cardColor);
    // Placed from the card's left edge, so it follows the card's width: 2.4 wide gives x -0.9. The
    // negative z brings it, like the text below, in front of the card for a viewer at -z.
    box(world, scaler, "VideoIcon", {-s.cardSize.x / 2 + 0.3f, 0, -0.05f}, {0.35f, 0.25f, 0.05f},
        {1, 1, 1, 1});
    eng::Node& text = world.createTemplateNode("Text", &scaler);
    text.setLocalPosition({0.2f, 0, -0.06f});
    auto& l = text.add<eng::TextLabel>("");
    l.size = s.textSize;
    ui.rvPromptBuildText = l;
    eng::Node& button = world.createTemplateNode("Button", &scaler);
    button.setLayer(world.layer("MetaButtonPopup"));
    // Matches the card's width and height so that the whole card can be pressed. The depth of 0.2
    // is more than the card's 0.05, which also takes in the icon and text standing in front of it.
    button.add<eng::BoxCollider>(eng::Vec3(s.cardSize.x, s.cardSize.y, 0.2f));
    ui.button = button.add<MetaButtonPopupController>();
    return root;
}

// The arm stands at the throw's origin; its end is moved to the thrower's head at each
// throw, so the template's arm length only matters for a throw that finds no ground.
eng::Node& buildThrow(eng::World& world, const ThrowSettings& s) {
    eng::Node& root = world.createTemplateNode("MetaResourceThrow");
    auto& t = root.add<MetaResourceThrowController>();
    t.throwDuration = s.throwDuration;
    eng::Node& pivot = world.createTemplateNode("Pivot", &root);
    // The end is a child of the pivot, so turning the pivot swings it. The resource hangs under
    // the root instead, so it does not inherit the arm's rotation.
    eng::Node& end = world.createTemplateNode("EndPoint", &pivot);
    end.setLocalPosition({0, 0, 1});
    eng::Node& resource = world.createTemplateNode("Resource", &root);
    eng::Node& gem = world.createTemplateNode("Gem", &resource);
    gem.setLocalScale(eng::Vec3(s.gemSize));
    auto gemLook = std::make_shared<eng::Material>("ThrownGem", eng::ShaderKind::Matcap);
    // Both gem colours go into the mesh, so the material is made without one.
    gem.add<eng::MeshRenderer>(pickup_shapes::gem(s.gemColor, s.gemFacetColor), gemLook);
    eng::Node& ball = box(world, resource, "Ball", eng::Vec3(0), eng::Vec3(s.ballSize),
                          {1, 1, 1, 1}, eng::MeshKind::Sphere);
    t.pivot = pivot;
    t.endPoint = end;
    t.resourceParent = resource;
    t.gem = gem;
    t.ball = ball;
    return root;
}

}  // namespace

// Searches in file order, so when two templates share a name the first is returned and the later
// one cannot be reached by name.
eng::Node* BuildingTemplates::find(const std::string& templateName) const {
    for (eng::Node* n : buildings)
        if (n && n->name() == templateName) return n;
    return nullptr;
}

BuildingTemplates buildBuildingTemplates(eng::World& world, const nlohmann::json& json,
                                         content::Problems& problems) {
    BuildingTemplates out;
    // These start from their defaults, so the prompt and the throw are built, and their pointers
    // set, even when the JSON is no object at all.
    PromptSettings prompt;
    ThrowSettings resourceThrow;
    std::vector<BuildingSettings> buildings;
    if (!json.is_object()) {
        problems.add(kFile, "", "", "expected an object, got " + content::describeType(json));
    } else {
        content::FieldReader r(json, problems, kFile);
        r.read("metaRvButtonPopupPrefab", prompt);
        r.read("metaResourceThrowPrefab", resourceThrow);
        // A missing list gives null and simply yields no buildings. A list refused by countWithin
        // is dropped whole; it is not cut down to its first hundred records.
        if (const nlohmann::json* list = r.take("buildings")) {
            if (!list->is_array()) {
                r.report("buildings", "expected an array, got " + content::describeType(*list));
            } else if (content::countWithin(*list, kMostBuildings,
                                            {problems, kFile, "", "buildings"})) {
                for (size_t i = 0; i < list->size(); ++i) {
                    // A fresh struct for each record, so values from one building never carry over
                    // into the next.
                    BuildingSettings s;
                    if (content::readRecord((*list)[i], s, problems, kFile,
                                            content::indexed("buildings", i)))
                        buildings.push_back(s);
                }
            }
        }
        // Has to come after every read and take above, since those tell the reader which keys are
        // known.
        r.reportUnknownKeys();
    }
    out.rvButtonPopup = &buildPrompt(world, prompt);
    out.resourceThrow = &buildThrow(world, resourceThrow);
    // The nodes are created only now, when all records have been read, so a record that was left
    // out leaves no half-built tree in the World.
    for (const BuildingSettings& s : buildings)
        out.buildings.push_back(&buildBuilding(world, s));
    return out;
}
