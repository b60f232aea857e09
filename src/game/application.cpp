#include "game/application.hpp"

#include "end_sequence/end_sequence_templates.hpp"
#include "engine/audio/sound_clip.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/effect_templates.hpp"
#include "game/game_manager_fields.hpp"
#include "game/game_sound_names.hpp"
#include "game/offer_widgets.hpp"
#include "level/level_file.hpp"
#include "level/scenery_templates.hpp"
#include "level/track_templates.hpp"
#include "meta/kiosk_templates.hpp"
#include "meta/meta_game_controller.hpp"
#include "meta/meta_game_template.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/character_template.hpp"
#include "player/dropped_head_controller.hpp"
#include "player/head_skin_templates.hpp"
#include "player/rig_templates.hpp"
#include "services/ads_controller.hpp"
#include "services/in_app_review_controller.hpp"
#include "track_items/barrier_templates.hpp"
#include "track_items/gate_template.hpp"
#include "track_items/hazard_templates.hpp"
#include "track_items/jump_templates.hpp"
#include "track_items/pickup_templates.hpp"
#include "ui/ui_level_progression_controller.hpp"

using eng::Color;
using eng::Vec2;

namespace {

// Long enough for every synthesized sound; the mixer ends each where its samples end.
constexpr float kSoundClipSeconds = 2.0f;
// The camera's place behind and above the runner.
constexpr float kCameraDepth = -9;
constexpr float kCameraLift = 6;
// In the town the camera rises and stands back further, so that from the landing point a
// whole block, its buildings finished, is in view on a portrait phone.
constexpr float kTownCameraRise = 16;
constexpr float kTownCameraStandBack = 4;
// The shop's stand: far from where levels and the town are built, its camera seeing no
// farther than the stand, so nothing of the level shows behind the figure.
const eng::Vec3 kShopDemoPlace{0, 300, -400};
// The shop screen covers the lower two thirds of a portrait screen: the camera looks down
// past the figure so that it stands, hat and all, in the upper third.
const eng::Vec3 kShopDemoCameraPosition{0, 8.2f, -14};
const eng::Vec3 kShopDemoCameraAngles{39.5f, 0, 0};
constexpr float kShopDemoCameraFieldOfView = 38;
constexpr float kShopDemoCameraFarPlane = 40;

}  // namespace

