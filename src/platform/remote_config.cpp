/*
 * Reads a flat JSON object into a map, all or nothing: one refused value discards the entries
 * before it.
 */
#include "platform/remote_config.hpp"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

std::map<std::string, int, std::less<>> loadRemoteConfig(const std::filesystem::path& path,
                                                         std::string& error) {
    std::map<std::string, int, std::less<>> values;
    std::ifstream in(path);
    // `error` is left untouched here and on success, so a caller that tests it must pass it in
    // empty.
    if (!in) return values;
    // With exceptions switched off, malformed text gives a discarded value for the next check to
    // catch.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = path.filename().string() + ": expected an object of integers";
        return {};
    }
    for (auto& [key, value] : json.items()) {
        if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int>::min() ||
            value.get<int64_t>() > std::numeric_limits<int>::max()) {
            error = path.filename().string() + ": " + key + ": expected a 32-bit integer";
            return {};
        }
        values[key] = value.get<int>();
    }
    return values;
}

}  // namespace platform
