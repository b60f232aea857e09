#pragma once
// Writes RGBA pixels as a PNG file (8 bits per channel, rows top first).
#include <cstdint>
#include <string>
#include <vector>

namespace render {

// False, with the reason in `error`, when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace render
