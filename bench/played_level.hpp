#pragma once
// A main level of the shipped catalogue booted through the headless driver on a fresh
// store, its start panel pressed and the greedy bot steering: the game as the driver
// plays it, stepped a frame at a time with no snapshots in between. The bot is the
// driver's, not the game's, so a frame benchmark can move it off the clock (steer, then
// time step) and neither its time nor its allocations count as the game's.
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/application.hpp"
#include "sim/driver.hpp"
#include "sim/greedy_bot.hpp"
#include "sim/session.hpp"

namespace bench {

// The level files of the catalogue's main track, in the order they are played.
inline std::vector<std::string> mainLevelFiles() {
    std::ifstream in(std::filesystem::path(BONERUN_CONTENT_DIR) / "catalogue.json");
    const nlohmann::json catalogue = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> files;
    if (catalogue.is_object() && catalogue.contains("levelTracks"))
        for (const nlohmann::json& file : catalogue["levelTracks"][0]["levels"])
            files.push_back(file.get<std::string>());
    return files;
}

inline int mainLevelCount() {
    return static_cast<int>(mainLevelFiles().size());
}

// The number (from 1) of the longest main level by track length.
inline int longestMainLevel() {
    const std::vector<std::string> files = mainLevelFiles();
    int longest = 1;
    double longestLength = -1;
    for (size_t i = 0; i < files.size(); ++i) {
        std::ifstream in(std::filesystem::path(BONERUN_CONTENT_DIR) / "levels" / files[i]);
        const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
        if (!level.is_object() || !level.contains("levelPlanner")) continue;
        const double length = level["levelPlanner"].value("levelLength", 0.0);
        if (length > longestLength) {
            longestLength = length;
            longest = static_cast<int>(i) + 1;
        }
    }
    return longest;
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
    // The bot moves the finger for the coming frame.
    void steer() {
        if (session().booted()) bot.beforeFrame(session().engine().world(), gameManager());
    }
    // One frame of the game host.
    void step() { session().step(1); }
    void frame() {
        steer();
        step();
    }

    sim::GreedyBot bot;
};

}  // namespace bench
