// The manager's records: found from a component through the lookups of their own
// headers, and copied with the manager when its blueprint is instantiated.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/sound_source.hpp"
#include "engine/engine.hpp"
#include "game/effect_pools.hpp"
#include "game/game_manager.hpp"
#include "game/game_sounds.hpp"
#include "level/level_controller.hpp"
#include "platform/local_services.hpp"

namespace {

class RecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<eng::Engine>(store, eng::EngineOptions{});
        services = std::make_unique<platform::LocalServices>(*engine);
    }
    void TearDown() override {
        services.reset();
        engine.reset();
    }
    eng::World& world() { return engine->world(); }
    // A manager whose hooks never run: it sits on a template node, so no name finds it.
    GameManager& hiddenManager() {
        return world().createTemplateNode("GameManager").add<GameManager>();
    }
    // The manager of a running game, found in the scene by its name.
    GameManager& liveManager() { return world().createNode("GameManager").add<GameManager>(); }
    eng::Component& componentUnder(eng::Node* parent) {
        return world().createNode("Asker", parent).add<eng::SoundSource>();
    }

    eng::KeyValueStore store;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<platform::LocalServices> services;
};

}  // namespace

TEST_F(RecordsTest, AComponentReachesTheRecordsOfItsLevelsManagerElseTheOneInTheScene) {
    GameManager& levels = hiddenManager();
    GameManager& live = liveManager();
    LevelController& level = world().createNode("Level").add<LevelController>();
    level.gameManager = levels;
    LevelController& bare = world().createNode("Level without a manager").add<LevelController>();
    eng::Node& turntable = world().createNode("Turntable", &level.node());

    struct Case {
        std::string name;
        eng::Node* parent;
        GameManager* expected;
    };
    for (const Case& c : {Case{"on the level", &level.node(), &levels},
                          Case{"deeper down the level", &turntable, &levels},
                          Case{"on a level without a manager", &bare.node(), &live},
                          Case{"outside any level", nullptr, &live}}) {
        eng::Component& asker = componentUnder(c.parent);
        EXPECT_EQ(GameSounds::of(asker), &c.expected->sounds) << c.name;
        EXPECT_EQ(EffectPools::of(asker), &c.expected->pools) << c.name;
    }
}

TEST_F(RecordsTest, WithoutAManagerTheLookupsFindNothing) {
    hiddenManager();  // never found by name
    eng::Component& asker = componentUnder(nullptr);
    EXPECT_EQ(GameSounds::of(asker), nullptr);
    EXPECT_EQ(EffectPools::of(asker), nullptr);
}

TEST_F(RecordsTest, AnInstantiatedBlueprintCarriesItsRecordsWithReferencesIntoTheCopy) {
    eng::Node& blueprint = world().createTemplateNode("GameManager");
    eng::Node& canvas = world().createTemplateNode("Canvas", &blueprint);
    eng::Node& trackStart = world().createNode("TrackStart");
    GameManager& setUp = blueprint.add<GameManager>();
    setUp.ui.mainCanvas = canvas;
    setUp.cast.trackStartPosition = trackStart;
    setUp.sounds.enableHaptics = false;
    setUp.pools.gemParticlePoolSize = 3;
    setUp.dev.abTestCohortOverrideValue = "4";
    setUp.catalogue.levelTracks.resize(2);

    eng::Node& live = world().instantiate(blueprint);
    GameManager* copy = live.get<GameManager>();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(live.childCount(), 1u);
    // A reference inside the blueprint follows the copy; one outside it stays.
    EXPECT_EQ(copy->ui.mainCanvas.get(), live.child(0));
    EXPECT_EQ(copy->cast.trackStartPosition.get(), &trackStart);
    EXPECT_FALSE(copy->sounds.enableHaptics);
    EXPECT_EQ(copy->pools.gemParticlePoolSize, 3);
    EXPECT_EQ(copy->dev.abTestCohortOverrideValue, "4");
    EXPECT_EQ(copy->catalogue.levelTracks.size(), 2u);
    // The blueprint keeps its own.
    EXPECT_EQ(setUp.ui.mainCanvas.get(), &canvas);
}
