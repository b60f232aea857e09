#include "game/application.hpp"

#include "engine/audio/sound_clip.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/material.hpp"
#include "game/effect_templates.hpp"
#include "game/game_manager_fields.hpp"
#include "game/ui_builder.hpp"
#include "level/level_file.hpp"
#include "level/track_templates.hpp"
#include "track_items/gate_template.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/character_template.hpp"
#include "player/rig_templates.hpp"
#include "services/ads_controller.hpp"

namespace ub = ui_builder;
using eng::Color;
using eng::Vec2;

namespace {

const Color kDim{0.05f, 0.06f, 0.1f, 0.85f};
const Color kClear{1, 1, 1, 0};
const Color kWhite{1, 1, 1, 1};
// Long enough for every synthesized sound; the mixer ends each where its samples end.
constexpr float kSoundClipSeconds = 2.0f;
// The camera's place behind and above the runner.
constexpr float kCameraDepth = -9;
constexpr float kCameraLift = 6;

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
    gm.ads = eng::Ref<AdsController>(adsNode.add<AdsController>());

    EffectTemplates effects = buildEffectTemplates(world, content.effects, problems);
    gm.gemParticlesPrefab = effects.gemParticlesPrefab;
    gm.deadHeadParticlesPrefab = effects.deadHeadParticlesPrefab;
    gm.collectEffectPrefab = effects.collectEffectPrefab;
    gm.powerupParticlesPrefab = effects.powerupParticlesPrefab;
    content::Problems rigProblems;  // checked with the rest of the content already
    RigContent rig = loadRigContent(content.dir, rigProblems);
    gm.boneSegmentPrefab = buildRigTemplates(world, rig.tuning.segment).boneSegmentPrefab;
    gm.playerPrefab = eng::Ref<eng::Node>(buildCharacterTemplate(world, rig, rigProblems));
    TrackTemplates track = buildTrackTemplates(world, content.track, problems);
    gm.trackSectionPrefabs = {track.trackSection};
    gm.trackCurvePlotter = track.trackCurvePlotter;
    gm.multiplierPrefab = eng::Ref<eng::Node>(buildGateTemplate(world, content.gate, problems));
    app->buildAudio(gm);
    app->buildCamera(gm);
    app->buildUi(gm);
    app->buildLevelTemplates(gm, content, problems);
    app->applyCatalogue(gm, content);

    eng::Node& live = world.instantiate(blueprint);
    GameManager& manager = *live.get<GameManager>();
    app->gameManager_ = eng::Ref<GameManager>(manager);
    app->connectButtons(manager);
    return app;
}

void Application::connectButtons(GameManager& gm) {
    eng::Ref<GameManager> manager(gm);
    auto call = [manager](void (GameManager::*handler)()) {
        return [manager, handler] {
            if (GameManager* m = manager.get()) (m->*handler)();
        };
    };
    // The start tap acts on the touch itself, so the same touch starts the run.
    if (eng::Node* start = gm.panelStart.get())
        ub::button(*start, call(&GameManager::OnPlayerTappedStart), true);
}

void Application::name(const std::string& field, eng::Node& node) {
    engine_.uiNames().name(field, node);
}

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
    for (int i = 0; i < 4; ++i)
        gm.punches.push_back(source("Punch" + std::to_string(i)));
    for (int i = 0; i < 5; ++i)
        gm.glassHits.push_back(source("GlassHit" + std::to_string(i)));
    gm.asZipLine = source("ZipLine");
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
    auto& controller = *world.instantiate(blueprint).get<CameraRigController>();
    gm.camRig = eng::Ref<CameraRigController>(controller);
    // The track starts at x = 0 facing +z, a little behind the runner's start.
    eng::Node& start = world.createNode("TrackStart");
    start.setPosition({0, 0, -2});
    gm.trackStartPosition = eng::Ref<eng::Node>(start);
}

