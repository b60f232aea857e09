#pragma once
// Checks a whole content folder: catalogue.json, every level file it names (inside
// levels/) and every other levels/*.json, which is still read and checked so nothing
// waits unnoticed for the day a track names it.
#include <filesystem>
#include <string>
#include <vector>

namespace content {

// One line per problem: "file: item path: field: problem", file names relative to `dir`.
// Empty when the content is sound.
std::vector<std::string> checkContent(const std::filesystem::path& dir);

}  // namespace content
