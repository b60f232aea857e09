#pragma once
// Everything the game reads from its content folder at start: the catalogue, every level
// it names, and the manager's editor values. Bad content is refused with every problem
// named (file, item, field), the same messages the content checker prints.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/content/catalogue.hpp"
#include "game/content/problems.hpp"

// Every problem of a content folder, one line each ("file: item path: field: problem"):
// the catalogue, the levels, the manager's values, the templates and the sounds. Empty when the
// content is sound.
std::vector<std::string> checkGameContent(const std::filesystem::path& dir);

struct GameContent {
    std::filesystem::path dir;
    content::Catalogue catalogue;
    nlohmann::json gameManager = nlohmann::json::object();  // the "GameManager" values
    std::map<std::string, nlohmann::json> levels;           // level file name -> its layout
    nlohmann::json effects = nlohmann::json::object();      // templates/effects.json
    nlohmann::json track = nlohmann::json::object();        // templates/track.json
    nlohmann::json gate = nlohmann::json::object();         // templates/gate.json
    nlohmann::json pickups = nlohmann::json::object();      // templates/pickups.json
    nlohmann::json endSequence = nlohmann::json::object();  // templates/end_sequence.json
    nlohmann::json scenery = nlohmann::json::object();      // templates/scenery.json
    nlohmann::json barriers = nlohmann::json::object();     // templates/barriers.json
    nlohmann::json jumps = nlohmann::json::object();        // templates/jumps.json
    nlohmann::json hazards = nlohmann::json::object();      // templates/hazards.json
    nlohmann::json buildings = nlohmann::json::object();    // templates/buildings.json
    nlohmann::json blocks = nlohmann::json::object();       // templates/blocks.json
    nlohmann::json kiosks = nlohmann::json::object();       // templates/kiosks.json
    nlohmann::json headSkins = nlohmann::json::object();    // templates/head_skins.json
    nlohmann::json shop = nlohmann::json::object();         // shop.json

    // Loads the folder; problems are collected, and the content is only usable when
    // there are none.
    static GameContent load(const std::filesystem::path& dir, content::Problems& problems);
};