void Application::buildUi(GameManager& gm) {
    eng::World& world = engine_.world();
    auto ref = [](eng::Node& n) { return eng::Ref<eng::Node>(n); };

    // Shown until the publisher service is ready.
    eng::Node& loading = ub::canvas(world, "loadingCanvas", 100);
    ub::image(ub::fullScreen(world, "loadingBackground", loading), "", Color{0.16f, 0.5f, 0.9f, 1});
    ub::image(ub::element(world, "loadingSpinner", loading, {0.5f, 0.45f}, {0, 0}, {160, 160}),
              "icon-spinner", kWhite);
    gm.loadingCanvas = ref(loading);
    name("loadingCanvas", loading);

    eng::Node& spinner = ub::canvas(world, "spinnerCanvas", 90);
    ub::image(ub::fullScreen(world, "spinnerDim", spinner), "", kDim);
    ub::image(ub::element(world, "spinnerIcon", spinner, {0.5f, 0.5f}, {0, 0}, {160, 160}),
              "icon-spinner", kWhite);
    gm.spinnerCanvas = ref(spinner);
    name("spinnerCanvas", spinner);

    eng::Node& main = ub::canvas(world, "mainCanvas", 0);
    gm.mainCanvas = ref(main);
    name("mainCanvas", main);

    // The start panel first, so the HUD above it stays readable.
    eng::Node& start = ub::fullScreen(world, "panelStart", main);
    ub::image(start, "", kClear);
    gm.panelStart = ref(start);
    name("panelStart", start);
    eng::Node& promo =
        ub::element(world, "publisherCrossPromo", start, {1, 0}, {-110, 260}, {160, 160});
    ub::image(promo, "badge-more-games", kWhite);
    gm.publisherCrossPromo = ref(promo);
    name("publisherCrossPromo", promo);
    eng::Node& progress =
        ub::element(world, "levelProgressBar", start, {0.5f, 1}, {0, -330}, {700, 60});
    gm.levelProgressBar =
        eng::Ref<UiLevelProgressionController>(progress.add<UiLevelProgressionController>());
    name("levelProgressBar", progress);

    eng::Node& hud = ub::fullScreen(world, "panelHUD", main);
    gm.panelHUD = ref(hud);
    name("panelHUD", hud);
    eng::Label& level = ub::label(world, "levelText", hud, {0.5f, 1}, {0, -150}, {600, 90}, "", 64);
    gm.levelText = eng::Ref<eng::Label>(level);
    text("levelText", level);
    eng::Label& bonus = ub::label(world, "bonusLevelTitleText", hud, {0.5f, 1}, {0, -240},
                                  {600, 80}, "奖励关卡", 52);
    bonus.node().setActive(false);
    gm.bonusLevelTitleText = eng::Ref<eng::Label>(bonus);
    text("bonusLevelTitleText", bonus);
    eng::Label& timer = ub::label(world, "timerText", hud, {0, 1}, {120, -150}, {200, 80}, "0", 48);
    timer.node().setActive(false);
    gm.timerText = eng::Ref<eng::Label>(timer);
    text("timerText", timer);
    eng::Label& debug =
        ub::label(world, "debugText", hud, {0, 0.5f}, {420, 0}, {800, 1600}, "", 22);
    debug.alignment = eng::TextAlign::Left;
    gm.debugText = eng::Ref<eng::Label>(debug);
    debug.node().setActive(gm.enableDebugText);

    // While the connection is gone: covers everything and takes every touch.
    eng::Node& locked = ub::fullScreen(world, "panelLockedForNoInternet", main);
    ub::image(locked, "", kDim);
    ub::image(ub::element(world, "noInternetIcon", locked, {0.5f, 0.5f}, {0, 0}, {240, 240}),
              "icon-no-wifi", kWhite);
    locked.setActive(false);
    gm.panelLockedForNoInternet = ref(locked);
    name("panelLockedForNoInternet", locked);
}

void Application::buildLevelTemplates(GameManager& gm, const GameContent& content,
                                      content::Problems& problems) {
    (void)gm;
    eng::World& world = engine_.world();
    for (const auto& [file, json] : content.levels) {
        eng::Node& tpl = world.createTemplateNode("Level " + file);
        LevelController& level = tpl.add<LevelController>();
        readLevel(json, "levels/" + file, level, problems);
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
    gm.levelTracks.clear();
    for (const auto& t : c.levelTracks)
        gm.levelTracks.push_back({templates(t.levels)});
    gm.specialLevelTracks.clear();
    for (const auto& t : c.specialLevelTracks)
        gm.specialLevelTracks.push_back({t.levelType, templates(t.levels)});
    if (UiLevelProgressionController* bar = gm.levelProgressBar.get())
        bar->markerCount = c.markerCount;
    gm.levelSets.clear();
    for (const auto& s : c.levelSets) {
        GameManager::LevelSet set;
        set.environment = s.environment;
        for (const auto& p : s.specialLevels)
            set.specialLevels.push_back({p.position, p.levelType});
        gm.levelSets.push_back(std::move(set));
    }
    auto environment = [](const content::Catalogue::EnvironmentProperties& e) {
        GameManager::EnvironmentProperties out;
        out.environment = e.environment;
        out.skybox = eng::makeSkyMaterial("sky", e.skybox.top, e.skybox.bottom);
        out.icon = e.icon;
        return out;
    };
    gm.environments.clear();
    for (const auto& e : c.environments)
        gm.environments.push_back(environment(e));
    gm.defaultEnvironment = environment(c.defaultEnvironment);
    gm.bonusLevelGemCollectEnvironment = environment(c.bonusLevelGemCollectEnvironment);
    gm.bonusLevelTeamCollectEnvironment = environment(c.bonusLevelTeamCollectEnvironment);
    // Until a level dresses the scene, the sky of the default look.
    for (const auto& e : gm.environments)
        if (e.environment == gm.overrideDefaultEnvironment && e.skybox)
            engine_.rendering().setSkybox(e.skybox);
}
