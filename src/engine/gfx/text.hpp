#pragma once
// Text shared by 3D labels and UI labels: UTF-8 strings, "\n" line breaks and a
// horizontal alignment.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class TextAlign { Left, Center, Right };

// Code points of a UTF-8 string. Malformed bytes (stray continuations, truncated or
// overlong sequences, surrogates, values past U+10FFFF) each become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// The lines of a text split at "\n"; an empty text is one empty line.
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace eng
