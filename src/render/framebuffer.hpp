#pragma once
// Reading back what was drawn, for screenshots and picture checks.
#include <cstdint>
#include <vector>

namespace render {

// The bound framebuffer's pixels as RGBA rows, top row first (empty for a size of zero).
std::vector<uint8_t> readPixels(int widthPx, int heightPx);

}  // namespace render
