#pragma once
// How the browser's store writes its entries as text: local storage keeps strings, so
// keys and values are escaped to printable ASCII and every stored byte comes back as it
// was. Plain code, so it is tested natively like the rest of the store.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/stored_value.hpp"

namespace eng::storage {

// Bytes outside '!'..'~', and '%', '/', '#' (the item names' separators), as %XX.
std::string escape(std::string_view bytes);
// The bytes back; none when `text` holds a byte or an escape that escape() never writes.
std::optional<std::string> unescape(std::string_view text);

// "i" and the number, or "s" and the escaped string.
std::string encodeValue(const StoredValue& value);
// None for anything else, a number outside 32 bits among them.
std::optional<StoredValue> decodeValue(std::string_view text);

// Names and values (escaped, so holding no tab or newline) as "name\tvalue\n" lines, and
// back. Parsing keeps the good lines; it is false when any line was not one of these.
std::string joinLines(const std::vector<std::pair<std::string, std::string>>& items);
bool parseLines(std::string_view text, std::vector<std::pair<std::string, std::string>>& items);

}  // namespace eng::storage