std::unique_ptr<Application> Application::create(eng::Engine& engine, platform::Services& services,
                                                 const GameContent& content,
                                                 const nlohmann::json& config,
                                                 content::Problems& problems) {
    eng::World& world = engine.world();
    // Callbacks of the outside services are delivered at the start of every frame.
    world.onPhase(eng::Phase::Ui,
                  [&services, &world] { services.update(world.clock().realTime()); });

    auto app = std::unique_ptr<Application>(new Application(engine));

    // The manager is set up on a blueprint, so that its editor values are all in place
    // before its creation hook runs.
    eng::Node& blueprint = world.createTemplateNode("GameManager");
    GameManager& gm = blueprint.add<GameManager>();
    content::readRecord(content.gameManager, gm, problems, "game_manager.json", "GameManager");
    for (auto& [component, fields] : config.items()) {
        if (component != "GameManager") {
            problems.add("config", "", component, "no editor values for this component");
            continue;
        }
        content::readRecord(fields, gm, problems, "config", "GameManager");
    }
    if (!problems.empty()) {
        world.destroy(blueprint);
        return nullptr;
    }

    // The ads component lives beside the manager for the whole run.
    eng::Node& adsNode = world.createNode("Ads");
    gm.ads.controller = eng::Ref<AdsController>(adsNode.add<AdsController>());
    eng::Node& reviewNode = world.createNode("InAppReview");
    gm.ui.androidInAppRater =
        eng::Ref<AndroidInAppReviewController>(reviewNode.add<AndroidInAppReviewController>());

    EffectTemplates effects = buildEffectTemplates(world, content.effects, problems);
    gm.pools.gemParticlesPrefab = effects.gemParticlesPrefab;
    gm.pools.deadHeadParticlesPrefab = effects.deadHeadParticlesPrefab;
    gm.pools.collectEffectPrefab = effects.collectEffectPrefab;
    gm.pools.powerupParticlesPrefab = effects.powerupParticlesPrefab;
    content::Problems rigProblems;  // checked with the rest of the content already
    RigContent rig = loadRigContent(content.dir, rigProblems);
    gm.pools.boneSegmentPrefab = buildRigTemplates(world, rig.tuning.segment).boneSegmentPrefab;
    gm.cast.playerPrefab = eng::Ref<eng::Node>(buildCharacterTemplate(world, rig, rigProblems));
    gm.cast.collectibleDefaultMaterial = rig.character.collectibleDefaultMaterial.make();
    gm.cast.collectibleFollowingMaterial = rig.character.collectibleFollowingMaterial.make();
    gm.cast.collectibleMatchMaterial = rig.character.collectibleMatchMaterial.make();
    TrackTemplates track = buildTrackTemplates(world, content.track, problems);
    gm.track.trackSectionPrefabs = {track.trackSection};
    gm.track.trackCurvePlotter = track.trackCurvePlotter;
    gm.track.zipLinePrefab = track.zipLine;
    gm.track.finishLinePrefab = track.finishLine;
    gm.track.multiplierPrefab =
        eng::Ref<eng::Node>(buildGateTemplate(world, content.gate, problems));
    PickupTemplates pickups = buildPickupTemplates(world, content.pickups, problems);
    gm.track.gemPrefab = pickups.gemPrefab;
    gm.track.gemStackPrefab = pickups.gemStackPrefab;
    gm.track.powerupTallerPrefab = pickups.powerupTallerPrefab;
    gm.track.powerupShorterPrefab = pickups.powerupShorterPrefab;
    gm.track.powerupWiderPrefab = pickups.powerupWiderPrefab;
    gm.track.powerupThinnerPrefab = pickups.powerupThinnerPrefab;
    gm.track.boosterPrefabs = pickups.boosterPrefabs;
    BarrierTemplates barriers = buildBarrierTemplates(world, content.barriers, problems);
    gm.track.roadBarrierPrefab = barriers.roadBarrierPrefab;
    gm.track.crossbarBarrierPrefab = barriers.crossbarBarrierPrefab;
    gm.track.crossbarBarrierLeftPrefab = barriers.crossbarBarrierLeftPrefab;
    gm.track.crossbarBarrierRightPrefab = barriers.crossbarBarrierRightPrefab;
    gm.track.rotatingBarFullWidthPrefab = barriers.rotatingBarFullWidthPrefab;
    gm.track.rotationBarHalfWidthCenterPrefab = barriers.rotationBarHalfWidthCenterPrefab;
    gm.track.rotationBarHalfWidthOneSidePrefab = barriers.rotationBarHalfWidthOneSidePrefab;
    gm.track.rotatingPlatformPrefab = barriers.rotatingPlatformPrefab;
    JumpTemplates jumps = buildJumpTemplates(world, content.jumps, problems);
    gm.track.jumpPadPrefab = jumps.jumpPadPrefab;
    gm.track.brickWallPrefab = jumps.brickWallPrefab;
    HazardTemplates hazards = buildHazardTemplates(world, content.hazards, problems);
    gm.track.targetDropperPrefab = hazards.targetDropperPrefab;
    gm.track.poolPrefab = hazards.poolPrefab;
    gm.track.bombPrefab = hazards.bombPrefab;
    gm.track.botSpawnerPrefab = hazards.botSpawnerPrefab;
    gm.track.botPrefab = hazards.botPrefab;
    content::Problems clipProblems;  // checked with the rest of the content already
    eng::ClipLoad endClips = loadEndSequenceClips(content.dir, clipProblems);
    EndSequenceTemplates endSequences =
        buildEndSequenceTemplates(world, content.endSequence, endClips, problems);
    gm.track.endSequencePrefabs.clear();
    for (const std::string& name : content.catalogue.endSequencePrefabs)
        gm.track.endSequencePrefabs.push_back(endSequences.named(name));
    gm.track.endSequenceTypePrefabAssignments.clear();
    for (const auto& a : content.catalogue.endSequenceTypePrefabAssignments)
        gm.track.endSequenceTypePrefabAssignments.push_back({a.endSequenceType, a.prefabIndex});
    gm.track.enemyPrefabs = {endSequences.enemyPrefab};
    BuildingTemplates buildings = buildBuildingTemplates(world, content.buildings, problems);
    BlockTemplates blocks = buildBlockTemplates(world, content.blocks, buildings, problems);
    gm.track.metaGamePrefab = eng::Ref<eng::Node>(buildMetaGameTemplate(world, blocks, buildings));
    // Without a kiosk file the blocks' kiosks are left out (each block says so).
    if (!content.kiosks.empty())
        if (auto* town = gm.track.metaGamePrefab->get<MetaGameController>())
            town->metaRvKioskPrefab = *buildKioskTemplates(world, content.kiosks, problems).kiosk;
    // The hats the skin table's head skins name.
    app->headSkins_ = buildHeadSkinTemplates(world, content.headSkins, problems);
    app->buildAudio(gm);
    app->buildCamera(gm);
    app->buildDroppedHead(gm);
    app->buildShopDemoStage(gm);
    app->buildUi(gm);
    app->applyShopContent(gm, content);
    app->buildLevelTemplates(gm, content, problems);
    app->applyCatalogue(gm, content);

    eng::Node& live = world.instantiate(blueprint);
    GameManager& manager = *live.get<GameManager>();
    app->gameManager_ = eng::Ref<GameManager>(manager);
    app->connectButtons(manager);
    return app;
}

