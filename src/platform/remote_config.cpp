/*
 * Turns a JSON file into the integer table of remote values, taking the whole file or nothing. An
 * absent file is a normal, empty result; other failures return an empty table with a message that
 * starts with the file name.
 */
#include "platform/remote_config.hpp"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/json_read.hpp"

namespace platform {

std::map<std::string, int, std::less<>> loadRemoteConfig(const std::filesystem::path& path,
                                                         std::string& error) {
    std::map<std::string, int, std::less<>> values;
    std::error_code ignored;
    // Leaves error as the caller passed it, as success does.
    if (!std::filesystem::exists(path, ignored)) return values;
    const std::string file = path.filename().string();
    std::string why;
    std::optional<std::string> text = eng::readTextFile(path, why);
    std::optional<nlohmann::json> parsed;
    if (text) parsed = eng::parseJsonText(*text, why);
    if (!parsed) {
        error = file + ": " + why;
        return {};
    }
    const nlohmann::json& json = *parsed;
    if (!json.is_object()) {
        error = file + ": expected an object of integers";
        return {};
    }
    for (auto& [key, value] : json.items()) {
        if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int>::min() ||
            value.get<int64_t>() > std::numeric_limits<int>::max()) {
            error = file + ": " + eng::shortText(key) + ": expected a 32-bit integer";
            // Drops the entries already read too. A value written as 3.0 ends here, because the
            // parser holds it as floating point.
            return {};
        }
        values[key] = value.get<int>();
    }
    return values;
}

}  // namespace platform
