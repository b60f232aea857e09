/*
 * Turns the content files for the rig, the character and the clips into tuning data, and builds
 * from it the node trees a character is made of. loadRigContent fills a RigContent and notes what
 * is wrong in a Problems list instead of stopping. buildRigTemplates makes the prefabs first,
 * because buildSkeleton takes them by reference. buildSkeleton then builds the body segments, has
 * buildHumanoidRig make the joints, animation states and joint chains, and wires both into one
 * SkeletonController. Segments for the prefab and for the body come from the same
 * buildBoneSegment, so they start with the same shape.
 */
#include "player/rig_templates.hpp"

#include "engine/core/json_read.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "game/content/bounded_read.hpp"
#include "game/content/field_reader.hpp"
#include "game/content/json_file.hpp"

using content::atLeast;
using content::between;
using eng::Node;
using eng::Vec3;

namespace {

// These paths serve twice: joined to the content directory to open the file, and as the label
// under which its problems are listed.
constexpr const char* kRigFile = "templates/rig.json";
constexpr const char* kClipFile = "clips/character.json";
constexpr const char* kCharacterFile = "templates/character.json";
// Far more than a rig or a character needs.
constexpr size_t kMostStates = 50;
constexpr size_t kMostColors = 50;

}  // namespace

void readFields(content::FieldReader& r, SegmentTuning& t) {
    r.read("defaultWidth", t.defaultWidth, atLeast(0));
    r.read("headLength", t.headLength, atLeast(0));
    r.read("headScale", t.headScale, atLeast(0));
    r.read("baseColor", t.baseColor);
    r.read("shadowColor", t.shadowColor);
}

// Width and height have floors above zero, so a bar within these ranges has some size, while
// aboveHead may be 0.
void readFields(content::FieldReader& r, HealthBarTuning& t) {
    r.read("width", t.width, between(0.1, 5));
    r.read("height", t.height, between(0.01, 1));
    r.read("aboveHead", t.aboveHead, between(0, 5));
    r.read("frameColor", t.frameColor);
    r.read("memberColor", t.memberColor);
    r.read("opponentColor", t.opponentColor);
}

// Fields are read one at a time here, so the rule that the two shield lists match in length is
// checked afterwards, in readCharacterTuning.
void readFields(content::FieldReader& r, CharacterTuning& t) {
    r.read("defaultBaseColor", t.defaultBaseColor);
    r.read("defaultShadowColor", t.defaultShadowColor);
    r.read("damageBaseColor", t.damageBaseColor);
    r.read("damageShadowColor", t.damageShadowColor);
    r.read("powerupBaseColor", t.powerupBaseColor);
    r.read("powerupShadowColor", t.powerupShadowColor);
    content::readAtMost(r, "shieldBoosterColors", t.shieldBoosterColors, kMostColors);
    content::readAtMost(r, "shieldBoosterShadowColors", t.shieldBoosterShadowColors, kMostColors);
    r.read("metaWaitDurationBeforeThrowingResources", t.metaWaitDurationBeforeThrowingResources,
           atLeast(0));
    r.read("healthBar", t.healthBar);
    r.read("collectibleDefaultMaterial", t.collectibleDefaultMaterial);
    r.read("collectibleFollowingMaterial", t.collectibleFollowingMaterial);
    r.read("collectibleMatchMaterial", t.collectibleMatchMaterial);
}

void readFields(content::FieldReader& r, AnimationStateTuning& s) {
    r.read("mode", s.mode);
    r.read("clip", s.clip);
}

// entryMode is taken as it comes: whether a playable state exists for it is known only once the
// clips are matched, in buildHumanoidRig.
void readFields(content::FieldReader& r, RigTuning& t) {
    r.read("segment", t.segment);
    r.read("segmentWidth", t.segmentWidth, between(0, 1));
    r.read("crossFadeSeconds", t.crossFadeSeconds, atLeast(0));
    r.read("entryMode", t.entryMode);
    content::readAtMost(r, "states", t.states, kMostStates);
}

