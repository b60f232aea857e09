/*
 * Copies the bound framebuffer into tightly packed RGBA bytes and flips the rows in place,
 * swapping from both ends towards the middle.
 */
#include "render/framebuffer.hpp"

#include <algorithm>

#include "render/gl.hpp"

namespace render {

std::vector<uint8_t> readPixels(int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) return {};
    const size_t row = size_t(widthPx) * 4;
    std::vector<uint8_t> pixels(row * size_t(heightPx));
    // Rows must not be padded: at width 3 a row is 12 bytes, and an alignment of 8 would space
    // rows 16 apart and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first.
    for (size_t top = 0, bottom = size_t(heightPx) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + std::ptrdiff_t(top * row),
                         pixels.begin() + std::ptrdiff_t((top + 1) * row),
                         pixels.begin() + std::ptrdiff_t(bottom * row));
    return pixels;
}

}  // namespace render
