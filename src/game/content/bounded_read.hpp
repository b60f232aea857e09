#pragma once
// Arrays with an upper bound on their length. Content drives what the game allocates and
// loops over, so a list far longer than any author needs is refused before it is read,
// with the allowed range:
//
//   content::readAtMost(r, "buildings", s.buildings, 200);
//   // templates/blocks.json: blocks[0]: buildings: 20000 entries is outside 0..200
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/field_reader.hpp"

namespace content {

// False, after reporting at `site`, when `array` has more than `maxCount` elements.
inline bool countWithin(const Json& array, size_t maxCount, const ValueSite& site) {
    if (!array.is_array() || array.size() <= maxCount) return true;
    site.report(std::to_string(array.size()) + " entries is outside 0.." +
                std::to_string(maxCount));
    return false;
}

// Reads `key` like FieldReader::read when its array has at most `maxCount` elements;
// a longer one is reported and keeps `field` as it was.
template <class T>
bool readAtMost(FieldReader& r, std::string_view key, std::vector<T>& field, size_t maxCount) {
    const Json* value = r.take(key);
    if (!value) return false;
    ValueSite site{r.problems(), r.file(), r.path(), std::string(key)};
    return countWithin(*value, maxCount, site) && readValue(*value, field, site);
}

}  // namespace content
