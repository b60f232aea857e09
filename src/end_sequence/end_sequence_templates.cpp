/*
 * Builds in code the node templates of the end stages and of the steps, boss, pinata and enemy
 * placed on them. Each record of the JSON file is read over a settings struct that starts with
 * built-in values, and the builders then turn the structs into nodes, colliders and components.
 * The small prefabs are built before the three stages, because the stages keep references to them.
 * Bad input is added to a shared problem list while building goes on. The boss and enemy clips are
 * loaded separately by loadEndSequenceClips and passed in.
 */
#include "end_sequence/end_sequence_templates.hpp"

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "end_sequence/boss_sequence_controller.hpp"
#include "end_sequence/end_sequence_controller.hpp"
#include "end_sequence/enemy_controller.hpp"
#include "end_sequence/final_multi_step_controller.hpp"
#include "end_sequence/pinata_controller.hpp"
#include "end_sequence/waypoint_controller.hpp"
#include "engine/anim/rig_player.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/particle_effect.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/content/bounded_read.hpp"
#include "game/content/field_reader.hpp"
#include "game/content/json_file.hpp"

using content::atLeast;
using content::between;
using eng::Color;
using eng::Node;
using eng::Vec3;

namespace {

constexpr const char* kFile = "templates/end_sequence.json";
constexpr const char* kClipFile = "clips/boss.json";
// Far more colours than confetti needs.
constexpr size_t kMostConfettiColors = 50;

// ---- settings ----

struct StageLook {
    // Sets the width of the finish line, run-up, landing and pinata podium. The steps take theirs
    // from StepSettings, so both have to change together if the stairs are to line up with the
    // landing.
    float width = 6.5f;
    Color groundColor{0.36f, 0.40f, 0.48f, 1};
    Color finishLight{0.96f, 0.96f, 0.96f, 1};
    Color finishDark{0.12f, 0.12f, 0.14f, 1};
    Color trampolineColor{0.2f, 0.75f, 1, 1};
    Color landingColor{0.42f, 0.46f, 0.56f, 1};
    std::vector<Color> confettiColors{{1, 0.3f, 0.4f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}};
};

// Read for the Default and Pinata stages, which share flipStage; the team arena has no jump.
struct FlipSettings {
    float jumpDuration = 2;
    eng::Ease jumpEase = eng::Ease::Linear;
    float cameraAngleOnJump = 15;
};

struct DefaultSettings {
    StageLook look;
    FlipSettings flip;
    int numberOfSteps = 40;
    float stepValueIncrement = 0.2f;
    // Must stay in time order, as the gradient blends between neighbouring keys. Time 0.125 lies
    // halfway between the first two and gives {0.625, 0.875, 0.25}.
    std::vector<ColorGradient::Key> stepGradient{{0, {0.3f, 0.85f, 0.3f, 1}},
                                                 {0.25f, {0.95f, 0.9f, 0.2f, 1}},
                                                 {0.5f, {1, 0.6f, 0.15f, 1}},
                                                 {0.75f, {0.95f, 0.2f, 0.2f, 1}},
                                                 {1, {0.85f, 0.2f, 0.85f, 1}}};
    std::vector<Color> pathColors{{0.45f, 0.5f, 0.6f, 1}, {0.55f, 0.6f, 0.7f, 1}};
};

struct PinataStageSettings {
    StageLook look;
    FlipSettings flip;
    // There is no value increment beside it: the Pinata stage leaves the controller's own default
    // in place.
    int numberOfSteps = 16;
    int pinataCount = 5;
    float startingPinataHeight = 1;
    float startingPinataScale = 0.5f;
    float endingPinataHeight = 5;
    float endingPinataScale = 1.5f;
    std::vector<Color> pathColors{{0.5f, 0.45f, 0.62f, 1}, {0.6f, 0.55f, 0.72f, 1}};
    Color podiumColor{1, 0.8f, 0.3f, 1};
};

// Match centres on the arena floor, [x, z] from the finish line.
struct ArenaLayoutSettings {
    // The numbers of matches this layout is meant for. A layout listing 2 and 3 needs at least
    // three positions, which its readFields checks.
    std::vector<int> useForMatchCounts;
    // The second component is z, although Vec2 calls it y; the index is the match number.
    std::vector<eng::Vec2> positions;
};

struct TeamStageSettings {
    StageLook look;
    Color arenaColor{0.4f, 0.55f, 0.45f, 1};
    Color podiumColor{1, 0.8f, 0.3f, 1};
    int defaultTeamCollectionGemReward = 25;
    int teamCollectionGemReward = 25;
    int teamCollectionBossGemReward = 0;
    float fightingAnimationSpeed = 1.25f;
    std::vector<ArenaLayoutSettings> matchPositions;
    std::vector<eng::Vec2> waypoints;  // [x, z], the walk-off in order; the last on the podium
};

struct StepSettings {
    float width = 6.5f;
    float length = 2.5f;
    // Below the half unit that ground snapping can climb.
    float rise = 0.3f;
    int gemCount = 5;
    float gemBasePosition = 2;
    float labelSize = 0.7f;
    Color labelColor{1, 1, 1, 1};
};

struct BossSettings {
    float jumpDuration = 2;
    eng::Ease jumpEase = eng::Ease::Linear;
    float jumpRotationAngle = 124;
    int sphereCount = 3;
    float sphereEffectDelay = 0.1f;
    float sphereDelay = 0.12f;
    float sphereScale = 2.5f;
    float sphereDuration = 0.5f;
    eng::Ease sphereEase = eng::Ease::OutQuad;
    Color sphereColor{1, 1, 1, 0.6f};
    float figureScale = 3;
    Color figureColor{0.35f, 0.15f, 0.5f, 1};
    Color helmetColor{0.75f, 0.75f, 0.8f, 1};
    Color platformColor{0.3f, 0.3f, 0.38f, 1};
};

struct PinataSettings {
    int shardCount = 12;
    float breakForce = 5;
    float shardLifetime = 5;
    float rewardTextRiseAmount = 10;
    float rewardTextRiseDuration = 1;
    eng::Ease rewardTextRiseEase = eng::Ease::OutQuad;
    Color cableColor{0.25f, 0.25f, 0.25f, 1};
};

struct EnemySettings {
    float minThrowVelocity = 5;
    float maxThrowVelocity = 10;
    Color color{0.8f, 0.25f, 0.25f, 1};
};

// Read as a record of this file, then handed to the gradient.
struct GradientKey {
    float time = 0;
    Color color;
};

void readFields(content::FieldReader& r, GradientKey& k) {
    r.read("time", k.time, between(0, 1));
    r.read("color", k.color);
}

// Reads from the same record as the stage's own fields, so in the file "width" stands beside
// "numberOfSteps" and not in an object of its own.
void readLook(content::FieldReader& r, StageLook& l) {
    r.read("width", l.width, between(1, 20));
    r.read("groundColor", l.groundColor);
    r.read("finishLight", l.finishLight);
    r.read("finishDark", l.finishDark);
    r.read("trampolineColor", l.trampolineColor);
    r.read("landingColor", l.landingColor);
    content::readAtMost(r, "confettiColors", l.confettiColors, kMostConfettiColors);
}

void readFlip(content::FieldReader& r, FlipSettings& f) {
    r.read("jumpDuration", f.jumpDuration, between(0.1, 10));
    r.read("jumpEase", f.jumpEase);
    r.read("cameraAngleOnJump", f.cameraAngleOnJump, between(-90, 90));
}

// Exactly two, or the defaults stay: the steps alternate between them.
void readPathColors(content::FieldReader& r, std::vector<Color>& out) {
    // A read can return true and still have reported a bad entry, so the problem count is compared
    // as well. Colours are gathered in a local list, which leaves the defaults whole if anything
    // is wrong.
    const size_t before = r.problems().size();
    std::vector<Color> colors;
    if (!r.read("pathColors", colors) || r.problems().size() != before) return;
    if (colors.size() != 2) {
        r.report("pathColors", "expected 2 colours, got " + std::to_string(colors.size()));
        return;
    }
    out = colors;
}

void readFields(content::FieldReader& r, DefaultSettings& s) {
    readLook(r, s.look);
    readFlip(r, s.flip);
    r.read("numberOfSteps", s.numberOfSteps, between(0, 200));
    r.read("stepValueIncrement", s.stepValueIncrement, between(0, 10));
    std::vector<GradientKey> keys;
    const size_t before = r.problems().size();
    if (r.read("stepGradient", keys) && r.problems().size() == before) {
        // An empty list fails like an unordered one, since a gradient needs at least one key.
        // Times 0, 0.5, 0.5 pass, because equal neighbours are allowed; 0, 0.5, 0.25 do not.
        bool ordered = !keys.empty();
        for (size_t i = 1; i < keys.size(); ++i)
            ordered = ordered && keys[i - 1].time <= keys[i].time;
        if (ordered) {
            // Cleared only once the new keys have passed, so a rejected list leaves the default
            // gradient in use.
            s.stepGradient.clear();
            for (const GradientKey& k : keys)
                s.stepGradient.push_back({k.time, k.color});
        } else {
            r.report("stepGradient", "expected at least one key, in time order");
        }
    }
    readPathColors(r, s.pathColors);
}

void readFields(content::FieldReader& r, PinataStageSettings& s) {
    readLook(r, s.look);
    readFlip(r, s.flip);
    r.read("numberOfSteps", s.numberOfSteps, between(0, 200));
    r.read("pinataCount", s.pinataCount, between(0, 50));
    r.read("startingPinataHeight", s.startingPinataHeight, between(0, 20));
    r.read("startingPinataScale", s.startingPinataScale, between(0.05, 10));
    r.read("endingPinataHeight", s.endingPinataHeight, between(0, 20));
    r.read("endingPinataScale", s.endingPinataScale, between(0.05, 10));
    readPathColors(r, s.pathColors);
    r.read("podiumColor", s.podiumColor);
}

// Far more matches than a level can offer team-mates for.
constexpr size_t kMostMatches = 64;
constexpr size_t kMostArenaLayouts = 32;
constexpr size_t kMostWaypoints = 16;
// Match centres and waypoints stay on the arena floor.
constexpr float kArenaHalfWidth = 6;
// Also the length of the floor built for the team stage, as twice kArenaHalfWidth is its width, so
// the check and the floor change together.
constexpr float kArenaLength = 28;

std::string shortNumber(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Reports each spot that lies off the floor but leaves it in the list. The edges count as on the
// floor: x 6 with z 28 passes, while x 6.1 or z -1 is reported.
void checkOnArenaFloor(content::FieldReader& r, const char* field,
                       const std::vector<eng::Vec2>& spots) {
    for (const eng::Vec2& at : spots)
        if (std::abs(at.x) > kArenaHalfWidth || at.y < 0 || at.y > kArenaLength)
            r.report(field, "x " + shortNumber(at.x) + ", z " + shortNumber(at.y) +
                                " is off the arena floor (x within " +
                                shortNumber(kArenaHalfWidth) + " of the middle, z 0.." +
                                shortNumber(kArenaLength) + ")");
}

void readFields(content::FieldReader& r, ArenaLayoutSettings& s) {
    content::readAtMost(r, "useForMatchCounts", s.useForMatchCounts, kMostMatches);
    content::readAtMost(r, "positions", s.positions, kMostMatches);
    checkOnArenaFloor(r, "positions", s.positions);
    for (int count : s.useForMatchCounts) {
        // Tested before the cast below, which would turn a count of -1 into a huge size. With
        // three positions, a count of 4 is reported against "positions", where the entry is
        // lacking.
        if (count < 1)
            r.report("useForMatchCounts",
                     "a match count of " + std::to_string(count) + " is below 1");
        else if (static_cast<size_t>(count) > s.positions.size())
            r.report("positions", "serves " + std::to_string(count) + " matches but has only " +
                                      std::to_string(s.positions.size()) + " positions");
    }
}

void readFields(content::FieldReader& r, TeamStageSettings& s) {
    readLook(r, s.look);
    r.read("arenaColor", s.arenaColor);
    r.read("podiumColor", s.podiumColor);
    r.read("defaultTeamCollectionGemReward", s.defaultTeamCollectionGemReward, atLeast(0));
    r.read("teamCollectionGemReward", s.teamCollectionGemReward, atLeast(0));
    r.read("teamCollectionBossGemReward", s.teamCollectionBossGemReward, atLeast(0));
    r.read("fightingAnimationSpeed", s.fightingAnimationSpeed, between(0.1, 5));
    content::readAtMost(r, "matchPositions", s.matchPositions, kMostArenaLayouts);
    content::readAtMost(r, "waypoints", s.waypoints, kMostWaypoints);
    checkOnArenaFloor(r, "waypoints", s.waypoints);
}

void readFields(content::FieldReader& r, StepSettings& s) {
    r.read("width", s.width, between(1, 20));
    r.read("length", s.length, between(0.5, 20));
    r.read("rise", s.rise, between(0, 0.45));
    r.read("gemCount", s.gemCount, between(0, 20));
    r.read("gemBasePosition", s.gemBasePosition, between(0, 20));
    r.read("labelSize", s.labelSize, between(0.05, 5));
    r.read("labelColor", s.labelColor);
}

void readFields(content::FieldReader& r, BossSettings& s) {
    r.read("jumpDuration", s.jumpDuration, between(0.1, 10));
    r.read("jumpEase", s.jumpEase);
    r.read("jumpRotationAngle", s.jumpRotationAngle, between(0, 360));
    r.read("sphereCount", s.sphereCount, between(0, 20));
    r.read("sphereEffectDelay", s.sphereEffectDelay, between(0, 10));
    r.read("sphereDelay", s.sphereDelay, between(0, 10));
    r.read("sphereScale", s.sphereScale, between(0, 50));
    r.read("sphereDuration", s.sphereDuration, between(0.01, 10));
    r.read("sphereEase", s.sphereEase);
    r.read("sphereColor", s.sphereColor);
    r.read("figureScale", s.figureScale, between(0.1, 10));
    r.read("figureColor", s.figureColor);
    r.read("helmetColor", s.helmetColor);
    r.read("platformColor", s.platformColor);
}

void readFields(content::FieldReader& r, PinataSettings& s) {
    r.read("shardCount", s.shardCount, between(1, 64));
    r.read("breakForce", s.breakForce, atLeast(0));
    r.read("shardLifetime", s.shardLifetime);
    r.read("rewardTextRiseAmount", s.rewardTextRiseAmount);
    r.read("rewardTextRiseDuration", s.rewardTextRiseDuration, between(0.01, 10));
    r.read("rewardTextRiseEase", s.rewardTextRiseEase);
    r.read("cableColor", s.cableColor);
}

void readFields(content::FieldReader& r, EnemySettings& s) {
    r.read("minThrowVelocity", s.minThrowVelocity, atLeast(0));
    r.read("maxThrowVelocity", s.maxThrowVelocity, atLeast(0));
    r.read("color", s.color);
}

// ---- building blocks ----

Node& child(eng::World& world, Node& parent, const std::string& name, const Vec3& at = Vec3(0)) {
    // A node of the template, not of the running scene; its position is relative to the parent.
    Node& n = world.createTemplateNode(name, &parent);
    n.setLocalPosition(at);
    return n;
}

eng::MeshRenderer& box(eng::World& world, Node& parent, const std::string& name, const Vec3& center,
                       const Vec3& size, std::shared_ptr<eng::Material> m,
                       eng::MeshKind kind = eng::MeshKind::Box) {
    Node& n = child(world, parent, name, center);
    // The unit shape gets its size from the node's scale, which anything hung below it would
    // inherit. Joints, colliders and further children therefore go on unscaled nodes, and the
    // shape is kept as a leaf.
    n.setLocalScale(size);
    return n.add<eng::MeshRenderer>(eng::Mesh::primitive(kind), std::move(m));
}

// A surface the runner stands on: a "Track" box whose top is at `top`, on its own node so
// that it is never taken for the component of the node above it.
Node& ground(eng::World& world, Node& parent, const std::string& name, float top, float zStart,
             float zEnd, float width, Color color, float thickness = 0.1f) {
    Node& n = child(world, parent, name);
    n.setLayer(world.layer("Track"));
    // The box hangs down from `top`, so thickness never moves the walking surface. The landing
    // platform, with top 0, thickness 1 and z 19.5 to 24, gets its centre at y -0.5, z 21.75 and a
    // depth of 4.5. Collider and visible surface share these numbers and so cover the same space.
    const Vec3 center(0, top - thickness / 2, (zStart + zEnd) / 2);
    const Vec3 size(width, thickness, zEnd - zStart);
    n.add<eng::BoxCollider>(size, center);
    box(world, n, "Surface", center, size, eng::makeToonMaterial(name, color));
    return n;
}

Node& triggerBox(eng::World& world, Node& parent, const std::string& name, const std::string& tag,
                 const Vec3& center, const Vec3& size) {
    // The node stays at the parent's origin and the offset is in the collider, so the node's
    // position does not tell where the trigger is. The tag says what touching it means, and every
    // caller passes one.
    Node& n = child(world, parent, name);
    n.setTag(tag);
    n.setLayer(world.layer("Trigger"));
    n.add<eng::BoxCollider>(size, center).setTrigger(true);
    return n;
}

void finishLine(eng::World& world, Node& stage, const StageLook& look) {
    Node& line = child(world, stage, "FinishLine");
    auto light = eng::makeToonMaterial("finish light", look.finishLight);
    auto dark = eng::makeToonMaterial("finish dark", look.finishDark);
    constexpr int kSquares = 8;
    constexpr float kDepth = 1.5f;
    // At a width of 6.5 a square is 0.8125 wide and the first one is centred at x -2.84375. The
    // two rows are centred at z 0.375 and 1.125. The squares rise 0.01 above the ground, so the
    // two surfaces do not flicker into each other.
    const float cell = look.width / kSquares;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < kSquares; ++i)
            box(world, line, "Square",
                Vec3(-look.width / 2 + cell * (static_cast<float>(i) + 0.5f), 0.005f,
                     kDepth / 4 * static_cast<float>(1 + 2 * row)),
                Vec3(cell, 0.01f, kDepth / 2), (i + row) % 2 == 0 ? light : dark);
    // A quarter unit wider than the line on each side, so a runner at the very edge still crosses
    // it.
    triggerBox(world, line, "FinishTrigger", "PlayerReachedCheckerBoard", Vec3(0, 1.5f, kDepth / 2),
               Vec3(look.width + 0.5f, 3, kDepth));
}

// Bursts of coloured paper from both sides; shown (and so fired) by the end sequence.
Node& confettiCannons(eng::World& world, Node& parent, const std::string& name, float z,
                      const StageLook& look) {
    Node& group = child(world, parent, name, Vec3(0, 0, z));
    for (int side = 0; side < 2; ++side) {
        Node& cannon = child(world, group, side == 0 ? "Left" : "Right",
                             Vec3(side == 0 ? -3.5f : 3.5f, 0.5f, 0));
        auto& e = cannon.add<eng::ParticleEffect>();
        e.burstCount = 60;
        e.lifetime = 2;
        e.speed = 6;
        e.size = 0.12f;
        e.gravity = 5;
        // The left side takes the first colour and the right side the second; a list of one gives
        // both the same. An empty list falls back to the default colour, which also avoids a
        // remainder by zero.
        e.color = look.confettiColors.empty()
                      ? Color{}
                      : look.confettiColors[side % look.confettiColors.size()];
        e.worldSpace = true;
        e.material = std::make_shared<eng::Material>("confetti", eng::ShaderKind::Particle);
        e.material->setColor(eng::prop::kColor, e.color);
    }
    group.setActive(false);
    return group;
}

// The finish, run-up, trampoline, flip, pit and landing shared by the Default and Pinata
// stages.
void flipStage(eng::World& world, Node& stage, EndSequenceController& c, const StageLook& look,
               const FlipSettings& flip) {
    // Both colliders below sit on the root, so the root itself needs the trigger layer. They are
    // handed to the controller separately, one for the trampoline and one for a bonus level's
    // finish, so that it can tell them apart.
    stage.setLayer(world.layer("Trigger"));
    // The centre lies one unit below the ground, where the sphere's radius of 3.2 leaves a circle
    // of about 3.04. At ground height it therefore reaches from about z 4.96 to 11.04 around the
    // pad.
    auto& sphere = stage.add<eng::SphereCollider>(3.2f, Vec3(0, -1, 8));
    sphere.setTrigger(true);
    c.sphereCollider = sphere;
    auto& finishBox = stage.add<eng::BoxCollider>(Vec3(7, 4, 1), Vec3(0, 2, 5));
    finishBox.setTrigger(true);
    c.boxCollider = finishBox;

    finishLine(world, stage, look);
    c.confetti = confettiCannons(world, stage, "Confetti", 1, look);
    // Ends two units past the middle of the trampoline; the pit begins at z 10.
    ground(world, stage, "Ground", 0, 0, 10, look.width, look.groundColor);
    Node& pad = child(world, stage, "Trampoline", Vec3(0, 0, 8));
    box(world, pad, "Pad", Vec3(0, 0.05f, 0), Vec3(3, 0.05f, 3),
        eng::makeToonMaterial("trampoline", look.trampolineColor), eng::MeshKind::Cylinder);
    box(world, pad, "Rim", Vec3(0, 0.02f, 0), Vec3(3.3f, 0.04f, 3.3f),
        eng::makeToonMaterial("trampoline rim", {0.15f, 0.15f, 0.18f, 1}), eng::MeshKind::Cylinder);
    c.trampoline = pad;

    Node& pivot = child(world, stage, "JumpPivot", Vec3(0, 0, 14));
    c.jumpPivot = pivot;
    // Six units before the pivot is z 8, the middle of the trampoline. Half a turn about the pivot
    // would bring this point to z 20, where LandingPoint stands, so trampoline, pivot and landing
    // point must move together.
    c.jumpEndPoint = child(world, pivot, "JumpEndPoint", Vec3(0, 0, -6));
    // At the same place as the trampoline and the jump's end point, so the carrier starts where
    // the flip does.
    Node& carrierParent = child(world, stage, "CarrierParent", Vec3(0, 0, 8));
    c.carrierParent = carrierParent;
    c.carrier = child(world, carrierParent, "Carrier");

    // A curtain over the pit: a runner that missed the trampoline runs into it.
    triggerBox(world, stage, "FallVolume", "EndSequenceFall", Vec3(0, -0.5f, 14.75f),
               Vec3(look.width + 1.5f, 5, 8.5f));
    // The pit runs from the ground's end at z 10 to this platform's edge at 19.5. The fall volume,
    // centred at 14.75 and 8.5 deep, covers 10.5 to 19 and stays half a unit clear of both edges,
    // so standing at either edge does not count as falling.
    Node& landing =
        ground(world, stage, "LandingPlatform", 0, 19.5f, 24, look.width, look.landingColor, 1);
    c.landingPlatform = landing;
    c.landingPoint = child(world, stage, "LandingPoint", Vec3(0, 0, 20));
    // The back edge of the landing platform, so the first step joins it without a gap.
    c.endPoint = child(world, stage, "EndPoint", Vec3(0, 0, 24));
    c.jumpDuration = flip.jumpDuration;
    c.jumpEase = flip.jumpEase;
    c.cameraAngleOnJump = flip.cameraAngleOnJump;
}

// Stops at two, the size of the controller's array; a shorter list leaves the remaining slot
// empty.
void pathMaterials(EndSequenceController& c, const std::vector<Color>& colors) {
    for (size_t i = 0; i < 2 && i < colors.size(); ++i)
        c.pathMaterials[i] = eng::makeToonMaterial("step path " + std::to_string(i), colors[i]);
}

// One builder for both kinds of step. A labelled step climbs by the set rise and carries coloured
// bars and two value labels; the pinata one is flat and bare. The root is at the front edge, on
// the level of the step before, so a step can be set straight onto the previous one's EndPoint.
eng::Ref<Node> buildStep(eng::World& world, const StepSettings& s, bool labelled) {
    Node& tpl = world.createTemplateNode(labelled ? "MultiStep" : "PinataStep");
    auto& step = tpl.add<FinalMultiStepController>();
    step.gemCount = s.gemCount;
    step.gemBasePosition = s.gemBasePosition;
    const float rise = labelled ? s.rise : 0.0f;
    // Recognised by its component: the trigger sits on the root, at the step's front edge.
    tpl.setLayer(world.layer("Trigger"));
    tpl.add<eng::BoxCollider>(Vec3(s.width, 3, 0.4f), Vec3(0, 1.5f, 0.2f)).setTrigger(true);

    Node& path = child(world, tpl, "PathCube");
    path.setLayer(world.layer("Track"));
    const float depth = 1 + rise;  // down into the step below, so the stairs look solid
    // With a rise of 0.3 the depth is 1.3 and the centre y -0.35, so the block reaches from -1 to
    // its top at 0.3. A flat step also goes down to -1.
    const Vec3 center(0, rise - depth / 2, s.length / 2);
    const Vec3 size(s.width, depth, s.length);
    path.add<eng::BoxCollider>(size, center);
    step.pathCube = box(world, path, "Surface", center, size,
                        eng::makeToonMaterial("step path", {0.5f, 0.55f, 0.65f, 1}));
    // At the back edge and on the step's own top. Steps of length 2.5 and rise 0.3 chained through
    // this point climb 12 units over 100 in 40 steps.
    step.endPoint = child(world, tpl, "EndPoint", Vec3(0, rise, s.length));
    step.barricadePosition =
        child(world, tpl, "BarricadePosition", Vec3(0, rise, s.length * 0.72f));
    if (labelled) {
        auto bar = eng::makeToonMaterial("step bar", {1, 1, 1, 1});
        // Covers the 0.3 units below the step's top, which is the whole riser at the default rise.
        // It is centred at z 0.02 and 0.05 thick, so it stands 0.005 out in front of the block and
        // is not hidden by it.
        step.colorBars.emplace_back(box(world, tpl, "FrontBar", Vec3(0, rise - 0.15f, 0.02f),
                                        Vec3(s.width, 0.3f, 0.05f), bar));
        // Centred on the edges, so half of each bar's 0.15 width hangs over the side.
        for (float x : {-s.width / 2, s.width / 2})
            step.colorBars.emplace_back(box(world, tpl, x < 0 ? "SideBarLeft" : "SideBarRight",
                                            Vec3(x, rise + 0.05f, s.length / 2),
                                            Vec3(0.15f, 0.1f, s.length), bar));
        // Either side of the barricade, lying back so the camera above and behind reads them.
        for (float x : {-s.width / 4 - 0.3f, s.width / 4 + 0.3f}) {
            // A width of 6.5 puts the labels at x -1.925 and 1.925. They lie 0.25 above the
            // surface and at 45 percent of the length, in front of the barricade's place at 72
            // percent.
            Node& text = child(world, tpl, "Label", Vec3(x, rise + 0.25f, s.length * 0.45f));
            text.setLocalEulerAngles(Vec3(70, 0, 0));
            auto& label = text.add<eng::TextLabel>("X1.0");
            label.size = s.labelSize;
            label.color = s.labelColor;
            step.texts.emplace_back(label);
        }
    }
    return eng::Ref<Node>(tpl);
}

// The boss figure: a tall stick figure in the runner's joint layout (hips, chest, head,
// arms, legs), posed by its own clips through "mode".
eng::Ref<eng::RigPlayer> bossFigure(eng::World& world, Node& parent, const BossSettings& s,
                                    const eng::ClipLoad& clips, content::Problems& problems) {
    Node& figure = child(world, parent, "BossFigure", Vec3(0, 0, 9.5f));
    figure.setLocalEulerAngles(Vec3(0, 180, 0));  // faces the runner coming up the stairs
    figure.setLocalScale(s.figureScale);
    auto body = eng::makeToonMaterial("boss body", s.figureColor);
    auto helmet = eng::makeToonMaterial("boss helmet", s.helmetColor);
    auto limb = [&](Node& joint, const char* name, const Vec3& center, const Vec3& size) {
        box(world, joint, name, center, size, body, eng::MeshKind::Capsule);
    };
    // Joints are unscaled nodes and the shapes hang from them, so turning a joint carries
    // everything below it without stretching. In figure units the hips are at 0.95, the chest at
    // 1.1 and the head joint at 1.85; a figureScale of 3 puts the head joint 5.55 above the
    // platform.
    Node& hips = child(world, figure, "hips", Vec3(0, 0.95f, 0));
    Node& chest = child(world, hips, "chest", Vec3(0, 0.15f, 0));
    limb(chest, "Torso", Vec3(0, 0.3f, 0), Vec3(0.45f, 0.35f, 0.3f));
    Node& head = child(world, chest, "head", Vec3(0, 0.75f, 0));
    box(world, head, "Head", Vec3(0, 0.12f, 0), Vec3(0.32f), body, eng::MeshKind::Sphere);
    box(world, head, "Helmet", Vec3(0, 0.22f, 0), Vec3(0.36f, 0.14f, 0.36f), helmet,
        eng::MeshKind::Cylinder);
    for (int i = 0; i < 3; ++i)
        box(world, head, "Spike", Vec3(-0.1f + 0.1f * static_cast<float>(i), 0.38f, 0),
            Vec3(0.05f, 0.1f, 0.05f), helmet);
    for (int side = 0; side < 2; ++side) {
        // Mirrors the offsets, so one set of numbers serves both sides. The arm and leg joints get
        // the ".L" or ".R" ending.
        const float x = side == 0 ? -1.0f : 1.0f;
        const std::string tag = side == 0 ? ".L" : ".R";
        Node& arm = child(world, chest, "shoulder" + tag, Vec3(0.3f * x, 0.6f, 0));
        limb(arm, "UpperArm", Vec3(0.03f * x, -0.3f, 0), Vec3(0.14f, 0.3f, 0.14f));
        Node& elbow = child(world, arm, "elbow" + tag, Vec3(0.05f * x, -0.6f, 0));
        limb(elbow, "Forearm", Vec3(0, -0.25f, 0), Vec3(0.12f, 0.27f, 0.12f));
        box(world, elbow, "Fist", Vec3(0, -0.55f, 0), Vec3(0.18f), body, eng::MeshKind::Sphere);
        Node& leg = child(world, hips, "hip" + tag, Vec3(0.13f * x, 0, 0));
        limb(leg, "Thigh", Vec3(0, -0.25f, 0), Vec3(0.17f, 0.27f, 0.17f));
        Node& knee = child(world, leg, "knee" + tag, Vec3(0, -0.5f, 0));
        limb(knee, "Shin", Vec3(0, -0.22f, 0), Vec3(0.15f, 0.25f, 0.15f));
    }

    auto& anim = figure.add<eng::RigPlayer>();
    anim.setStateParameter("mode");
    const std::pair<int, const char*> states[] = {
        {1, "BossIdle"},
        {BossSequenceController::kHitMode, "BossHit"},
        {BossSequenceController::kTauntModeA, "BossTauntLaugh"},
        {BossSequenceController::kTauntModeB, "BossTauntChest"}};
    // A clip that is absent or refused is reported and the loop goes on, so the boss lacks just
    // that state and the stage still gets built.
    for (const auto& [mode, name] : states) {
        auto clip = clips.find(name);
        if (!clip || !anim.addState(mode, clip))
            problems.add(kClipFile, "", name, "no playable clip of this name for the boss");
    }
    // State 1 is BossIdle in the table above.
    anim.setEntryState(1);
    return eng::Ref<eng::RigPlayer>(anim);
}

constexpr float kPlatformLength = 14;
// Added to the platform length and half the town's depth it gives 14 + 12 + 15 = 41 for the town's
// root. A block 30 deep then begins at z 26, which is 12 past the platform's end.
constexpr float kTownGap = 12;

eng::Ref<Node> buildBoss(eng::World& world, const BossSettings& s, const eng::ClipLoad& clips,
                         content::Problems& problems) {
    Node& tpl = world.createTemplateNode("Boss");
    auto& boss = tpl.add<BossSequenceController>();
    tpl.setLayer(world.layer("Trigger"));
    // On the root and centred over the pad at z 1.5, with the pad's own radius of one unit, so the
    // trigger and the visible trampoline match. Moving one means moving the other.
    tpl.add<eng::SphereCollider>(1.0f, Vec3(0, 0.5f, 1.5f)).setTrigger(true);
    ground(world, tpl, "Platform", 0, 0, kPlatformLength, 10, s.platformColor, 1);
    Node& pad = child(world, tpl, "Trampoline", Vec3(0, 0, 1.5f));
    box(world, pad, "Pad", Vec3(0, 0.05f, 0), Vec3(2, 0.05f, 2),
        eng::makeToonMaterial("boss trampoline", {1, 0.35f, 0.35f, 1}), eng::MeshKind::Cylinder);
    boss.trampoline = pad;
    Node& pivot = child(world, tpl, "JumpPivot", Vec3(0, 0, 5.5f));
    boss.jumpPivot = pivot;
    // Four units before the pivot is z 1.5, the middle of the pad. Half a turn would carry it to z
    // 9.5, where bossFigure puts the boss, so the pad, the pivot and the figure depend on each
    // other's positions.
    boss.jumpEndPoint = child(world, pivot, "JumpEndPoint", Vec3(0, 0, -4));
    // The town's block (30 deep, centred on its root) starts a gap beyond the platform:
    // the runner flips across it into the first street, and the town camera, which
    // follows 12 or more behind, comes to rest past the kicked boss instead of behind it.
    boss.metaGameRootPosition =
        child(world, tpl, "MetaGameRootPosition", Vec3(0, 0, kPlatformLength + kTownGap + 15));
    boss.bossAnim = bossFigure(world, tpl, s, clips, problems);

    auto sphereMaterial =
        std::make_shared<eng::Material>("kick sphere", eng::ShaderKind::Transparent);
    sphereMaterial->setColor(eng::prop::kColor, s.sphereColor);
    boss.kickContackSphere = box(world, tpl, "KickContactSphere", Vec3(0), Vec3(1), sphereMaterial,
                                 eng::MeshKind::Sphere);
    boss.jumpDuration = s.jumpDuration;
    boss.jumpEase = s.jumpEase;
    boss.jumpRotationAngle = s.jumpRotationAngle;
    boss.sphereCount = s.sphereCount;
    boss.sphereEffectDelay = s.sphereEffectDelay;
    boss.sphereDelay = s.sphereDelay;
    boss.sphereScale = s.sphereScale;
    boss.sphereDuration = s.sphereDuration;
    boss.sphereEase = s.sphereEase;

    // Stands beyond the boss at z 9.5 and looks back toward the stairs; the side one stands to the
    // left before the boss and looks across at it.
    Node& back = child(world, tpl, "CameraWaypointBack", Vec3(0, 6, 20));
    back.lookAt(Vec3(0, 3, 8));
    Node& side = child(world, tpl, "CameraWaypointSide", Vec3(-6, 4, 4));
    side.lookAt(Vec3(0, 3, 9));
    boss.cameraAnimationWaypoints = {eng::Ref<Node>(back), eng::Ref<Node>(side)};
    return eng::Ref<Node>(tpl);
}

eng::Ref<Node> buildPinata(eng::World& world, const PinataSettings& s) {
    Node& tpl = world.createTemplateNode("Pinata");
    auto& pinata = tpl.add<PinataController>();
    pinata.breakForce = s.breakForce;
    pinata.shardLifetime = s.shardLifetime;
    pinata.rewardTextRiseAmount = s.rewardTextRiseAmount;
    pinata.rewardTextRiseDuration = s.rewardTextRiseDuration;
    pinata.rewardTextRiseEase = s.rewardTextRiseEase;

    Node& cable = child(world, tpl, "Cable");
    // Ten long and centred at 5, so it runs from the pinata's centre straight up.
    box(world, cable, "Wire", Vec3(0, 5, 0), Vec3(0.04f, 10, 0.04f),
        eng::makeToonMaterial("pinata cable", s.cableColor));
    pinata.cable = cable;
    // Holds what must grow with the globe: the shards, the hit volume and the two points. The
    // cable, the reward text and the missed volume hang on the root instead, so scaling this node
    // leaves their size alone.
    Node& scaler = child(world, tpl, "Scaler");
    pinata.scaler = scaler;
    pinata.centerPoint = child(world, scaler, "CenterPoint");
    pinata.bottomPoint = child(world, scaler, "BottomPoint", Vec3(0, -0.5f, 0));
    pinata.util = child(world, tpl, "Util");
    // A globe of pieces around a unit sphere, each its own body once the globe breaks.
    const int debris = world.layer("Debris");
    for (int i = 0; i < s.shardCount; ++i) {
        // Spaces the shards evenly in a circle while they alternate above and below the middle.
        // With 12 shards they are 30 degrees apart, and shard 3 is at 90 degrees: x 0, y -0.22, z
        // 0.38.
        const float turn = 2 * std::numbers::pi_v<float> * static_cast<float>(i) /
                           static_cast<float>(s.shardCount);
        const float lat = (i % 2 == 0 ? 0.22f : -0.22f);
        Node& shard = child(world, scaler, "Shard",
                            Vec3(0.38f * std::cos(turn), lat, 0.38f * std::sin(turn)));
        shard.setLayer(debris);
        // Turns each shard by its own angle the other way round, which keeps the same side facing
        // outward all round the globe.
        shard.setLocalEulerAngles(Vec3(0, -turn * 180 / std::numbers::pi_v<float>, 0));
        shard.setLocalScale(Vec3(0.22f, 0.42f, 0.22f));
        shard.add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Box),
                                     eng::makeToonMaterial("pinata glass", {1, 1, 1, 1}));
        shard.add<eng::BoxCollider>(Vec3(1));
        auto& body = shard.add<eng::RigidBody>();
        // Kinematic bodies are not moved by gravity or impacts, so the globe keeps its shape until
        // the shards are let go.
        body.setKinematic(true);
        pinata.shards.emplace_back(body);
    }
    Node& hit = child(world, scaler, "HitVolume");
    hit.setLayer(world.layer("Trigger"));
    // A little wider than the shards, whose outer faces lie near 0.49. Its lowest point is y -0.6
    // at scale 1, and the missed volume, 11.3 high around y -6.35, tops out at -0.7, so the two do
    // not overlap at that scale.
    hit.add<eng::SphereCollider>(0.6f).setTrigger(true);
    // The collider is on a child, so this component carries the link back to the pinata on the
    // root.
    hit.add<PinataTriggerController>().parentPinata = pinata;
    // Below the globe and just past it: a runner too short to reach it ends its run here.
    pinata.missedPinataTrigger = triggerBox(world, tpl, "MissedVolume", "MissedPinata",
                                            Vec3(0, -6.35f, 0.8f), Vec3(6.5f, 11.3f, 0.2f));
    Node& reward = child(world, tpl, "RewardText", Vec3(0, 1.3f, 0));
    reward.setLocalEulerAngles(Vec3(20, 0, 0));
    auto& label = reward.add<eng::TextLabel>("0");
    label.size = 0.6f;
    label.color = {1, 1, 0.6f, 1};
    pinata.rewardText = label;
    return eng::Ref<Node>(tpl);
}

