#pragma once
// What one key of the store holds: a 32-bit integer or a string, never both.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace eng {

using StoredValue = std::variant<int32_t, std::string>;
using StoredEntries = std::map<std::string, StoredValue, std::less<>>;

}  // namespace eng
