#pragma once
// A shipped content file read as JSON, for tests that build templates from it.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

inline nlohmann::json loadContent(const std::string& file) {
    std::ifstream in(std::string(BONERUN_CONTENT_DIR) + "/" + file);
    return nlohmann::json::parse(in);
}