eng::Ref<Node> buildEnemy(eng::World& world, const EnemySettings& s, const eng::ClipLoad& clips) {
    Node& tpl = world.createTemplateNode("Enemy");
    auto& enemy = tpl.add<EnemyController>();
    enemy.minThrowVelocity = s.minThrowVelocity;
    enemy.maxThrowVelocity = s.maxThrowVelocity;
    tpl.add<eng::SphereCollider>(0.5f, Vec3(0, 0.6f, 0)).setTrigger(true);
    // Stays where it is placed, ignoring gravity, for as long as the body is kinematic.
    tpl.add<eng::RigidBody>().setKinematic(true);
    Node& figure = child(world, tpl, "Figure");
    auto material = eng::makeToonMaterial("enemy", s.color);
    enemy.meshes.emplace_back(box(world, figure, "Body", Vec3(0, 0.6f, 0), Vec3(0.4f, 0.35f, 0.3f),
                                  material, eng::MeshKind::Capsule));
    enemy.meshes.emplace_back(
        box(world, figure, "Head", Vec3(0, 1.15f, 0), Vec3(0.3f), material, eng::MeshKind::Sphere));
    auto& anim = figure.add<eng::RigPlayer>();
    anim.setStateParameter("mode");
    // Either clip may be missing; the enemy then goes without that state and is still built.
    if (auto idle = clips.find("EnemyIdle")) anim.addState(1, idle);
    if (auto hitClip = clips.find("EnemyHit")) anim.addState(EnemyController::kHitMode, hitClip);
    enemy.anim = anim;
    return eng::Ref<Node>(tpl);
}

