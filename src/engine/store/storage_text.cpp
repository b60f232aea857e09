/*
 * Turns stored keys and values into printable text and back, reporting malformed text through the
 * return value. escape() and unescape() share one test for the bytes that stay plain, so a change
 * to it alters both directions and the text already stored. The value functions add a type letter,
 * and the line functions pack pairs without escaping them.
 */
#include "engine/store/storage_text.hpp"

#include <charconv>
#include <cstdint>

namespace eng::storage {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Space, tab and newline sort below '!', so they get escaped and are free to act as separators in
// joinLines().
bool keptAsIs(unsigned char c) {
    return c >= '!' && c <= '~' && c != '%' && c != '/' && c != '#';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // escape() writes upper case only
}

}  // namespace

std::string escape(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Unsigned, so a byte of 0x80 or more shifts to an index of 8 to 15, not a negative one. '/'
    // is 0x2F and becomes %2F.
    for (unsigned char c : bytes) {
        if (keptAsIs(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (keptAsIs(c)) {
            out += static_cast<char>(c);
            continue;
        }
        // An escape takes three characters, so a trailing "%4" stops here, before its missing
        // digit is read.
        if (c != '%' || text.size() - i < 3) return std::nullopt;
        int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        const auto byte = static_cast<unsigned char>(high * 16 + low);
        // Refusing %41 for 'A' leaves one spelling per byte, so two different texts cannot decode
        // to the same string.
        if (keptAsIs(byte)) return std::nullopt;  // escape() writes those bytes plain
        out += static_cast<char>(byte);
        i += 2;
    }
    return out;
}

std::string encodeValue(const StoredValue& value) {
    if (const int32_t* number = std::get_if<int32_t>(&value)) return "i" + std::to_string(*number);
    return "s" + escape(std::get<std::string>(value));
}

std::optional<StoredValue> decodeValue(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view rest = text.substr(1);
    if (text[0] == 's') {
        std::optional<std::string> bytes = unescape(rest);
        if (!bytes) return std::nullopt;
        return StoredValue(std::move(*bytes));
    }
    if (text[0] != 'i' || rest.empty() || rest[0] == '+') return std::nullopt;
    int32_t number = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    // from_chars stops at the first non-digit: "12x" gives 12 without an error, and only the end
    // check refuses it.
    if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return StoredValue(number);
}

std::string joinLines(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string out;
    for (const auto& [name, value] : items)
        out += name + '\t' + value + '\n';
    return out;
}

bool parseLines(std::string_view text, std::vector<std::pair<std::string, std::string>>& items) {
    bool clean = true;
    while (!text.empty()) {
        size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            clean = false;  // cut short: the last line has no end
            break;
        }
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        size_t tab = line.find('\t');
        // An empty name is refused, but an empty value is kept.
        if (tab == std::string_view::npos || tab == 0 ||
            line.find('\t', tab + 1) != std::string_view::npos) {
            clean = false;
            continue;
        }
        items.emplace_back(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
    }
    return clean;
}

}  // namespace eng::storage