namespace {

// Children follow their parent's kind: a template parent gets template children, any other gets
// live nodes. This lets buildBoneSegment serve both the prefab and a character's own segments.
Node& makeChild(eng::World& world, Node& parent, std::string name) {
    return parent.isTemplate() ? world.createTemplateNode(std::move(name), &parent)
                               : world.createNode(std::move(name), &parent);
}

// The standing pose in rig space (left = -x). Joint rotations are identity in it, so each
// local position is the offset from the parent joint.
struct JointDef {
    const char* name;
    int parent;  // index into kJoints; -1 for the rig root
    // In rig space, not relative to the parent; buildHumanoidRig does the subtraction.
    Vec3 position;
};
// The values index both kJoints and the joints vector, so the order here must match the rows of
// the table. A parent must also come before its children, since the joints are created in a single
// pass.
enum JointId {
    kHips,
    kChest,
    kNeck,
    kHead,
    kShoulderL,
    kElbowL,
    kWristL,
    kShoulderR,
    kElbowR,
    kWristR,
    kHipL,
    kKneeL,
    kAnkleL,
    kHipR,
    kKneeR,
    kAnkleR,
    kJointCount
};
// Ankles at 0.15: the foot sphere's bottom then rests on the ground at every width.
const JointDef kJoints[kJointCount] = {
    {"hips", -1, {0, 0.95f, 0}},
    {"chest", kHips, {0, 1.40f, 0}},
    {"neck", kChest, {0, 1.50f, 0}},
    {"head", kNeck, {0, 1.58f, 0}},
    {"shoulder.L", kChest, {-0.20f, 1.40f, 0}},
    {"elbow.L", kShoulderL, {-0.24f, 1.12f, 0}},
    {"wrist.L", kElbowL, {-0.26f, 0.86f, 0.02f}},
    {"shoulder.R", kChest, {0.20f, 1.40f, 0}},
    {"elbow.R", kShoulderR, {0.24f, 1.12f, 0}},
    {"wrist.R", kElbowR, {0.26f, 0.86f, 0.02f}},
    {"hip.L", kHips, {-0.11f, 0.92f, 0}},
    {"knee.L", kHipL, {-0.11f, 0.53f, 0.03f}},
    {"ankle.L", kKneeL, {-0.11f, 0.15f, 0}},
    {"hip.R", kHips, {0.11f, 0.92f, 0}},
    {"knee.R", kHipR, {0.11f, 0.53f, 0.03f}},
    {"ankle.R", kKneeR, {0.11f, 0.15f, 0}},
};

}  // namespace

RigTuning readRigTuning(const nlohmann::json& rig, content::Problems& problems) {
    RigTuning tuning;
    content::readRecord(rig, tuning, problems, kRigFile);
    return tuning;
}

// Starts from the struct's defaults, reads the record over them, then checks the one rule that
// spans two fields. Two empty lists have equal sizes, so emptiness is tested separately.
CharacterTuning readCharacterTuning(const nlohmann::json& character, content::Problems& problems) {
    CharacterTuning tuning;
    content::readRecord(character, tuning, problems, kCharacterFile);
    // The shield cycles through both lists together.
    if (tuning.shieldBoosterColors.empty() ||
        tuning.shieldBoosterColors.size() != tuning.shieldBoosterShadowColors.size()) {
        problems.add(kCharacterFile, "", "shieldBoosterShadowColors",
                     "needs one shadow colour per shield colour, and at least one");
        // Both lists go back to their defaults even if just one is at fault. Three colours with
        // two shadows would otherwise leave index 2 without a shadow.
        tuning.shieldBoosterColors = CharacterTuning{}.shieldBoosterColors;
        tuning.shieldBoosterShadowColors = CharacterTuning{}.shieldBoosterShadowColors;
    }
    return tuning;
}

// Each file is handled on its own: if one cannot be read, its tuning keeps the defaults and the
// next is still tried, so one run gathers the problems of all three.
RigContent loadRigContent(const std::filesystem::path& contentDir, content::Problems& problems) {
    RigContent rig;
    if (auto json = content::readJsonFile(contentDir / kRigFile, kRigFile, problems))
        rig.tuning = readRigTuning(*json, problems);
    if (auto json = content::readJsonFile(contentDir / kCharacterFile, kCharacterFile, problems))
        rig.character = readCharacterTuning(*json, problems);
    // The clip loader takes no problem list; its error is carried over from the result it returns.
    rig.clips = eng::loadRigClipFile((contentDir / kClipFile).string());
    if (!rig.clips.ok()) problems.add(kClipFile, "", "", rig.clips.error);
    return rig;
}