// One node per match centre, shared by the layouts that name the same spot.
void arenaLayouts(eng::World& world, Node& stage, EndSequenceController& c,
                  const std::vector<ArenaLayoutSettings>& layouts) {
    Node& centres = child(world, stage, "MatchPositions");
    for (size_t i = 0; i < layouts.size(); ++i) {
        EndSequenceController::MatchPositions layout;
        layout.useForMatchCounts = layouts[i].useForMatchCounts;
        // Makes a node for each entry, named by layout and match, so the first centre of the
        // second layout is "Layout1Match0". The order of the file is kept, since the index in the
        // layout is the match number.
        for (size_t k = 0; k < layouts[i].positions.size(); ++k) {
            const eng::Vec2 at = layouts[i].positions[k];
            layout.positions.emplace_back(
                child(world, centres, "Layout" + std::to_string(i) + "Match" + std::to_string(k),
                      Vec3(at.x, 0, at.y)));
        }
        // Layouts also stay in file order, which matters because the controller takes the last one
        // that serves a count.
        c.matchPositions.push_back(std::move(layout));
    }
}

// The winners' route off the arena onto a podium at its far end; each stop's trigger is
// tall enough to catch a walker on the podium.
void walkOff(eng::World& world, Node& stage, EndSequenceController& c,
             const TeamStageSettings& team) {
    // Without waypoints there is no podium either, and the controller's second confetti stays
    // unset.
    if (team.waypoints.empty()) return;
    const eng::Vec2 last = team.waypoints.back();
    constexpr float kPodiumTop = 0.4f;
    constexpr float kPodiumHalfDepth = 1.5f;
    // Thickness equals the top height, so the podium stands on the floor and reaches from 0 to
    // 0.4, under the half unit that ground snapping can climb. A last waypoint at z 25 puts it at
    // z 23.5 to 26.5. It is centred on x 0 whatever the waypoint's x.
    ground(world, stage, "Podium", kPodiumTop, last.y - kPodiumHalfDepth, last.y + kPodiumHalfDepth,
           4, team.podiumColor, kPodiumTop);
    c.confetti2 = confettiCannons(world, stage, "Confetti2", last.y, team.look);
    for (size_t i = 0; i < team.waypoints.size(); ++i) {
        const eng::Vec2 at = team.waypoints[i];
        Node& stop = child(world, stage, "Waypoint" + std::to_string(i + 1), Vec3(at.x, 0, at.y));
        stop.setLayer(world.layer("Trigger"));
        // Deep enough that a walker's step in a long frame cannot pass over it.
        stop.add<eng::BoxCollider>(Vec3(2, 3, 2), Vec3(0, 1.5f, 0)).setTrigger(true);
        auto& waypoint = stop.add<WaypointController>();
        // Ids count from 1 in walking order, like the node names, and GetNextWaypoint goes by
        // them.
        waypoint.waypointId = static_cast<int>(i) + 1;
        waypoint.endSequence = c;
        c.waypoints.emplace_back(waypoint);
    }
}

}  // namespace

