/*
 * Copies named content values into the manager and its small record types, then tests rules that a
 * single range cannot express. Each readFields overload pairs a key with the field of the same
 * name and hands the reader a bound where the value has one. The record overloads each cover one
 * entry, while the GameManager overload covers the settings and the lists. checkGameManagerValues
 * looks at the fields themselves, so it has to run after reading; it adds to problems without
 * changing the manager or stopping at the first finding.
 */
#include "game/game_manager_fields.hpp"

#include "game/content/game_flow_enum_names.hpp"

using content::atLeast;
using content::between;

void readFields(content::FieldReader& r, GameManager::CamDistanceForMatchCount& e) {
    r.read("matchCount", e.matchCount, atLeast(0));
    r.read("camDistance", e.camDistance);
    r.read("rotation", e.rotation);
}

void readFields(content::FieldReader& r, GameManager::PinataScaleProperties& e) {
    r.read("minScale", e.minScale);
    r.read("maxScale", e.maxScale);
    r.read("gemRewardCount", e.gemRewardCount, atLeast(0));
    r.read("glassHitSoundIndex", e.glassHitSoundIndex, atLeast(0));
}

void readFields(content::FieldReader& r, GameManager::PinataColor& e) {
    r.read("baseColor", e.baseColor);
    r.read("shadowColor", e.shadowColor);
}

void readFields(content::FieldReader& r, GameManager::AnimationStep& s) {
    r.read("duration", s.duration, atLeast(0));
    r.read("delay", s.delay, atLeast(0));
    r.read("ease", s.ease);
    r.read("animateRotation", s.animateRotation);
    r.read("rotationEase", s.rotationEase);
}

