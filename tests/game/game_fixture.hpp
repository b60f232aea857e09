#pragma once
// The whole game on the shipped content, in-process: engine, local services and the
// application, stepped in frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "game/application.hpp"
#include "platform/local_services.hpp"

class GameTest : public ::testing::Test {
  protected:
    eng::KeyValueStore store;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<platform::LocalServices> services;
    std::unique_ptr<Application> app;

    // Boots with editor values replaced by `config` ({"GameManager": {...}}).
    void boot(nlohmann::json config = nlohmann::json::object(),
              platform::LocalServiceSettings settings = {}) {
        engine = std::make_unique<eng::Engine>(store, eng::EngineOptions{});
        services = std::make_unique<platform::LocalServices>(*engine, settings);
        content::Problems problems;
        GameContent content = GameContent::load(BONERUN_CONTENT_DIR, problems);
        ASSERT_TRUE(problems.empty()) << problems.texts().front();
        app = Application::create(*engine, *services, content, config, problems);
        ASSERT_NE(app, nullptr) << problems.texts().front();
    }
    void TearDown() override {
        app.reset();
        services.reset();
        engine.reset();
    }
    GameManager& gm() { return app->gameManager(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Boots and waits for the first level to be ready for the start tap.
    void bootToStart(nlohmann::json config = nlohmann::json::object()) {
        boot(std::move(config));
        for (int i = 0; i < 900 && gm().state != GameManager::GameState::WaitingForStart; ++i)
            frames(1);
        ASSERT_EQ(gm().state, GameManager::GameState::WaitingForStart);
    }
};