void Application::name(const std::string& field, eng::Node& node) {
    engine_.uiNames().name(field, node);
}

UiNaming Application::uiNaming() {
    return {[this](const std::string& field, eng::Node& n) { name(field, n); },
            [this](const std::string& field, eng::Label& l) { text(field, l); }};
}

// Registers a label under one name in two places: as a label in texts_, for reading its text, and
// as a node in the UI names, for finding it on the screen. A name used again replaces the earlier
// entry in both.
void Application::text(const std::string& field, eng::Label& label) {
    texts_[field] = eng::Ref<eng::Label>(label);
    name(field, label.node());
}

void Application::buildAudio(GameManager& gm) {
    eng::World& world = engine_.world();
    eng::Node& audio = world.createNode("Audio");
    // Clips are known here by name and length; the window's mixer plays the synthesized
    // sound of the same name.
    auto source = [&](const std::string& name) {
        eng::Node& n = world.createNode("as" + name, &audio);
        eng::SoundSource& s = n.add<eng::SoundSource>();
        s.clip = eng::SoundClip::ofLength(name, kSoundClipSeconds);
        return eng::Ref<eng::SoundSource>(s);
    };
    for (int i = 0; i <= static_cast<int>(GameManager::GameSound::TargetHitDing); ++i) {
        auto sound = static_cast<GameManager::GameSound>(i);
        if (GameManager::Source* slot = gm.SourceFor(sound))
            *slot = source(GameManager::GameSoundName(sound));
    }
    for (int i = 0; i < kPunchSoundCount; ++i)
        gm.sounds.punches.push_back(source(punchSoundName(i)));
    for (int i = 0; i < kGlassHitSoundCount; ++i)
        gm.sounds.glassHits.push_back(source(glassHitSoundName(i)));
    gm.sounds.asZipLine = source(kZipLineSoundName);
}

