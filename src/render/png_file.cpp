/*
 * Builds a whole PNG in memory, then writes it in one go. The pixels are copied row by row behind
 * a filter byte, deflated by zlib in a single call, and wrapped by chunk(), which uses put32() for
 * lengths and checksums. The output file is opened only once compression has succeeded, so a wrong
 * size or a zlib failure leaves a file already at that path untouched.
 */
#include "render/png_file.hpp"

#include <zlib.h>

#include <cstdio>

namespace render {

namespace {

// Most significant byte first, as PNG requires: 258 is appended as 0, 0, 1, 2.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so it starts here.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = "no pixels to write";
        return false;
    }
    // Each row starts with filter type 0 (none).
    std::vector<uint8_t> raw;
    // A 2 by 3 image of 24 bytes becomes 3 rows of 1 + 8, 27 bytes.
    raw.reserve(static_cast<size_t>(height) * (width * 4 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* row = rgba.data() + static_cast<size_t>(y) * width * 4;
        raw.insert(raw.end(), row, row + width * 4);
    }
    // The worst-case size; compress2 replaces it with the real one, hence the resize below.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK) {
        error = "cannot compress the image";
        return false;
    }
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot open '" + path + "' for writing";
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Closing flushes buffered bytes, so its failure counts too; it stands first so the file is
    // closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) error = "cannot write '" + path + "'";
    return ok;
}

}  // namespace render
