#pragma once
// A world with physics, the track templates built from defaults, a game manager that
// runs no hooks (it sits on a template node) and an empty level at the origin.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "level/track_curve_plot_controller.hpp"
#include "level/track_section_controller.hpp"
#include "level/track_templates.hpp"

class TrackFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        physics = &eng::Physics::install(world);
        templates = buildTrackTemplates(world, nlohmann::json::object(), problems);
        manager = &world.createTemplateNode("GameManager").add<GameManager>();
        start = &world.createNode("TrackStart");
        start->setPosition(eng::Vec3(0, 0, -2));
        manager->cast.trackStartPosition = *start;
        manager->track.trackSectionPrefabs = {templates.trackSection};
        manager->track.trackCurvePlotter = templates.trackCurvePlotter;
        level = &world.createNode("Level").add<LevelController>();
    }

    void generate(float levelLength, float startingSpace, float endingSpace,
                  std::vector<float> curvePositions = {}) {
        level->levelPlanner.levelLength = levelLength;
        level->levelPlanner.startingSpace = startingSpace;
        level->levelPlanner.endingSpace = endingSpace;
        level->levelPlanner.curvePositions = std::move(curvePositions);
        level->InitLevel(*manager);
    }

    // Every curve under the level in creation order, the unlisted closing one included.
    std::vector<TrackCurvePlotController*> curvesUnderLevel() const {
        std::vector<TrackCurvePlotController*> out;
        for (eng::Node* child : level->node().children())
            if (auto* curve = child->get<TrackCurvePlotController>()) out.push_back(curve);
        return out;
    }

    eng::World world;
    eng::Physics* physics = nullptr;
    content::Problems problems;
    TrackTemplates templates;
    GameManager* manager = nullptr;
    eng::Node* start = nullptr;
    LevelController* level = nullptr;
};
