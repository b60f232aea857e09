#pragma once
// The remote-configuration values a local publisher answers: integers by key, read
// from a JSON file of the content folder (the driver and tests may add their own).
#include <filesystem>
#include <map>
#include <string>

namespace platform {

// Reads {"key": integer, ...}. A missing file gives no values; a bad one (a folder, not
// readable, not UTF-8, not JSON, not integers) gives none and says why in `error`.
std::map<std::string, int, std::less<>> loadRemoteConfig(const std::filesystem::path& path,
                                                         std::string& error);

}  // namespace platform
