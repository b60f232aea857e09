#pragma once
// Checks a whole content folder: catalogue.json, every level file it names (inside
// levels/) and every other levels/*.json, which is still read and checked so nothing
// waits unnoticed for the day a track names it.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class LevelController;

namespace content {

// The level files a check could read, by file name.
using CheckedLevels = std::map<std::string, std::unique_ptr<const LevelController>>;

// One line per problem: "file: item path: field: problem", file names relative to `dir`.
// Empty when the content is sound.
std::vector<std::string> checkContent(const std::filesystem::path& dir);
// The same, handing over the levels it read, so a caller checking more need not read
// them again.
std::vector<std::string> checkContent(const std::filesystem::path& dir, CheckedLevels& levels);

}  // namespace content
