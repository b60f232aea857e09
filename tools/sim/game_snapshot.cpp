#include "sim/game_snapshot.hpp"

#include "engine/ui/label.hpp"
#include "game/content/game_flow_enum_names.hpp"
#include "level/level_enum_names.hpp"

namespace sim {

using nlohmann::json;

std::string gameStateName(GameManager::GameState state) {
    static const char* const names[] = {"Preloading", "LoadingLevel", "WaitingForStart", "InPlay",
                                        "Complete",   "InShopUI",     "InSettingsUI"};
    int i = static_cast<int>(state);
    return i >= 0 && i < 7 ? names[i] : std::to_string(i);
}

std::string gameModeName(GameManager::GameMode mode) {
    return mode == GameManager::GameMode::Main ? "Main" : "Meta";
}

json gameManagerSnapshot(const GameManager& gm) {
    json j;
    j["state"] = gameStateName(gm.state);
    j["mode"] = gameModeName(gm.mode);
    j["currentUserFacingLevelNumber"] = gm.currentUserFacingLevelNumber;
    j["levelSequenceCounter"] = gm.levelSequenceCounter;
    j["currentLevelIndex"] = gm.currentLevelIndex;
    j["currentLevelLoopIndex"] = gm.currentLevelLoopIndex;
    j["currentLevelSetIndex"] = gm.currentLevelSetIndex;
    j["currentGemCollectionLevelIndex"] = gm.currentGemCollectionLevelIndex;
    j["currentTeamCollectionLevelIndex"] = gm.currentTeamCollectionLevelIndex;
    j["currentLevelSetProps"] = {
        {"levelSetIndex", gm.currentLevelSetProps.levelSetIndex},
        {"positionIndex", gm.currentLevelSetProps.positionIndex},
        {"positionLevelType", content::enumName(gm.currentLevelSetProps.positionLevelType)}};
    j["currentGemCount"] = gm.currentGemCount;
    j["gemCountAtStartOfLevel"] = gm.gemCountAtStartOfLevel;
    j["allLevelsPlayMeta"] = gm.allLevelsPlayMeta;
    j["appLockedForNoInternet"] = gm.appLockedForNoInternet;
    j["noInternetConnectivity"] = gm.noInternetConnectivity;
    j["timeConnectionLost"] = gm.timeConnectionLost;
    j["pregameAnimationComplete"] = gm.pregameAnimationComplete;
    j["aLevelHasBeenPlayed"] = gm.aLevelHasBeenPlayed;
    j["levelSequenceAdvanced"] = gm.levelSequenceAdvanced;
    j["levelStartTime"] = gm.levelStartTime;
    j["noTouchInterstitialTimerStartTime"] = gm.noTouchInterstitialTimerStartTime;
    j["lastInterstitialAdTime"] = gm.lastInterstitialAdTime;
    j["watchRVButtonInProgress"] = gm.watchRVButtonInProgress;
    j["rewardedVideoType"] = gm.rewardedVideoType;
    j["useSavedPlayerSizeForNextLevel"] = gm.useSavedPlayerSizeForNextLevel;
    j["savedPlayerSize"] = {gm.savedPlayerSize.x, gm.savedPlayerSize.y};
    j["defaultTimeScale"] = gm.defaultTimeScale;
    j["enableSound"] = gm.enableSound;
    j["enableHaptics"] = gm.enableHaptics;
    j["enableMetaGame"] = gm.enableMetaGame;
    j["enableMidLevelAds"] = gm.enableMidLevelAds;
    j["enableNoTouchInterstitial"] = gm.enableNoTouchInterstitial;
    j["enableNoInternetAppLock"] = gm.enableNoInternetAppLock;
    j["interstitialAdFrequency"] = gm.interstitialAdFrequency;
    j["currentlyShowingMidLevelAd"] = gm.currentlyShowingMidLevelAd;
    j["currentlyShowingNoTouchAd"] = gm.currentlyShowingNoTouchAd;
    j["skeletonControlMode"] = content::enumName(gm.skeletonControlMode);
    j["levelText"] = gm.levelText ? gm.levelText->text : "";
    return j;
}

json levelSnapshot(const LevelController* level) {
    if (!level) return nullptr;
    json j;
    j["levelType"] = content::enumName(level->levelType);
    j["endSequenceType"] = content::enumName(level->endSequenceType);
    j["totalDistance"] = level->totalDistance;
    return j;
}

}  // namespace sim