// Finds stages by their record name; the step, boss, pinata and enemy templates are not offered
// here, and any other name gives an empty reference.
eng::Ref<Node> EndSequenceTemplates::named(const std::string& name) const {
    if (name == "endSequenceDefault") return endSequenceDefault;
    if (name == "endSequencePinata") return endSequencePinata;
    if (name == "endSequenceTeamCollection") return endSequenceTeamCollection;
    return {};
}

// Reads all the records before building anything. A problem in one record does not stop the rest:
// the function always goes on to build every template from the values it has, so the caller has to
// look at `problems` to learn whether the file was good.
EndSequenceTemplates buildEndSequenceTemplates(eng::World& world, const nlohmann::json& json,
                                               const eng::ClipLoad& clips,
                                               content::Problems& problems) {
    // The record names the file check accepts. A record newly read below needs its name here too.
    static const char* const kKeys[] = {
        "endSequenceDefault", "endSequencePinata", "endSequenceTeamCollection",
        "multiStepPrefab",    "bossPrefab",        "pinataPrefab",
        "enemyPrefab"};
    content::checkTemplateFile(
        json, kFile,
        [](std::string_view key) {
            return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
        },
        problems);
    DefaultSettings defaults;
    content::readNamedRecord(json, "endSequenceDefault", defaults, problems, kFile);
    PinataStageSettings pinataStage;
    content::readNamedRecord(json, "endSequencePinata", pinataStage, problems, kFile);
    TeamStageSettings team;
    content::readNamedRecord(json, "endSequenceTeamCollection", team, problems, kFile);
    StepSettings step;
    content::readNamedRecord(json, "multiStepPrefab", step, problems, kFile);
    BossSettings bossSettings;
    content::readNamedRecord(json, "bossPrefab", bossSettings, problems, kFile);
    PinataSettings pinataSettings;
    content::readNamedRecord(json, "pinataPrefab", pinataSettings, problems, kFile);
    EnemySettings enemySettings;
    content::readNamedRecord(json, "enemyPrefab", enemySettings, problems, kFile);

    // The order matters: the stages below copy these references, so a prefab built after its stage
    // would leave the stage with an empty one.
    EndSequenceTemplates t;
    t.multiStepPrefab = buildStep(world, step, true);
    // Uses the same step record as the labelled one, so a change of width or length in the file
    // reaches both staircases; the rise applies only to the labelled steps.
    t.pinataMultiStepPrefab = buildStep(world, step, false);
    t.bossPrefab = buildBoss(world, bossSettings, clips, problems);
    t.pinataPrefab = buildPinata(world, pinataSettings);
    t.enemyPrefab = buildEnemy(world, enemySettings, clips);

    {
        Node& stage = world.createTemplateNode("EndSequenceDefault");
        auto& c = stage.add<EndSequenceController>();
        c.type = EndSequenceController::EndSequenceType::Default;
        flipStage(world, stage, c, defaults.look, defaults.flip);
        c.numberOfSteps = defaults.numberOfSteps;
        c.stepValueIncrement = defaults.stepValueIncrement;
        c.multiStepColorGradient.keys = defaults.stepGradient;
        pathMaterials(c, defaults.pathColors);
        c.multiStepPrefab = t.multiStepPrefab;
        c.bossPrefab = t.bossPrefab;
        c.pinataPrefab = t.pinataPrefab;
        Node& stop = child(world, stage, "CameraWaypoint", Vec3(4, 8, 12));
        stop.lookAt(Vec3(0, 2, 30));
        c.cameraAnimationWaypoints = {eng::Ref<Node>(stop)};
        t.endSequenceDefault = stage;
    }
    {
        Node& stage = world.createTemplateNode("EndSequencePinata");
        auto& c = stage.add<EndSequenceController>();
        c.type = EndSequenceController::EndSequenceType::Pinata;
        flipStage(world, stage, c, pinataStage.look, pinataStage.flip);
        c.numberOfSteps = pinataStage.numberOfSteps;
        c.pinataCount = pinataStage.pinataCount;
        c.startingPinataHeight = pinataStage.startingPinataHeight;
        c.startingPinataScale = pinataStage.startingPinataScale;
        c.endingPinataHeight = pinataStage.endingPinataHeight;
        c.endingPinataScale = pinataStage.endingPinataScale;
        // A single key holds its colour on both sides, so the gradient gives white at every time.
        c.multiStepColorGradient.keys = {{0, {1, 1, 1, 1}}};
        pathMaterials(c, pinataStage.pathColors);
        c.multiStepPrefab = t.pinataMultiStepPrefab;
        c.pinataPrefab = t.pinataPrefab;
        // The surface, the finish trigger and the confetti are all children of this node, so
        // moving it to the end of the staircase moves them together.
        Node& podium = child(world, stage, "PinataFinalPlatform");
        // The top is at 0.4 and the thickness 1.4, so it goes down to -1, as deep as the flat
        // steps before it.
        ground(world, podium, "Podium", 0.4f, 0, 5, pinataStage.look.width, pinataStage.podiumColor,
               1.4f);
        // Begins one unit in from the podium's front edge and is a quarter unit wider on each
        // side, so the runner is on the podium when it is touched and cannot pass beside it.
        triggerBox(world, podium, "CompleteTrigger", "EndSequencePinataComplete", Vec3(0, 2, 1.5f),
                   Vec3(pinataStage.look.width + 0.5f, 4, 1));
        c.pinataFinalPlatformContainer = podium;
        c.confetti2 = confettiCannons(world, podium, "Confetti2", 2, pinataStage.look);
        Node& stop = child(world, stage, "CameraWaypoint", Vec3(4, 8, 12));
        stop.lookAt(Vec3(0, 3, 34));
        c.cameraAnimationWaypoints = {eng::Ref<Node>(stop)};
        t.endSequencePinata = stage;
    }
    {
        // Built without flipStage, so the controller's trampoline, pivot, carrier and landing
        // references stay empty here. Code shared with the other types has to allow for that.
        Node& stage = world.createTemplateNode("EndSequenceTeamCollection");
        auto& c = stage.add<EndSequenceController>();
        c.type = EndSequenceController::EndSequenceType::TeamCollection;
        finishLine(world, stage, team.look);
        c.confetti = confettiCannons(world, stage, "Confetti", 1, team.look);
        ground(world, stage, "ArenaFloor", 0, 0, kArenaLength, 2 * kArenaHalfWidth,
               team.arenaColor);
        // One unit wider than the floor on each side and placed from z 3.7 to 4.3, so anyone
        // walking into the arena has to pass through it.
        c.triggerStartFight = triggerBox(world, stage, "StartFight", "EndSequenceStartFight",
                                         Vec3(0, 2, 4), Vec3(14, 4, 0.6f));
        // Not a staircase here: the controller lays out its grid of matches from this point when
        // no layout fits the count.
        c.endPoint = child(world, stage, "EndPoint", Vec3(0, 0, 12.5f));
        c.defaultTeamCollectionGemReward = team.defaultTeamCollectionGemReward;
        c.teamCollectionGemReward = team.teamCollectionGemReward;
        c.teamCollectionBossGemReward = team.teamCollectionBossGemReward;
        c.fightingAnimationSpeed = team.fightingAnimationSpeed;
        arenaLayouts(world, stage, c, team.matchPositions);
        // Called after the floor and the layouts, but needs neither; it relies only on the
        // controller and the waypoints read above.
        walkOff(world, stage, c, team);
        t.endSequenceTeamCollection = stage;
    }
    return t;
}

eng::ClipLoad loadEndSequenceClips(const std::filesystem::path& contentDir,
                                   content::Problems& problems) {
    eng::ClipLoad load = eng::loadRigClipFile((contentDir / kClipFile).string());
    // A failed load is reported and still returned. The boss builder then adds a problem of its
    // own for each clip it cannot find, so one bad file can show up several times in the list.
    if (!load.ok()) problems.add(kClipFile, "", "", load.error);
    return load;
}
