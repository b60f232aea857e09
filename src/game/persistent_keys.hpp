#pragma once
// Every key of the persistent store, spelled once. The spellings are stored on players'
// devices and must never change ("PregrameAnimationComplete" included).
// What each integer key may hold, and how a value outside that reads: stored_values.hpp.
#include <string>

namespace keys {

inline constexpr const char* LevelSequenceCounter = "LevelSequenceCounter";
inline constexpr const char* LevelIndex = "LevelIndex";
inline constexpr const char* LevelLoopIndex = "LevelLoopIndex";
inline constexpr const char* GemCollectLevelIndex = "GemCollectLevelIndex";
inline constexpr const char* TeamCollectLevelIndex = "TeamCollectLevelIndex";
inline constexpr const char* GemCount = "GemCount";
inline constexpr const char* EnableHaptics = "EnableHaptics";
inline constexpr const char* EnableSound = "EnableSound";
inline constexpr const char* PregrameAnimationComplete = "PregrameAnimationComplete";
inline constexpr const char* BossKillCount = "BossKillCount";
inline constexpr const char* SelectedSkinBody = "SelectedSkin_Body";
inline constexpr const char* SelectedSkinHead = "SelectedSkin_Head";
inline constexpr const char* HeadSkinPurchased = "HeadSkinPurchased";
inline constexpr const char* ProgressSkin = "ProgressSkin";
inline constexpr const char* CurrentProgressAmount = "CurrentProgressAmount";
inline constexpr const char* CurrentMetaBlockIndex = "CurrentMetaBlockIndex";

// Keys made of parts joined with nothing in between. The parts are content names and
// enumeration value names, exactly as written.
inline std::string SkinUnlocked(const std::string& skinName) {
    return skinName + "_unlocked";
}
inline std::string SelectedSkin(const std::string& skinTypeName) {
    return "SelectedSkin_" + skinTypeName;
}
inline std::string CurrentUnlockIndex(const std::string& skinTypeName) {
    return skinTypeName + "_currentUnlockIndex";
}
inline std::string UpgradeLevel(const std::string& upgradeTypeName) {
    return "upg_" + upgradeTypeName + "_level";
}
inline std::string UpgradeCost(const std::string& upgradeTypeName) {
    return "upg_" + upgradeTypeName + "_cost";
}
// `blockName` is the block's name as the town gives it: template name + "_index_" + counter.
inline std::string BlockComplete(const std::string& blockName) {
    return "block_" + blockName + "_complete";
}
inline std::string BuildingProgress(const std::string& blockName, const std::string& saveName) {
    return blockName + "_" + saveName + "_progress";
}

// Stored defaults that are not 0.
inline constexpr int kLevelSequenceCounterDefault = 1;
inline constexpr int kEnableSettingDefault = 1;
inline constexpr int kBossKillCountDefault = 1;
inline constexpr int kUpgradeLevelDefault = 1;
inline constexpr const char* kSelectedBodySkinDefault = "skinBody-orange";
inline constexpr const char* kSelectedHeadSkinDefault = "skinHead-None";

}  // namespace keys