// Builds one limb piece under root: a sphere at each end and a cylinder between them. The material
// is made anew on each call and shared by the three meshes, so a colour set on it shows on the
// whole piece.
BoneSegmentController& buildBoneSegment(eng::World& world, Node& root,
                                        const SegmentTuning& tuning) {
    auto material = std::make_shared<eng::Material>("boneSegment", eng::ShaderKind::Toon);
    material->setColor(eng::prop::kBaseColor, tuning.baseColor);
    material->setColor(eng::prop::kShadowColor, tuning.shadowColor);
    material->setRenderQueue(BoneSegmentController::kRenderQueue);
    auto sphere = eng::Mesh::primitive(eng::MeshKind::Sphere);

    BoneSegmentController& segment = root.add<BoneSegmentController>();
    Node& source = makeChild(world, root, "sourceSphereContainer");
    Node& sourceMesh = makeChild(world, source, "sphere");
    // Scaling this node by L along z makes the cylinder L long and carries lengthExtent from z 1
    // to z L.
    Node& scaler = makeChild(world, root, "lengthScalerContainer");
    // The cylinder primitive is two units along y; lay it along z from 0 to 1.
    Node& cylinder = makeChild(world, scaler, "cylinder");
    // The cylinder's y range of -1 to 1 is halved to -0.5 to 0.5, turned onto z, then shifted by
    // 0.5 to end up at 0 to 1.
    cylinder.setLocalPosition(Vec3(0, 0, 0.5f));
    cylinder.setLocalEulerAngles(Vec3(90, 0, 0));
    cylinder.setLocalScale(Vec3(1, 0.5f, 1));
    Node& extent = makeChild(world, scaler, "lengthExtent");
    extent.setLocalPosition(Vec3(0, 0, 1));
    // A child of root and not of the scaler, so stretching the cylinder does not stretch this
    // sphere.
    Node& target = makeChild(world, root, "targetSphereContainer");
    target.setLocalPosition(Vec3(0, 0, 1));
    Node& targetMesh = makeChild(world, target, "sphere");

    segment.sourceSphereContainer = source;
    segment.lengthScalerContainer = scaler;
    segment.lengthExtent = extent;
    segment.targetSphereContainer = target;
    segment.meshes = {
        sourceMesh.add<eng::MeshRenderer>(sphere, material),
        cylinder.add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Cylinder), material),
        targetMesh.add<eng::MeshRenderer>(sphere, material),
    };
    segment.defaultWidth = tuning.defaultWidth;
    segment.headLength = tuning.headLength;
    segment.headScale = tuning.headScale;
    // The updates come last, when the containers, meshes and defaults are assigned. Length 1
    // agrees with the target sphere and the extent, both placed at z 1.
    segment.UpdateWidth(tuning.defaultWidth);
    segment.UpdateLength(1);
    return segment;
}

RigTemplates buildRigTemplates(eng::World& world, const SegmentTuning& tuning) {
    RigTemplates t;
    Node& segment = world.createTemplateNode("boneSegmentPrefab");
    buildBoneSegment(world, segment, tuning);
    t.boneSegmentPrefab = segment;

    Node& tracker = world.createTemplateNode("sectionTrackerPrefab");
    auto& controller = tracker.add<SectionTrackerController>();
    controller.util = world.createTemplateNode("util", &tracker);
    t.sectionTrackerPrefab = tracker;
    return t;
}

