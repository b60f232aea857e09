#pragma once
// A main level of the shipped catalogue booted through the headless driver on a fresh
// store, its start panel pressed and the greedy bot steering: the game as the driver
// plays it, stepped a frame at a time with no snapshots in between.
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/application.hpp"
#include "sim/driver.hpp"
#include "sim/session.hpp"

namespace bench {

// How many levels the main track of the catalogue holds.
inline int mainLevelCount() {
    std::ifstream in(std::filesystem::path(BONERUN_CONTENT_DIR) / "catalogue.json");
    const nlohmann::json catalogue = nlohmann::json::parse(in, nullptr, false);
    if (!catalogue.is_object()) return 0;
    return static_cast<int>(catalogue["levelTracks"][0]["levels"].size());
}

struct PlayedLevel {
    std::unique_ptr<sim::Driver> driver;
    std::string error;  // why the level could not be started, empty when it runs

    // Level `number` counts from 1, as the level text shows it.
    explicit PlayedLevel(int number, bool start = true) {
        driver = std::make_unique<sim::Driver>(":memory:", BONERUN_CONTENT_DIR);
        const std::string boot = R"({"op":"boot","seed":1,"store":{"ints":{"LevelIndex":)" +
                                 std::to_string(number - 1) + "}}}";
        send(boot);
        send(R"({"op":"until","cond":"gameState==WaitingForStart","maxSeconds":30})");
        if (!start) return;
        send(R"({"op":"press","target":"panelStart"})");
        send(R"({"op":"bot","policy":"greedy"})");
    }

    void send(const std::string& line) {
        if (!error.empty()) return;
        const nlohmann::json reply = nlohmann::json::parse(driver->handleLine(line));
        if (reply.value("ok", false) != true || reply.value("met", true) != true)
            error = line + " -> " + reply.dump();
    }

    sim::Session& session() { return driver->session(); }
    GameManager& gameManager() { return session().application().gameManager(); }
    GameManager::GameState state() { return gameManager().state; }
    void frame() { session().step(1); }
};

}  // namespace bench
