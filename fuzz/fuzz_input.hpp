#pragma once
// What every fuzz target shares: the input as text, and the shipped content folder the
// targets that need a game (or its clips) read once per process.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline constexpr const char* kContentDir = BONERUN_CONTENT_DIR;

}  // namespace fuzz
