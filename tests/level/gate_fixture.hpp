#pragma once
// The gate template on the engine with local services, a level at the origin and a game
// manager that runs no hooks (it sits on a template node) but plays the gate's sound and
// haptics: its MultiplierHit source is a live one, and the services record the pulses.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/audio/sound_clip.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/engine.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "platform/local_services.hpp"
#include "track_items/gate_template.hpp"
#include "track_items/multiplier_trigger_controller.hpp"

class GateFixture : public ::testing::Test {
  protected:
    using Gate = MultiplierTriggerController;
    using Type = Gate::MultiplierType;
    using Op = Gate::MathOperation;

    void SetUp() override {
        engine = std::make_unique<eng::Engine>(store, eng::EngineOptions{});
        services = std::make_unique<platform::LocalServices>(*engine);
        prefab = &buildGateTemplate(world(), nlohmann::json::object(), problems);
        manager = &world().createTemplateNode("GameManager").add<GameManager>();
        auto& hit = world().createNode("Sounds").add<eng::SoundSource>();
        hit.clip = eng::SoundClip::ofLength("MultiplierHit", 0.3f);
        manager->sounds.asMultiplierHit = hit;
        level = &world().createNode("Level").add<LevelController>();
        level->gameManager = *manager;
    }
    void TearDown() override {
        services.reset();
        engine.reset();
    }

    eng::World& world() { return engine->world(); }

    // A gate placed on the level at (x, 0, z) as the level does it; initialised unless
    // asked not to.
    Gate& spawn(Type type, Op op, int value, float x = -1.5f, float z = 10, bool init = true) {
        eng::Node& node = world().instantiate(*prefab, &level->node());
        node.setPosition(eng::Vec3(x, 0, z));
        Gate* gate = node.get<Gate>();
        EXPECT_NE(gate, nullptr);
        gate->type = type;
        gate->mathOp = op;
        gate->value = value;
        if (init) gate->InitMultiplier(*level);
        return *gate;
    }

    std::vector<std::string> sounds() { return engine->audio().drainStarted(); }
    std::vector<std::string> pulses() { return services->localHaptics().drainPulses(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    eng::KeyValueStore store;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<platform::LocalServices> services;
    content::Problems problems;
    eng::Node* prefab = nullptr;
    GameManager* manager = nullptr;
    LevelController* level = nullptr;
};
