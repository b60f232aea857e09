/*
 * Builds a small world in which barriers can be spawned and watched frame by frame. SetUp makes
 * the engine first, then the services and the templates that live in its world, and wires them
 * into one manager and one level. The builders share a single problem list, which has to be empty
 * before a test body runs. A test then either spawns a prefab directly or lays the track and
 * places a level item on it, and moves time on in fixed steps.
 */
#pragma once
// The engine with local services, the barrier templates from the shipped content and the
// gate, pickup and track templates, a manager that runs no hooks (it sits on a template
// node) holding them, and a level with a straight track laid from z = 0.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "game/content/json_file.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "level/track_templates.hpp"
#include "platform/local_services.hpp"
#include "track_items/barrier_templates.hpp"
#include "track_items/gate_template.hpp"
#include "track_items/pickup_templates.hpp"

class BarrierFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<eng::Engine>(store, eng::EngineOptions{});
        services = std::make_unique<platform::LocalServices>(*engine);
        barriers = buildBarrierTemplates(world(), shipped("templates/barriers.json"), problems);
        manager = &world().createTemplateNode("GameManager").add<GameManager>();
        manager->track.roadBarrierPrefab = barriers.roadBarrierPrefab;
        manager->track.crossbarBarrierPrefab = barriers.crossbarBarrierPrefab;
        manager->track.crossbarBarrierLeftPrefab = barriers.crossbarBarrierLeftPrefab;
        manager->track.crossbarBarrierRightPrefab = barriers.crossbarBarrierRightPrefab;
        manager->track.rotatingBarFullWidthPrefab = barriers.rotatingBarFullWidthPrefab;
        manager->track.rotationBarHalfWidthCenterPrefab = barriers.rotationBarHalfWidthCenterPrefab;
        manager->track.rotationBarHalfWidthOneSidePrefab =
            barriers.rotationBarHalfWidthOneSidePrefab;
        manager->track.rotatingPlatformPrefab = barriers.rotatingPlatformPrefab;
        // An empty object is passed in place of a template file here and for the pickups and
        // track, so shipped values for those cannot affect these tests.
        manager->track.multiplierPrefab =
            eng::Ref<eng::Node>(buildGateTemplate(world(), nlohmann::json::object(), problems));
        manager->track.gemPrefab =
            buildPickupTemplates(world(), nlohmann::json::object(), problems).gemPrefab;
        TrackTemplates track = buildTrackTemplates(world(), nlohmann::json::object(), problems);
        manager->track.trackSectionPrefabs = {track.trackSection};
        manager->track.trackCurvePlotter = track.trackCurvePlotter;
        eng::Node& start = world().createNode("TrackStart");
        manager->cast.trackStartPosition = start;
        level = &world().createNode("Level").add<LevelController>();
        level->gameManager = *manager;
        // The front text is read only when the check fails, so an empty list is not indexed. A
        // failure here also makes gtest skip the test body.
        ASSERT_TRUE(problems.empty()) << problems.texts().front();
    }
    void TearDown() override {
        // The services were built on the engine, so they have to go before it.
        services.reset();
        engine.reset();
    }

    eng::World& world() { return engine->world(); }

    // Lays an empty straight track 100 long (plus 10 at each end).
    void layTrack() {
        level->levelPlanner.levelLength = 100;
        level->levelPlanner.startingSpace = 10;
        level->levelPlanner.endingSpace = 10;
        level->InitLevel(*manager);
    }

    // Places one item at track distance `at` and returns what it added under the level.
    std::vector<eng::Node*> place(const LevelController::LevelItem& item, float at = 30) {
        // New children are found by position: with 4 children before and 6 after, children 4 and 5
        // are returned. This relies on new nodes going to the end and on nothing being removed
        // during the call.
        const size_t before = level->node().childCount();
        level->GenerateLevelItem(at, item, 1);
        std::vector<eng::Node*> added;
        for (size_t i = before; i < level->node().childCount(); ++i)
            added.push_back(level->node().child(i));
        return added;
    }

    // Only instantiates and positions the prefab under the level; a barrier's InitBarrier is left
    // to the test, which picks the arguments.
    template <class Controller>
    Controller& spawn(const eng::Ref<eng::Node>& prefab, eng::Vec3 position = eng::Vec3(0)) {
        eng::Node& n = world().instantiate(*prefab, &level->node());
        n.setPosition(position);
        auto* controller = n.get<Controller>();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame(1.0 / 60);
    }
    // Adding 0.5 rounds to the nearest frame instead of cutting down, so 3.9 seconds is 234 frames
    // even if the product lands just below that.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    nlohmann::json shipped(const char* file) {
        auto json = content::readJsonFile(std::filesystem::path(BONERUN_CONTENT_DIR) / file, file,
                                          problems);
        return json ? *json : nlohmann::json::object();
    }

    // Declared ahead of the engine that is constructed from it, so it is destroyed later.
    eng::KeyValueStore store;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<platform::LocalServices> services;
    content::Problems problems;
    BarrierTemplates barriers;
    // This and the level pointer do not own anything: both components sit on world nodes and are
    // gone once TearDown resets the engine.
    GameManager* manager = nullptr;
    LevelController* level = nullptr;
};
