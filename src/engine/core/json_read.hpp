#pragma once
// Reading JSON that someone else wrote: content files, saved settings, driver requests.
// Whatever the input, the answer is a value or one short reason, never a crash:
//
// - a file is read only when it is a plain file of at most kMaxTextFileBytes, readable,
//   and valid UTF-8;
// - values nest at most kMaxJsonDepth arrays or objects deep, so nothing that walks a
//   parsed value (copying, comparing, printing it) can run out of stack;
// - messages quote what was read only up to kQuoteLength bytes.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Far beyond what any hand-written file needs (the deepest content nests about six).
inline constexpr int kMaxJsonDepth = 64;
inline constexpr std::uintmax_t kMaxTextFileBytes = 8u << 20;
inline constexpr size_t kQuoteLength = 60;

// The whole file, or nullopt with `error` set to why not: "file not found", "is a folder,
// not a file", "is not a plain file", "is larger than 8 MiB", "cannot read the file" or
// "is not valid UTF-8 (line 3)".
std::optional<std::string> readTextFile(const std::filesystem::path& path, std::string& error);

// The line (from 1) holding the first byte that breaks UTF-8, or 0 when the text is valid.
// Overlong forms, surrogates and code points past U+10FFFF break it too.
size_t firstNonUtf8Line(std::string_view text);

// Sees every parse event, as nlohmann::json's parser callback does; false drops the value.
using JsonParseEvents =
    std::function<bool(int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed)>;

// Parses one JSON document, or nullopt with `error` set to one line: the parser's own
// ("parse error at line 2, column 5: ..." with what it last read quoted short), "is not
// valid UTF-8 (line 3)" or "nests deeper than 64 levels (line 7)".
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error,
                                            const JsonParseEvents& events = nullptr);

// `text` cut after `limit` bytes with "…" after it, never inside a UTF-8 sequence.
std::string shortText(std::string_view text, size_t limit = kQuoteLength);
// `text` in double quotes, cut short.
std::string shortQuote(std::string_view text);
// A value as JSON text, cut short; safe for any value that came out of parseJsonText.
std::string shortDump(const nlohmann::json& value);

}  // namespace eng
