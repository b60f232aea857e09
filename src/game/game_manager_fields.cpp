#include "game/game_manager_fields.hpp"

#include "game/content/game_flow_enum_names.hpp"

using content::atLeast;
using content::between;

void readFields(content::FieldReader& r, GameplayConfig::CamDistanceForMatchCount& e) {
    r.read("matchCount", e.matchCount, atLeast(0));
    r.read("camDistance", e.camDistance);
    r.read("rotation", e.rotation);
}

void readFields(content::FieldReader& r, GameplayConfig::PinataScaleProperties& e) {
    r.read("minScale", e.minScale);
    r.read("maxScale", e.maxScale);
    r.read("gemRewardCount", e.gemRewardCount, atLeast(0));
    r.read("glassHitSoundIndex", e.glassHitSoundIndex, atLeast(0));
}

void readFields(content::FieldReader& r, GameplayConfig::PinataColor& e) {
    r.read("baseColor", e.baseColor);
    r.read("shadowColor", e.shadowColor);
}

void readFields(content::FieldReader& r, CastAndCamera::AnimationStep& s) {
    r.read("duration", s.duration, atLeast(0));
    r.read("delay", s.delay, atLeast(0));
    r.read("ease", s.ease);
    r.read("animateRotation", s.animateRotation);
    r.read("rotationEase", s.rotationEase);
}

