/*
 * Common ground for the pickup tests. SetUp reads the shipped JSON into templates and joins a
 * manager, a burst pool and a level; the helpers then place copies and step time by hand. A test
 * calls place, gives the item its level through the item's own Init method, and advances with
 * frames or seconds. Loading errors gather in one shared problems list.
 */
#pragma once
// The engine with the local services, the pickup and effect templates from the shipped
// content, a manager that runs no hooks (it sits on a template node) but owns a power-up
// burst pool, a level that reports to it, and the character template for runners.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "game/content/json_file.hpp"
#include "game/effect_templates.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "platform/local_services.hpp"
#include "player/character_template.hpp"
#include "player/player_controller.hpp"
#include "track_items/pickup_templates.hpp"

class PickupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<eng::Engine>(store, eng::EngineOptions{});
        services = std::make_unique<platform::LocalServices>(*engine);
        pickups = buildPickupTemplates(world(), shipped("templates/pickups.json"), problems);
        EffectTemplates effects =
            buildEffectTemplates(world(), shipped("templates/effects.json"), problems);
        manager = &world().createTemplateNode("GameManager").add<GameManager>();
        manager->pools.powerupParticlesPrefab = effects.powerupParticlesPrefab;
        manager->InitPowerUpParticlePool();
        level = &world().createNode("Level").add<LevelController>();
        level->gameManager = *manager;
        // Checked last, so one look covers both template files. The message is built only on
        // failure, when front() has an entry to return.
        ASSERT_TRUE(problems.empty()) << problems.texts().front();
    }
    void TearDown() override {
        // The services were built on the engine, so they go before it.
        services.reset();
        engine.reset();
    }

    eng::World& world() { return engine->world(); }
    eng::Clock& clock() { return world().clock(); }

    // A copy of the template under the level, at `position`.
    template <class Controller>
    Controller& place(const eng::Ref<eng::Node>& prefab, eng::Vec3 position = eng::Vec3(0)) {
        eng::Node& n = world().instantiate(*prefab, &level->node());
        n.setPosition(position);
        auto* controller = n.get<Controller>();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }

    PlayerController& runner() {
        // Built on the first call and kept, so further runners in the same test are copies of one
        // template.
        if (!characterPrefab) {
            RigContent rig = loadRigContent(BONERUN_CONTENT_DIR, problems);
            characterPrefab = &buildCharacterTemplate(world(), rig, problems);
        }
        eng::Node& n = world().instantiate(*characterPrefab);
        auto* player = n.get<PlayerController>();
        EXPECT_NE(player, nullptr);
        EXPECT_TRUE(player->InitPlayer(manager, PlayerController::PlayerMode::Collectible));
        return *player;
    }

    // Steps are a fixed 1/60 s, whatever the machine's speed. seconds rounds to the nearest frame:
    // 0.2 s runs 12, 0.5 s runs 30.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame(1.0 / 60);
    }
    // Frames of 1/60 s of real time.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // Reading empties the record, so a test can call this and drop the result to start from
    // nothing.
    std::vector<std::string> haptics() { return services->localHaptics().drainPulses(); }

    nlohmann::json shipped(const char* file) {
        auto json = content::readJsonFile(std::filesystem::path(BONERUN_CONTENT_DIR) / file, file,
                                          problems);
        // An unreadable file becomes an empty object, so the template builders still have
        // something to work on.
        return json ? *json : nlohmann::json::object();
    }

    // Declared before the engine that uses it, so it is destroyed after it.
    eng::KeyValueStore store;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<platform::LocalServices> services;
    content::Problems problems;
    PickupTemplates pickups;
    GameManager* manager = nullptr;
    LevelController* level = nullptr;
    eng::Node* characterPrefab = nullptr;
};
