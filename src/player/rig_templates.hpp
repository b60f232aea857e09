#pragma once
// Builds the character's body parts: the bone-segment and section-tracker templates, the
// invisible humanoid reference rig with its animation states, and the skeleton on a
// character. Tuning comes from templates/rig.json, the clips from clips/character.json.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/clip_loader.hpp"
#include "engine/core/world.hpp"
#include "game/content/material_description.hpp"
#include "game/content/problems.hpp"
#include "player/skeleton_controller.hpp"

struct SegmentTuning {
    float defaultWidth = 0.1f;
    float headLength = 0.3f;
    float headScale = 0.6f;
    // The orange body; every body skin paints over it.
    eng::Color baseColor{1.0f, 0.55f, 0.15f, 1};
    eng::Color shadowColor{0.8f, 0.3f, 0.05f, 1};
};

// One "mode" value of the rig's animation controller and the clip it plays.
struct AnimationStateTuning {
    int mode = 0;
    std::string clip;
};

struct RigTuning {
    SegmentTuning segment;
    float segmentWidth = 0.2f;
    float crossFadeSeconds = 0.1f;
    int entryMode = 1;
    std::vector<AnimationStateTuning> states;
};

// The character template's own values: the body flash colours and the shield's cycle.
// The bar over an arena fighter's head.
struct HealthBarTuning {
    float width = 0.9f;
    float height = 0.12f;
    float aboveHead = 0.45f;
    eng::Color frameColor{0.1f, 0.1f, 0.12f, 1};
    eng::Color memberColor{0.35f, 0.9f, 0.45f, 1};
    eng::Color opponentColor{1, 0.55f, 0.2f, 1};
};

struct CharacterTuning {
    eng::Color defaultBaseColor{1.0f, 0.55f, 0.15f, 1};
    eng::Color defaultShadowColor{0.8f, 0.3f, 0.05f, 1};
    eng::Color damageBaseColor{1, 0.25f, 0.25f, 1};
    eng::Color damageShadowColor{0.55f, 0.05f, 0.05f, 1};
    eng::Color powerupBaseColor{0.55f, 1, 0.55f, 1};
    eng::Color powerupShadowColor{0.1f, 0.55f, 0.2f, 1};
    std::vector<eng::Color> shieldBoosterColors{{0, 1, 1, 1}};
    std::vector<eng::Color> shieldBoosterShadowColors{{0, 0.5f, 0.5f, 1}};
    float metaWaitDurationBeforeThrowingResources = 0.5f;
    HealthBarTuning healthBar;
    // What team-mates wear waiting on the track and once following, and what arena
    // opponents wear: each plainly different from the runner's orange.
    content::MaterialDescription collectibleDefaultMaterial =
        material("teamMateWaiting", {0.74f, 0.8f, 0.92f, 1}, {0.46f, 0.52f, 0.66f, 1});
    content::MaterialDescription collectibleFollowingMaterial =
        material("teamMateFollowing", {0.15f, 0.5f, 1, 1}, {0.05f, 0.22f, 0.65f, 1});
    content::MaterialDescription collectibleMatchMaterial =
        material("opponent", {0.92f, 0.16f, 0.16f, 1}, {0.5f, 0.04f, 0.06f, 1});

    static content::MaterialDescription material(const char* name, eng::Color color,
                                                 eng::Color shadowColor) {
        content::MaterialDescription m;
        m.name = name;
        m.color = color;
        m.shadowColor = shadowColor;
        m.renderQueue = BoneSegmentController::kRenderQueue;
        return m;
    }
};

struct RigContent {
    RigTuning tuning;
    CharacterTuning character;
    eng::ClipLoad clips;
};

// Problems name the file, the record and the field; what is wrong keeps its default.
RigTuning readRigTuning(const nlohmann::json& rig, content::Problems& problems);
CharacterTuning readCharacterTuning(const nlohmann::json& character, content::Problems& problems);
// templates/rig.json, templates/character.json and clips/character.json below the content
// folder.
RigContent loadRigContent(const std::filesystem::path& contentDir, content::Problems& problems);

// Templates shared by every character.
struct RigTemplates {
    eng::Ref<eng::Node> boneSegmentPrefab;
    eng::Ref<eng::Node> sectionTrackerPrefab;
};
RigTemplates buildRigTemplates(eng::World& world, const SegmentTuning& tuning);

// Gives `root` the segment layout: start sphere, length-scaled cylinder with its far end,
// end sphere, and a BoneSegmentController wired to them. Works on templates and live nodes.
BoneSegmentController& buildBoneSegment(eng::World& world, eng::Node& root,
                                        const SegmentTuning& tuning);

// The reference rig in its standing pose, centred on x = 0, below `parent`.
struct HumanoidRig {
    eng::Ref<eng::RigPlayer> anim;
    eng::Ref<eng::Node> root, hips, chest, localUtil;
    std::vector<SkeletonController::SkeletonSection> sections;
};
HumanoidRig buildHumanoidRig(eng::World& world, eng::Node& parent, const RigContent& rig,
                             content::Problems& problems);

// Adds the skeleton to a character: the body parents, torso and broken halves under
// `yAdjustment`, the rig under `characterRoot`, and a SkeletonController on `characterRoot`
// referring to all of them. The figure itself is built by InitSkeleton.
SkeletonController& buildSkeleton(eng::World& world, eng::Node& characterRoot,
                                  eng::Node& yAdjustment, const RigTemplates& templates,
                                  const RigContent& rig, content::Problems& problems);
