#include "engine/core/json_read.hpp"

#include <fstream>

namespace eng {

using nlohmann::json;

namespace {

// Thrown from the parser callback to stop at the first container that nests too deep.
struct TooDeep {};

// The line on which `text` first opens more than kMaxJsonDepth containers. Only called
// after the parser stopped there, so the text up to that point is valid JSON and every
// bracket outside a string is one the parser saw.
size_t lineOfTooDeep(std::string_view text) {
    size_t line = 1;
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return line;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return line;
}

// The parser's message without its "[json.exception.parse_error.101] " prefix, with what
// it last read (which can be a whole long string) quoted short.
std::string parseErrorMessage(const json::exception& e) {
    std::string message = e.what();
    if (size_t end = message.find("] "); message.starts_with("[") && end != std::string::npos)
        message.erase(0, end + 2);
    const std::string_view marker = "last read: '";
    size_t start = message.find(marker);
    if (start == std::string::npos) return message;
    start += marker.size();
    size_t end = message.find("'; expected", start);
    if (end == std::string::npos) end = message.rfind('\'');
    if (end == std::string::npos || end < start) return message;
    return message.substr(0, start) +
           shortText(std::string_view(message).substr(start, end - start)) + message.substr(end);
}

}  // namespace

std::optional<std::string> readTextFile(const std::filesystem::path& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        error = "file not found";
        return std::nullopt;
    }
    if (fs::is_directory(status)) {
        error = "is a folder, not a file";
        return std::nullopt;
    }
    // A pipe or a device could block the reader or never end.
    if (!fs::is_regular_file(status)) {
        error = "is not a plain file";
        return std::nullopt;
    }
    const std::string tooLarge =
        "is larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MiB";
    if (std::uintmax_t size = fs::file_size(path, ec); !ec && size > kMaxTextFileBytes) {
        error = tooLarge;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char buffer[1 << 16];
    // A read that fails (EIO, EISDIR) leaves the stream bad instead of throwing.
    while (in && text.size() <= kMaxTextFileBytes) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<size_t>(in.gcount()));
    }
    if (!in.is_open() || in.bad()) {
        error = "cannot read the file";
        return std::nullopt;
    }
    if (text.size() > kMaxTextFileBytes) {  // it grew while being read
        error = tooLarge;
        return std::nullopt;
    }
    if (size_t line = firstNonUtf8Line(text)) {
        error = "is not valid UTF-8 (line " + std::to_string(line) + ")";
        return std::nullopt;
    }
    return text;
}

size_t firstNonUtf8Line(std::string_view text) {
    size_t line = 1;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte == '\n') ++line;
            ++i;
            continue;
        }
        // The length of the sequence and the range of its second byte, which rules out
        // overlong forms, surrogates and code points past U+10FFFF.
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            if (byte == 0xE0) low = 0xA0;
            if (byte == 0xED) high = 0x9F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            if (byte == 0xF0) low = 0x90;
            if (byte == 0xF4) high = 0x8F;
        } else {
            return line;
        }
        if (i + length > text.size()) return line;
        auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) return line;
        for (size_t k = 2; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return line;
        i += length;
    }
    return 0;
}

std::optional<json> parseJsonText(std::string_view text, std::string& error,
                                  const JsonParseEvents& events) {
    if (size_t line = firstNonUtf8Line(text)) {
        error = "is not valid UTF-8 (line " + std::to_string(line) + ")";
        return std::nullopt;
    }
    try {
        return json::parse(text, [&events](int depth, json::parse_event_t event, json& parsed) {
            bool opens = event == json::parse_event_t::object_start ||
                         event == json::parse_event_t::array_start;
            // `depth` counts the containers around this one.
            if (opens && depth >= kMaxJsonDepth) throw TooDeep{};
            return events ? events(depth, event, parsed) : true;
        });
    } catch (const TooDeep&) {
        error = "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels (line " +
                std::to_string(lineOfTooDeep(text)) + ")";
    } catch (const json::exception& e) {
        error = parseErrorMessage(e);
    }
    return std::nullopt;
}

std::string shortText(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "…";
}

std::string shortQuote(std::string_view text) {
    return "\"" + shortText(text) + "\"";
}

std::string shortDump(const json& value) {
    return shortText(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace eng
