#pragma once
// Every key of the persistent store, spelled once. The spellings are stored on players'
// devices and must never change ("PregrameAnimationComplete" included).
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

}  // namespace keys
