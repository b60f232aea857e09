#pragma once
// Reading whole JSON content files. Besides what every read refuses (see
// engine/core/json_read.hpp: a missing file, a folder, text that is not UTF-8, syntax errors
// with line and column, values nested deeper than 64 levels) this reports keys given twice
// in one object, which a plain parse would silently collapse into the last one.
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/content/problems.hpp"

namespace content {

// Problems are reported under `displayName` (the name the author knows the file by).
std::optional<nlohmann::json> parseJson(std::string_view text, std::string_view displayName,
                                        Problems& problems);
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& path,
                                           std::string_view displayName, Problems& problems);

// A templates file is one object of named template records: reports it when it is not an
// object, and every key that `isKnown` does not accept as "unknown template". False when
// there is no object to read records from.
bool checkTemplateFile(const nlohmann::json& json, std::string_view file,
                       const std::function<bool(std::string_view)>& isKnown, Problems& problems);

}  // namespace content
