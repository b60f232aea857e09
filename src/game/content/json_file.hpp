#pragma once
// Reading whole JSON content files. Besides syntax errors (with line and column) this
// reports keys given twice in one object, which a plain parse would silently collapse
// into the last one.
#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/content/problems.hpp"

namespace content {

// Problems are reported under `displayName` (the name the author knows the file by).
std::optional<nlohmann::json> parseJson(std::string_view text, std::string_view displayName,
                                        Problems& problems);
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& path,
                                           std::string_view displayName, Problems& problems);

}  // namespace content
