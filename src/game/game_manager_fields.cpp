/*
 * Copies named content values into the records the manager owns, giving each numeric limit beside
 * the field it protects. One small overload describes each kind of list entry, and the manager's
 * overload reads the single values and caps the length of the lists. Rules that span two fields, a
 * whole list or the form of a string cannot be expressed as a range on one read, so a separate
 * check reports them. That check only makes sense after the reading is done, because it looks at
 * the final values.
 */
#include "game/game_manager_fields.hpp"

#include "engine/core/json_read.hpp"
#include "game/content/bounded_read.hpp"
#include "game/content/game_flow_enum_names.hpp"

using content::atLeast;
using content::between;
using content::readAtMost;

namespace {

// Upper bounds: far above what the game is tuned with, low enough that no value makes a
// pool or a list take all memory.
constexpr double kLargestPool = 500;
constexpr size_t kLongestList = 100;  // steps, distances, pinata sizes and colours, levels
constexpr double kMostGemsPerHit = 1000;
// Shared by two limits: the match count that selects a camera distance and the number of boss
// kills before an early skip.
constexpr double kMostTeamMates = 1000;

}  // namespace

void readFields(content::FieldReader& r, GameplayConfig::CamDistanceForMatchCount& e) {
    r.read("matchCount", e.matchCount, between(0, kMostTeamMates));
    r.read("camDistance", e.camDistance);
    r.read("rotation", e.rotation);
}

// The two scales carry no range of their own here. What matters is their relation, which
// checkGameManagerValues tests once both are known.
void readFields(content::FieldReader& r, GameplayConfig::PinataScaleProperties& e) {
    r.read("minScale", e.minScale);
    r.read("maxScale", e.maxScale);
    r.read("gemRewardCount", e.gemRewardCount, between(0, kMostGemsPerHit));
    // Zero is a valid index, so the lower bound is 0 and not 1. PlaySoundGlassHitBasedOnScale
    // passes this number straight on to the sound record.
    r.read("glassHitSoundIndex", e.glassHitSoundIndex, atLeast(0));
}

void readFields(content::FieldReader& r, GameplayConfig::PinataColor& e) {
    r.read("baseColor", e.baseColor);
    r.read("shadowColor", e.shadowColor);
}

// Zero is allowed for both times, meaning a step without a wait or without a length; only negative
// times are refused.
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
    // Level numbers start at 1 while track indices start at 0. PopulateNewLevelVariables subtracts
    // one, so 1 becomes index 0, and a 0 let through here would become index -1.
    r.read("overrideLevelNumber", gm.dev.overrideLevelNumber, atLeast(1));
    r.read("overrideAbTest", gm.dev.overrideAbTest);
    // Read as plain text, so any string is accepted at this point; checkGameManagerValues decides
    // whether it has the form of an integer.
    r.read("abTestCohortOverrideValue", gm.dev.abTestCohortOverrideValue);
    r.read("enableDebugText", gm.dev.enableDebugText);
    // Lists go through readAtMost so that their length is bounded as well as their values. A new
    // list field should do the same.
    readAtMost(r, "pregameAnimationSteps", gm.cast.pregameAnimationSteps, kLongestList);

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
    r.read("numBossKillsBeforeEarlySkip", gm.config.numBossKillsBeforeEarlySkip,
           between(0, kMostTeamMates));
    r.read("disableEnvironments", gm.config.disableEnvironments);
    r.read("enableOverrideDefaultEnvironment", gm.config.enableOverrideDefaultEnvironment);
    r.read("overrideDefaultEnvironment", gm.config.overrideDefaultEnvironment);
    r.read("enableMetaGame", gm.config.enableMetaGame);
    r.read("allLevelsPlayMeta", gm.config.allLevelsPlayMeta);
    r.read("enableZipLines", gm.config.enableZipLines);
    readAtMost(r, "camDistances", gm.config.camDistances, kLongestList);
    readAtMost(r, "pinataScaleProperties", gm.config.pinataScaleProperties, kLongestList);
    readAtMost(r, "pinataColors", gm.config.pinataColors, kLongestList);
    r.read("bossBonusMultipler", gm.config.bossBonusMultipler);
    readAtMost(r, "levelsToRequestStoreReview", gm.catalogue.levelsToRequestStoreReview,
               kLongestList);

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
    r.read("boneSegmentPoolSize", gm.pools.boneSegmentPoolSize, between(0, kLargestPool));
    r.read("gemParticlePoolSize", gm.pools.gemParticlePoolSize, between(0, kLargestPool));
    r.read("deadHeadParticlePoolSize", gm.pools.deadHeadParticlePoolSize, between(0, kLargestPool));
    r.read("collectEffectPoolSize", gm.pools.collectEffectPoolSize, between(0, kLargestPool));
    r.read("powerupParticlePoolSize", gm.pools.powerupParticlePoolSize, between(0, kLargestPool));

    // Sound, haptics, characters and UI.
    r.read("enableSound", gm.sounds.enableSound);
    r.read("enableHaptics", gm.sounds.enableHaptics);
    r.read("minHapticFrequency", gm.sounds.minHapticFrequency, atLeast(0));
    r.read("minTimeBetweenBonusAwardSounds", gm.sounds.minTimeBetweenBonusAwardSounds, atLeast(0));
    r.read("minTimeBetweenBotHitSounds", gm.sounds.minTimeBetweenBotHitSounds, atLeast(0));
    r.read("shopDemoPlayerRotationSpeed", gm.cast.shopDemoPlayerRotationSpeed);
    // An opacity is a fraction, so both ends are closed: 0 is fully clear and 1 fully opaque.
    r.read("panelBackgroundOpacity", gm.ui.panelBackgroundOpacity, between(0, 1));
    r.read("panelBackgroundFadeDuration", gm.ui.panelBackgroundFadeDuration, atLeast(0));
}

// Problems are collected and not thrown, so one run reports every failing rule. The manager is
// const: nothing is corrected here.
void checkGameManagerValues(const GameManager& gm, std::string_view file,
                            content::Problems& problems) {
    const std::string& cohort = gm.dev.abTestCohortOverrideValue;
    // The empty test must come first because cohort[0] is read next. For "-12" the search starts
    // at index 1, finds only digits and passes; "1-2" fails at its second character. A lone "-"
    // leaves nothing to search, which would count as all digits, so it is excluded by name.
    bool digits =
        !cohort.empty() &&
        cohort.find_first_not_of("0123456789", cohort[0] == '-' ? 1 : 0) == std::string::npos &&
        cohort != "-";
    if (!digits)
        problems.add(file, "GameManager", "abTestCohortOverrideValue",
                     "'" + eng::shortText(cohort) + "' is not a decimal integer");
    // Colours are picked by wrapping an index into this list, which has no meaning when the list
    // is empty.
    if (gm.config.pinataColors.empty())
        problems.add(file, "GameManager", "pinataColors", "needs at least one colour");
    for (size_t i = 0; i < gm.config.pinataScaleProperties.size(); ++i) {
        const auto& p = gm.config.pinataScaleProperties[i];
        // Equal bounds are refused too: a row with 1.5 and 1.5 spans no range. The row index goes
        // into the message, and the loop carries on to report later rows.
        if (p.minScale >= p.maxScale)
            problems.add(file, "GameManager", content::indexed("pinataScaleProperties", i),
                         "minScale must be below maxScale");
    }
}
