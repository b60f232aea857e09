#pragma once
// What a stored integer may hold, and arithmetic on stored counts that cannot overflow.
// A stored value outside its key's range is damage, not progress: it reads as the key's
// default, with one line in the log naming the key and the value, and the default is
// written back so the line is not repeated.
#include <climits>
#include <string_view>

namespace eng {
class KeyValueStore;
}

namespace stored {

struct Range {
    int lowest = 0;
    int highest = INT_MAX;
    int fallback = 0;
};

// The range of one of the fixed persistent keys, or of a skin's ownership and a shop
// tab's unlock count; any other key may hold any count >= 0.
Range rangeOf(std::string_view key);

// More unlocks than any shop has skins: a damaged count.
inline constexpr int kMostSkinUnlocks = 1000;

// A town that loops over its block templates more often than this has a damaged index.
inline constexpr int kMostTownLoops = 100000;
// The block index a town of `templateCount` blocks can sensibly reach.
Range metaBlockIndexRange(int templateCount);

// `key` by its range (rangeOf(key) when none is given).
int read(eng::KeyValueStore& store, std::string_view key);
int read(eng::KeyValueStore& store, std::string_view key, const Range& range);

// Counts stop at INT_MAX (a full wallet, a counter at its end) instead of wrapping round.
int add(int a, int b);
int multiply(int a, int b);

}  // namespace stored