void Application::buildCamera(GameManager& gm) {
    eng::World& world = engine_.world();
    // Root on the followed point; the view turns, stands back, rises, and tilts down. Built
    // as a template so that the rig reads its base offsets when the copy is created.
    eng::Node& blueprint = world.createTemplateNode("CameraRig");
    eng::Node& yRotation = world.createTemplateNode("yRotation", &blueprint);
    eng::Node& zDepth = world.createTemplateNode("zDepth", &yRotation);
    zDepth.setLocalPosition({0, 0, kCameraDepth});
    eng::Node& lift = world.createTemplateNode("lift", &zDepth);
    lift.setLocalPosition({0, kCameraLift, 0});
    eng::Node& cameraNode = world.createTemplateNode("Camera", &lift);
    cameraNode.setLocalEulerAngles({20, 0, 0});
    cameraNode.add<eng::Camera>().main = true;
    auto& rigTemplate = blueprint.add<CameraRigController>();
    rigTemplate.yRotation = yRotation;
    rigTemplate.zDepth = zDepth;
    rigTemplate.lift = lift;
    rigTemplate.camera = cameraNode;
    rigTemplate.metaGameHeightAdjustment = kTownCameraRise;
    rigTemplate.metaGameDepthAdjustment = kTownCameraStandBack;
    auto& controller = *world.instantiate(blueprint).get<CameraRigController>();
    gm.cast.camRig = eng::Ref<CameraRigController>(controller);
    // The track starts at x = 0 facing +z, a little behind the runner's start.
    eng::Node& start = world.createNode("TrackStart");
    start.setPosition({0, 0, -2});
    gm.cast.trackStartPosition = eng::Ref<eng::Node>(start);
    // The road behind the start, so the camera behind the runner never looks into the void
    // at the bottom of the screen. Only seen, never run on.
    eng::Node& apron = world.createNode("TrackApron", &start);
    apron.setLocalPosition({0, -0.05f, -15});
    apron.setLocalScale({6.5f, 0.1f, 30});
    apron.add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Box),
                                 eng::makeToonMaterial("track apron", {0.36f, 0.40f, 0.48f, 1}));
}

void Application::buildDroppedHead(GameManager& gm) {
    eng::World& world = engine_.world();
    // A ball that bounces off the track; it takes the dead player's head size when dropped.
    eng::Node& head = world.createNode("DroppedHead");
    auto& mesh = head.add<eng::MeshRenderer>(
        eng::Mesh::primitive(eng::MeshKind::Sphere),
        std::make_shared<eng::Material>("dropped head", eng::ShaderKind::Toon));
    mesh.material()->setColor(eng::prop::kBaseColor, {1.0f, 0.55f, 0.15f, 1});
    mesh.material()->setColor(eng::prop::kShadowColor, {0.8f, 0.3f, 0.05f, 1});
    head.add<eng::SphereCollider>(0.5f);
    auto& body = head.add<eng::RigidBody>();
    body.setRestitution(0.5f);
    auto& dropped = head.add<DroppedHeadController>();
    dropped.headMesh = mesh;
    dropped.rb = body;
    head.setActive(false);
    gm.pools.droppedHead = eng::Ref<DroppedHeadController>(dropped);
    // Thrown opponents, enemies and staircase barricades fly up and ahead, a little to the
    // sides.
    for (float yaw : {-35.0f, -15.0f, 15.0f, 35.0f}) {
        eng::Node& direction = world.createNode("NpcThrowDirection");
        direction.setEulerAngles({-50, yaw, 0});
        gm.pools.npcThrowDirections.emplace_back(direction);
    }
    // Ahead and up, straight or a little to either side.
    for (float yaw : {-25.0f, 0.0f, 25.0f}) {
        eng::Node& direction = world.createNode("DroppedHeadDirection");
        direction.setEulerAngles({-40, yaw, 0});
        gm.pools.droppedHeadDirections.emplace_back(direction);
    }
}

void Application::buildShopDemoStage(GameManager& gm) {
    eng::World& world = engine_.world();
    eng::Node& stage = world.createNode("ShopDemo");
    stage.setPosition(kShopDemoPlace);
    // The figure turns on the stand; the podium and the camera stay.
    eng::Node& stand = world.createNode("playerParentTransform", &stage);
    eng::Node& podium = world.createNode("Podium", &stage);
    podium.setLocalPosition({0, -0.1f, 0});
    podium.setLocalScale({1.6f, 0.1f, 1.6f});
    podium.add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Cylinder),
                                  eng::makeToonMaterial("shop podium", {0.95f, 0.93f, 0.98f, 1}));
    eng::Node& base = world.createNode("PodiumBase", &stage);
    base.setLocalPosition({0, -0.26f, 0});
    base.setLocalScale({1.9f, 0.06f, 1.9f});
    base.add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Cylinder),
                                eng::makeToonMaterial("shop podium base", {0.55f, 0.5f, 0.85f, 1}));
    eng::Node& cameraNode = world.createNode("ShopDemoCamera", &stage);
    cameraNode.setLocalPosition(kShopDemoCameraPosition);
    cameraNode.setLocalEulerAngles(kShopDemoCameraAngles);
    eng::Camera& camera = cameraNode.add<eng::Camera>();
    camera.fieldOfView = kShopDemoCameraFieldOfView;
    camera.farPlane = kShopDemoCameraFarPlane;
    // While the shop is open it is the only camera showing.
    camera.main = true;
    stage.setActive(false);
    gm.cast.shopDemoContainer = eng::Ref<eng::Node>(stage);
    gm.cast.playerParentTransform = eng::Ref<eng::Node>(stand);
}