void readFields(content::FieldReader& r, GameManager& gm) {
    // Developer switches.
    r.read("enableTestMode", gm.dev.enableTestMode);
    r.read("overrideLevel", gm.dev.overrideLevel);
    r.read("overrideLevelNumber", gm.dev.overrideLevelNumber, atLeast(1));
    r.read("overrideAbTest", gm.dev.overrideAbTest);
    r.read("abTestCohortOverrideValue", gm.dev.abTestCohortOverrideValue);
    r.read("enableDebugText", gm.dev.enableDebugText);
    r.read("pregameAnimationSteps", gm.cast.pregameAnimationSteps);

    // Gameplay configuration (the ready handler overwrites some of these).
    r.read("playerSizeChangeMultiplier", gm.config.playerSizeChangeMultiplier, atLeast(0));
    r.read("skeletonControlMode", gm.config.skeletonControlMode);
    r.read("forceAllLevelsToThisSkeletonControlMode",
           gm.config.forceAllLevelsToThisSkeletonControlMode);
    r.read("enableStopOnRelease", gm.config.enableStopOnRelease);
    r.read("enableBoosters", gm.config.enableBoosters);
    r.read("enableFasterPlayerRunSpeed", gm.config.enableFasterPlayerRunSpeed);
    r.read("enableShortEndSequences", gm.config.enableShortEndSequences);
    r.read("forceDefaultEndSequencesToPinata", gm.config.forceDefaultEndSequencesToPinata);
    r.read("enableMixedEndSequences", gm.config.enableMixedEndSequences);
    r.read("usePinataEndSequenceForGemCollectBonusLevels",
           gm.config.usePinataEndSequenceForGemCollectBonusLevels);
    r.read("forceBonusLevelsToGems", gm.config.forceBonusLevelsToGems);
    r.read("enableEarlySkipOnBossKill", gm.config.enableEarlySkipOnBossKill);
    r.read("numBossKillsBeforeEarlySkip", gm.config.numBossKillsBeforeEarlySkip, atLeast(0));
    r.read("disableEnvironments", gm.config.disableEnvironments);
    r.read("enableOverrideDefaultEnvironment", gm.config.enableOverrideDefaultEnvironment);
    r.read("overrideDefaultEnvironment", gm.config.overrideDefaultEnvironment);
    r.read("enableMetaGame", gm.config.enableMetaGame);
    r.read("allLevelsPlayMeta", gm.config.allLevelsPlayMeta);
    r.read("camDistances", gm.config.camDistances);
    r.read("pinataScaleProperties", gm.config.pinataScaleProperties);
    r.read("pinataColors", gm.config.pinataColors);
    r.read("bossBonusMultipler", gm.config.bossBonusMultipler);
    r.read("levelsToRequestStoreReview", gm.catalogue.levelsToRequestStoreReview);

    // Advertising and connectivity.
    r.read("interstitialAdFrequency", gm.ads.interstitialAdFrequency, atLeast(0));
    r.read("disableRVCoolDownTimer", gm.ads.disableRVCoolDownTimer);
    r.read("enableMidLevelAds", gm.ads.enableMidLevelAds);
    r.read("preventMidLevelAdsDuringEndSequence", gm.ads.preventMidLevelAdsDuringEndSequence);
    r.read("midLevelAdTimerDuration", gm.ads.midLevelAdTimerDuration, atLeast(0));
    r.read("preventMidLevelAdsBeforeLevel", gm.ads.preventMidLevelAdsBeforeLevel);
    r.read("enableNoTouchInterstitial", gm.ads.enableNoTouchInterstitial);
    r.read("noTouchInterstitialTimer", gm.ads.noTouchInterstitialTimer, atLeast(0));
    r.read("enableInterstitialBeforeWin", gm.ads.enableInterstitialBeforeWin);
    r.read("enableNoInternetAppLock", gm.internet.enableNoInternetAppLock);
    r.read("lockAppAfterDisconnectedDuration", gm.internet.lockAppAfterDisconnectedDuration,
           atLeast(0));

    // Pools.
    r.read("boneSegmentPoolSize", gm.pools.boneSegmentPoolSize, atLeast(0));
    r.read("gemParticlePoolSize", gm.pools.gemParticlePoolSize, atLeast(0));
    r.read("deadHeadParticlePoolSize", gm.pools.deadHeadParticlePoolSize, atLeast(0));
    r.read("collectEffectPoolSize", gm.pools.collectEffectPoolSize, atLeast(0));
    r.read("powerupParticlePoolSize", gm.pools.powerupParticlePoolSize, atLeast(0));

    // Sound, haptics, characters and UI.
    r.read("enableSound", gm.sounds.enableSound);
    r.read("enableHaptics", gm.sounds.enableHaptics);
    r.read("minHapticFrequency", gm.sounds.minHapticFrequency, atLeast(0));
    r.read("minTimeBetweenBonusAwardSounds", gm.sounds.minTimeBetweenBonusAwardSounds, atLeast(0));
    r.read("minTimeBetweenBotHitSounds", gm.sounds.minTimeBetweenBotHitSounds, atLeast(0));
    r.read("shopDemoPlayerRotationSpeed", gm.cast.shopDemoPlayerRotationSpeed);
    r.read("panelBackgroundOpacity", gm.ui.panelBackgroundOpacity, between(0, 1));
    r.read("panelBackgroundFadeDuration", gm.ui.panelBackgroundFadeDuration, atLeast(0));
}

void checkGameManagerValues(const GameManager& gm, std::string_view file,
                            content::Problems& problems) {
    const std::string& cohort = gm.dev.abTestCohortOverrideValue;
    bool digits =
        !cohort.empty() &&
        cohort.find_first_not_of("0123456789", cohort[0] == '-' ? 1 : 0) == std::string::npos &&
        cohort != "-";
    if (!digits)
        problems.add(file, "GameManager", "abTestCohortOverrideValue",
                     "'" + cohort + "' is not a decimal integer");
    if (gm.config.pinataColors.empty())
        problems.add(file, "GameManager", "pinataColors", "needs at least one colour");
    for (size_t i = 0; i < gm.config.pinataScaleProperties.size(); ++i) {
        const auto& p = gm.config.pinataScaleProperties[i];
        if (p.minScale >= p.maxScale)
            problems.add(file, "GameManager", content::indexed("pinataScaleProperties", i),
                         "minScale must be below maxScale");
    }
}
