#include "game/stored_values.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/store/key_value_store.hpp"
#include "game/persistent_keys.hpp"
#include "shop/upgrade_button_controller.hpp"

namespace stored {

namespace {

struct KeyRange {
    const char* key;
    Range range;
};

// Every fixed integer key. Counters and positions never go below where a fresh install
// starts; switches are 0 or 1.
constexpr KeyRange kRanges[] = {
    {keys::LevelSequenceCounter, {1, INT_MAX, keys::kLevelSequenceCounterDefault}},
    {keys::LevelIndex, {0, INT_MAX, 0}},
    {keys::LevelLoopIndex, {0, INT_MAX, 0}},
    {keys::GemCollectLevelIndex, {0, INT_MAX, 0}},
    {keys::TeamCollectLevelIndex, {0, INT_MAX, 0}},
    {keys::GemCount, {0, INT_MAX, 0}},
    {keys::EnableHaptics, {0, 1, keys::kEnableSettingDefault}},
    {keys::EnableSound, {0, 1, keys::kEnableSettingDefault}},
    {keys::PregrameAnimationComplete, {0, 1, 0}},
    {keys::BossKillCount, {0, INT_MAX, keys::kBossKillCountDefault}},
    {keys::CurrentMetaBlockIndex, {0, INT_MAX, 0}},
    {keys::HeadSkinPurchased, {0, 1, 0}},
    {keys::CurrentProgressAmount, {0, 100, 0}},  // percent of the free skin
};

// Keys made of a content name and a fixed ending.
struct SuffixRange {
    const char* suffix;
    Range range;
};

// A skin is owned or not; a tab cannot unlock more skins than a shop holds.
// The upgrades: a level from 1, a next price (0: never bought).
struct AffixRange {
    const char* prefix;
    const char* suffix;
    Range range;
};
constexpr AffixRange kAffixRanges[] = {
    {"upg_", "_level", {1, UpgradeButtonController::kMostLevel, keys::kUpgradeLevelDefault}},
    {"upg_", "_cost", {0, INT_MAX, 0}},
};

constexpr SuffixRange kSuffixRanges[] = {
    {"_unlocked", {0, 1, 0}},
    {"_currentUnlockIndex", {0, kMostSkinUnlocks, 0}},
};

}  // namespace

Range rangeOf(std::string_view key) {
    for (const KeyRange& entry : kRanges)
        if (key == entry.key) return entry.range;
    for (const AffixRange& entry : kAffixRanges)
        if (key.starts_with(entry.prefix) && key.ends_with(entry.suffix)) return entry.range;
    for (const SuffixRange& entry : kSuffixRanges)
        if (key.ends_with(entry.suffix)) return entry.range;
    return {};
}

Range metaBlockIndexRange(int templateCount) {
    return {0, templateCount > 0 ? multiply(templateCount, kMostTownLoops) : 0, 0};
}

int read(eng::KeyValueStore& store, std::string_view key) {
    return read(store, key, rangeOf(key));
}

int read(eng::KeyValueStore& store, std::string_view key, const Range& range) {
    const int value = store.getInt(key, range.fallback);
    if (value >= range.lowest && value <= range.highest) return value;
    eng::logWarning("store: " + std::string(key) + " holds " + std::to_string(value) +
                    ", which no play reaches; it is damaged and reads as " +
                    std::to_string(range.fallback));
    store.setInt(key, range.fallback);
    return range.fallback;
}

int add(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

int multiply(int a, int b) {
    int product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? INT_MAX : INT_MIN;
}

}  // namespace stored