void Application::buildLevelTemplates(GameManager& gm, const GameContent& content,
                                      content::Problems& problems) {
    (void)gm;
    eng::World& world = engine_.world();
    for (const auto& [file, json] : content.levels) {
        // Each level file becomes one template holding a LevelController filled from its JSON. The
        // "Level " prefix is only in the node's name; the map key below is the bare file name.
        eng::Node& tpl = world.createTemplateNode("Level " + file);
        LevelController& level = tpl.add<LevelController>();
        readLevel(json, "levels/" + file, level, problems);
        // The key must match the spelling used in the catalogue's level lists, since
        // applyCatalogue looks templates up by it.
        levelTemplates_[file] = eng::Ref<eng::Node>(tpl);
    }
}

void Application::applyCatalogue(GameManager& gm, const GameContent& content) {
    const content::Catalogue& c = content.catalogue;
    auto templates = [&](const std::vector<std::string>& names) {
        std::vector<eng::Ref<eng::Node>> out;
        for (const std::string& n : names)
            out.push_back(levelTemplates_[n]);
        return out;
    };
    gm.catalogue.levelTracks.clear();
    for (const auto& t : c.levelTracks)
        gm.catalogue.levelTracks.push_back({templates(t.levels)});
    gm.catalogue.specialLevelTracks.clear();
    for (const auto& t : c.specialLevelTracks)
        gm.catalogue.specialLevelTracks.push_back({t.levelType, templates(t.levels)});
    if (UiLevelProgressionController* bar = gm.catalogue.levelProgressBar.get())
        bar->markerCount = c.markerCount;
    buildProgressMarkers(gm);
    gm.catalogue.levelSets.clear();
    for (const auto& s : c.levelSets) {
        LevelCatalogue::LevelSet set;
        set.environment = s.environment;
        for (const auto& p : s.specialLevels)
            set.specialLevels.push_back({p.position, p.levelType});
        gm.catalogue.levelSets.push_back(std::move(set));
    }
    content::Problems sceneryProblems;  // checked with the rest of the content already
    const auto scenery = buildSceneryTemplates(engine_.world(), content.scenery, sceneryProblems);
    auto environment = [&](const content::Catalogue::EnvironmentProperties& e) {
        GameplayConfig::EnvironmentProperties out;
        out.environment = e.environment;
        out.skybox = eng::makeSkyMaterial("sky", e.skybox.top, e.skybox.bottom);
        if (auto it = scenery.find(e.meshPrefab); it != scenery.end()) out.meshPrefab = it->second;
        out.icon = e.icon;
        return out;
    };
    gm.config.environments.clear();
    for (const auto& e : c.environments)
        gm.config.environments.push_back(environment(e));
    gm.config.defaultEnvironment = environment(c.defaultEnvironment);
    gm.config.bonusLevelGemCollectEnvironment = environment(c.bonusLevelGemCollectEnvironment);
    gm.config.bonusLevelTeamCollectEnvironment = environment(c.bonusLevelTeamCollectEnvironment);
    // Until a level dresses the scene, the sky of the default look.
    for (const auto& e : gm.config.environments)
        if (e.environment == gm.config.overrideDefaultEnvironment && e.skybox)
            engine_.rendering().setSkybox(e.skybox);
}