// Creates the joints, then the animation states, then the chains that refer to the joints. A state
// that cannot be set up is reported and left out, and the rest of the rig is still built.
HumanoidRig buildHumanoidRig(eng::World& world, Node& parent, const RigContent& rig,
                             content::Problems& problems) {
    HumanoidRig out;
    Node& root = makeChild(world, parent, "rig");
    std::vector<Node*> joints(kJointCount);
    for (int i = 0; i < kJointCount; ++i) {
        const JointDef& def = kJoints[i];
        // Relies on the table order: the parent's slot is already filled when its child is
        // reached.
        Node& p = def.parent < 0 ? root : *joints[def.parent];
        Node& j = makeChild(world, p, def.name);
        // For the chest this gives 1.40 - 0.95 = 0.45 above the hips; for the left wrist (-0.02,
        // -0.26, 0.02) from the elbow.
        j.setLocalPosition(def.parent < 0 ? def.position
                                          : def.position - kJoints[def.parent].position);
        joints[i] = &j;
    }
    Node& util = makeChild(world, root, "referenceLocalUtil");

    eng::RigPlayer& anim = root.add<eng::RigPlayer>();
    anim.setCrossFadeSeconds(rig.tuning.crossFadeSeconds);
    for (size_t i = 0; i < rig.tuning.states.size(); ++i) {
        const AnimationStateTuning& state = rig.tuning.states[i];
        auto clip = rig.clips.find(state.clip);
        if (!clip) {
            problems.add(kRigFile, content::indexed("states", i), "clip",
                         "no clip named " + eng::shortQuote(state.clip) + " in " + kClipFile);
            continue;
        }
        if (!anim.addState(state.mode, clip))
            problems.add(kRigFile, content::indexed("states", i), "clip",
                         "clip " + eng::shortQuote(state.clip) + " cannot be played");
    }
    // Asked after the loop, because states without a usable clip were not added. An entry mode
    // lost that way is reported here as well as at its state, and no entry state is set.
    if (anim.hasState(rig.tuning.entryMode))
        anim.setEntryState(rig.tuning.entryMode);
    else
        problems.add(kRigFile, "", "entryMode",
                     "no state for mode " + std::to_string(rig.tuning.entryMode));

    using Item = SkeletonController::ChainItem;
    using Chain = SkeletonController::SectionChain;
    auto item = [&](JointId id) { return Item{joints[id], false, false, false}; };
    // Items are copied by value, so a flag set here marks one chain only: the arm chains start
    // from a fresh, unflagged chest item.
    Item chest = item(kChest);
    chest.isUpperBodyRoot = true;
    Item head = item(kHead);
    head.isHead = true;
    Item kickingKnee = item(kKneeR);
    // The flag sits on the right knee, the last joint but one of its chain, not on the ankle.
    kickingKnee.isKickingFoot = true;

    // The legs start at the hips, the neck and arms at the chest. No chain links hips to chest;
    // buildSkeleton passes those two joints on as the torso's start and end.
    SkeletonController::SkeletonSection lower{root, {}, false};
    lower.chains.push_back(Chain{{item(kHips), item(kHipL), item(kKneeL), item(kAnkleL)}});
    lower.chains.push_back(Chain{{item(kHips), item(kHipR), kickingKnee, item(kAnkleR)}});
    SkeletonController::SkeletonSection upper{joints[kChest], {}, true};
    upper.chains.push_back(Chain{{chest, item(kNeck), head}});
    upper.chains.push_back(Chain{{item(kChest), item(kShoulderL), item(kElbowL), item(kWristL)}});
    upper.chains.push_back(Chain{{item(kChest), item(kShoulderR), item(kElbowR), item(kWristR)}});

    out.anim = anim;
    out.root = root;
    out.hips = joints[kHips];
    out.chest = joints[kChest];
    out.localUtil = util;
    out.sections = {std::move(lower), std::move(upper)};
    return out;
}

// Joints and visible pieces live in separate trees: the rig goes under characterRoot, the segments
// and the two body parents under yAdjustment.
SkeletonController& buildSkeleton(eng::World& world, Node& characterRoot, Node& yAdjustment,
                                  const RigTemplates& templates, const RigContent& rig,
                                  content::Problems& problems) {
    Node& lowerBody = makeChild(world, yAdjustment, "lowerBodyParent");
    Node& upperBody = makeChild(world, yAdjustment, "upperBodyParent");
    auto segment = [&](const char* name) -> BoneSegmentController& {
        return buildBoneSegment(world, makeChild(world, yAdjustment, name), rig.tuning.segment);
    };
    BoneSegmentController& torso = segment("torsoSegment");
    BoneSegmentController& brokenTop = segment("brokenTorsoTop");
    brokenTop.isBrokenTorsoTop = true;
    BoneSegmentController& brokenBottom = segment("brokenTorsoBottom");
    brokenBottom.isBrokenTorsoBottom = true;

    HumanoidRig humanoid = buildHumanoidRig(world, characterRoot, rig, problems);

    SkeletonController& skeleton = characterRoot.add<SkeletonController>();
    skeleton.anim = humanoid.anim;
    skeleton.segmentWidth = rig.tuning.segmentWidth;
    // Moved, not copied, so humanoid.sections must not be read after this.
    skeleton.trackingSections = std::move(humanoid.sections);
    skeleton.sectionTrackerPrefab = templates.sectionTrackerPrefab;
    // The list holds a single prefab, which is why the id below is 0.
    skeleton.boneSegmentPrefabs = {templates.boneSegmentPrefab};
    skeleton.useBoneSegmentPrefabId = 0;
    skeleton.referenceTorsoStart = humanoid.hips;
    skeleton.referenceTorsoEnd = humanoid.chest;
    skeleton.referenceLocalUtil = humanoid.localUtil;
    skeleton.upperBodyParent = upperBody;
    skeleton.lowerBodyParent = lowerBody;
    skeleton.torsoSegment = torso;
    skeleton.brokenTorsoTop = brokenTop;
    skeleton.brokenTorsoBottom = brokenBottom;
    skeleton.yAdjustment = yAdjustment;
    return skeleton;
}