void readFields(content::FieldReader& r, GameManager& gm) {
    // Developer switches.
    r.read("enableTestMode", gm.enableTestMode);
    r.read("overrideLevel", gm.overrideLevel);
    // The smallest value is 1 because PopulateNewLevelVariables subtracts 1 to get a track index:
    // 1 selects index 0, and 0 would give -1.
    r.read("overrideLevelNumber", gm.overrideLevelNumber, atLeast(1));
    r.read("overrideAbTest", gm.overrideAbTest);
    r.read("abTestCohortOverrideValue", gm.abTestCohortOverrideValue);
    r.read("enableDebugText", gm.enableDebugText);
    r.read("pregameAnimationSteps", gm.pregameAnimationSteps);

    // Gameplay configuration (the ready handler overwrites some of these).
    r.read("playerSizeChangeMultiplier", gm.playerSizeChangeMultiplier, atLeast(0));
    r.read("skeletonControlMode", gm.skeletonControlMode);
    r.read("forceAllLevelsToThisSkeletonControlMode", gm.forceAllLevelsToThisSkeletonControlMode);
    r.read("enableStopOnRelease", gm.enableStopOnRelease);
    r.read("enableBoosters", gm.enableBoosters);
    r.read("enableFasterPlayerRunSpeed", gm.enableFasterPlayerRunSpeed);
    r.read("enableShortEndSequences", gm.enableShortEndSequences);
    r.read("forceDefaultEndSequencesToPinata", gm.forceDefaultEndSequencesToPinata);
    r.read("enableMixedEndSequences", gm.enableMixedEndSequences);
    r.read("usePinataEndSequenceForGemCollectBonusLevels",
           gm.usePinataEndSequenceForGemCollectBonusLevels);
    r.read("forceBonusLevelsToGems", gm.forceBonusLevelsToGems);
    r.read("enableEarlySkipOnBossKill", gm.enableEarlySkipOnBossKill);
    // AllowEarlySkipOnBossKill compares this with the stored count as it stood before the current
    // kill. With 2, stored counts of 0 and 1 refuse the skip and 2 allows it.
    r.read("numBossKillsBeforeEarlySkip", gm.numBossKillsBeforeEarlySkip, atLeast(0));
    r.read("disableEnvironments", gm.disableEnvironments);
    r.read("enableOverrideDefaultEnvironment", gm.enableOverrideDefaultEnvironment);
    r.read("overrideDefaultEnvironment", gm.overrideDefaultEnvironment);
    r.read("enableMetaGame", gm.enableMetaGame);
    // RouteAfterWinnings looks at this only for a Default level with enableMetaGame on; it then
    // takes the town route even when the level is not marked complete for it.
    r.read("allLevelsPlayMeta", gm.allLevelsPlayMeta);
    r.read("camDistances", gm.camDistances);
    r.read("pinataScaleProperties", gm.pinataScaleProperties);
    r.read("pinataColors", gm.pinataColors);
    // Needs no lower bound: GiveBossBonusPoints passes the player's width times this through
    // wholeGems, which turns a zero or negative product into 0 gems.
    r.read("bossBonusMultipler", gm.bossBonusMultipler);
    r.read("levelsToRequestStoreReview", gm.levelsToRequestStoreReview);

    // Advertising and connectivity.
    r.read("interstitialAdFrequency", gm.interstitialAdFrequency, atLeast(0));
    r.read("disableRVCoolDownTimer", gm.disableRVCoolDownTimer);
    r.read("enableMidLevelAds", gm.enableMidLevelAds);
    r.read("preventMidLevelAdsDuringEndSequence", gm.preventMidLevelAdsDuringEndSequence);
    r.read("midLevelAdTimerDuration", gm.midLevelAdTimerDuration, atLeast(0));
    r.read("preventMidLevelAdsBeforeLevel", gm.preventMidLevelAdsBeforeLevel);
    r.read("enableNoTouchInterstitial", gm.enableNoTouchInterstitial);
    r.read("noTouchInterstitialTimer", gm.noTouchInterstitialTimer, atLeast(0));
    r.read("enableInterstitialBeforeWin", gm.enableInterstitialBeforeWin);
    r.read("enableNoInternetAppLock", gm.enableNoInternetAppLock);
    r.read("lockAppAfterDisconnectedDuration", gm.lockAppAfterDisconnectedDuration, atLeast(0));

    // Pools.
    r.read("boneSegmentPoolSize", gm.boneSegmentPoolSize, atLeast(0));
    r.read("gemParticlePoolSize", gm.gemParticlePoolSize, atLeast(0));
    r.read("deadHeadParticlePoolSize", gm.deadHeadParticlePoolSize, atLeast(0));
    r.read("collectEffectPoolSize", gm.collectEffectPoolSize, atLeast(0));
    r.read("powerupParticlePoolSize", gm.powerupParticlePoolSize, atLeast(0));

    // Sound, haptics, characters and UI.
    r.read("enableSound", gm.enableSound);
    r.read("enableHaptics", gm.enableHaptics);
    r.read("minHapticFrequency", gm.minHapticFrequency, atLeast(0));
    r.read("minTimeBetweenBonusAwardSounds", gm.minTimeBetweenBonusAwardSounds, atLeast(0));
    r.read("minTimeBetweenBotHitSounds", gm.minTimeBetweenBotHitSounds, atLeast(0));
    r.read("shopDemoPlayerRotationSpeed", gm.shopDemoPlayerRotationSpeed);
    // Used as an image alpha by the panel fade and the bonus prompt, hence the limits 0 and 1.
    r.read("panelBackgroundOpacity", gm.panelBackgroundOpacity, between(0, 1));
    r.read("panelBackgroundFadeDuration", gm.panelBackgroundFadeDuration, atLeast(0));
}

void checkGameManagerValues(const GameManager& gm, std::string_view file,
                            content::Problems& problems) {
    const std::string& cohort = gm.abTestCohortOverrideValue;
    // Accepts one optional leading minus and then digits only. "-12" is searched from position 1
    // and passes, while "1.5", "+3" and an empty string are reported. A lone "-" leaves nothing to
    // search, so the search alone would let it through; the last test rejects it.
    bool digits =
        !cohort.empty() &&
        cohort.find_first_not_of("0123456789", cohort[0] == '-' ? 1 : 0) == std::string::npos &&
        cohort != "-";
    if (!digits)
        problems.add(file, "GameManager", "abTestCohortOverrideValue",
                     "'" + cohort + "' is not a decimal integer");
    if (gm.pinataColors.empty())
        problems.add(file, "GameManager", "pinataColors", "needs at least one colour");
    for (size_t i = 0; i < gm.pinataScaleProperties.size(); ++i) {
        const auto& p = gm.pinataScaleProperties[i];
        // Equal bounds are reported as well, so 1.0 with 1.0 fails. Entries are tested one by one,
        // and a single call can report several.
        if (p.minScale >= p.maxScale)
            problems.add(file, "GameManager", content::indexed("pinataScaleProperties", i),
                         "minScale must be below maxScale");
    }
}
