// The sounds and haptic pulses, with the player's switches and the rate limits.
#include "game/game_sounds.hpp"

#include <iterator>

#include "engine/audio/sound_source.hpp"
#include "engine/core/world.hpp"
#include "platform/services.hpp"

// The row number is the enumerator's value, so rows must keep the order of GameSound: UITap is 0
// and TargetHitDing, the last of 38 rows, is 37. The strings are literals, so a returned pointer
// stays valid and must not be freed.
const char* GameSounds::name(GameSound sound) {
    static const char* const names[] = {"UITap",
                                        "UIOpen",
                                        "UIClose",
                                        "UITick",
                                        "UIActionCompletePositive",
                                        "GemHit",
                                        "MultiplierHit",
                                        "MultiplierGrowUp",
                                        "MultiplierGrowOut",
                                        "MultiplierShrinkDown",
                                        "MultiplierShrinkIn",
                                        "PickupHitPositive",
                                        "PickupHitNegative",
                                        "Bomb",
                                        "BarrierHitRoad",
                                        "BarrierHitBar",
                                        "BarrierHitCut",
                                        "EnterWater",
                                        "ExitWater",
                                        "BotActivate",
                                        "BotHit",
                                        "JumpPadStart",
                                        "JumpPadEnd",
                                        "BossTrampolineJump",
                                        "BossHitWindUp",
                                        "BossHit",
                                        "DiedNoWidth",
                                        "DiedFall",
                                        "ConfettiShot",
                                        "Celebrate",
                                        "BonusAward",
                                        "TeamMemberCollected",
                                        "RandomPunch",
                                        "MiniGameDing",
                                        "GemPurchase",
                                        "Fizzle",
                                        "BrickHit",
                                        "TargetHitDing"};
    int i = static_cast<int>(sound);
    // A value outside 0 to 37 gives an empty string rather than null, so a caller can build a
    // std::string from the result without a check.
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "";
}

// Looks the sound up in a table of member pointers, in the same order as the names, and applies
// the entry to this object. The result points into this object and must not outlive it; the
// reference it points to may still be empty.
GameSounds::Source* GameSounds::sourceFor(GameSound sound) {
    static Source GameSounds::*const sources[] = {
        &GameSounds::asUITap,
        &GameSounds::asUIOpen,
        &GameSounds::asUIClose,
        &GameSounds::asUITick,
        &GameSounds::asUIActionCompletePositive,
        &GameSounds::asGemHit,
        &GameSounds::asMultiplierHit,
        &GameSounds::asMultiplierGrowUp,
        &GameSounds::asMultiplierGrowOut,
        &GameSounds::asMultiplierShrinkDown,
        &GameSounds::asMultiplierShrinkIn,
        &GameSounds::asPickupHitPositive,
        &GameSounds::asPickupHitNegative,
        &GameSounds::asBomb,
        &GameSounds::asBarrierHitRoad,
        &GameSounds::asBarrierHitBar,
        &GameSounds::asBarrierHitCut,
        &GameSounds::asEnterWater,
        &GameSounds::asExitWater,
        &GameSounds::asBotActivate,
        &GameSounds::asBotHit,
        &GameSounds::asJumpPadStart,
        &GameSounds::asJumpPadEnd,
        &GameSounds::asBossTrampolineJump,
        &GameSounds::asBossHitWindUp,
        &GameSounds::asBossHit,
        &GameSounds::asDiedNoWidth,
        &GameSounds::asDiedFall,
        &GameSounds::asConfettiShot,
        &GameSounds::asCelebrate,
        &GameSounds::asBonusAward,
        &GameSounds::asTeamMemberCollected,
        nullptr,  // RandomPunch picks from punches
        &GameSounds::asMiniGameDing,
        &GameSounds::asGemPurchase,
        &GameSounds::asFizzle,
        &GameSounds::asBrickHit,
        &GameSounds::asTargetHitDing,
    };
    int i = static_cast<int>(sound);
    // The range tests come first so that the table is never read out of bounds, and the null entry
    // must be caught before the member pointer is applied below.
    if (i < 0 || i >= static_cast<int>(std::size(sources)) || !sources[i]) return nullptr;
    return &(this->*sources[i]);
}

// Passes the request through the switch, then the sound's own limit if it has one, then plays the
// clip as a one-shot on its source. Only BonusAward and RandomPunch are limited here, each with
// its own window.
void GameSounds::play(GameSound sound, eng::World& world) {
    if (!enableSound) return;
    const float now = static_cast<float>(world.clock().sceneTime());
    if (sound == GameSound::BonusAward) {
        // With the default gap of 0.1, an award played at 2.0 blocks one at 2.05, and that dropped
        // request does not push the window past 2.1.
        if (nextBonusAwardSoundTime > now) return;
        nextBonusAwardSoundTime = now + minTimeBetweenBonusAwardSounds;
    }
    if (sound == GameSound::RandomPunch) {
        if (now < nextBotHitSoundTime) return;
        // The window is taken before a punch is picked, so an empty list or a lost source still
        // uses it up.
        nextBotHitSoundTime = now + minTimeBetweenBotHitSounds;
        if (punches.empty()) return;
        eng::Random& random = world.random();
        // The pick is used directly as an index, so it relies on range leaving out its upper
        // bound.
        eng::SoundSource* punch =
            punches[static_cast<size_t>(random.range(0, static_cast<int>(punches.size())))].get();
        // The volume is drawn even when the picked source is gone, so each punch that gets this
        // far takes two numbers from the world's random generator.
        float volume = random.range(0.75f, 1.0f);
        if (punch) punch->playOneShot(punch->clip, volume);
        return;
    }
    // Two things can be missing here, the table entry and the source it refers to; either way the
    // request ends in silence.
    Source* source = sourceFor(sound);
    if (eng::SoundSource* s = source ? source->get() : nullptr) s->playOneShot(s->clip);
}

void GameSounds::playGlassHit(int index) {
    // With five glass hits wired, indices 0 to 4 play and the rest are ignored.
    if (!enableSound || index < 0 || index >= static_cast<int>(glassHits.size())) return;
    // The volume scale is the source's own volume, so it plays at volume squared.
    if (eng::SoundSource* s = glassHits[static_cast<size_t>(index)].get())
        s->playOneShot(s->clip, s->volume);
}

void GameSounds::playGlassHitRandom(eng::World& world) {
    // The empty test has to come before the draw, since an empty list has no valid index to pick.
    if (!enableSound || glassHits.empty()) return;
    int i = world.random().range(0, static_cast<int>(glassHits.size()));
    if (eng::SoundSource* s = glassHits[static_cast<size_t>(i)].get())
        s->playOneShot(s->clip, s->volume);
}

void GameSounds::startZipLine() {
    if (eng::SoundSource* s = asZipLine.get()) {
        // Looping keeps the hum going past the end of its clip, until stopZipLine ends it.
        s->loop = true;
        s->play();
    }
}

void GameSounds::stopZipLine() {
    if (eng::SoundSource* s = asZipLine.get()) s->stop();
}

// The switch silences forced pulses as well; force only gets a pulse past the rate limit.
void GameSounds::haptic(platform::HapticType type, bool force, eng::World& world) {
    if (!enableHaptics) return;
    if (!force) {
        const float now = static_cast<float>(world.clock().sceneTime());
        // The comparison is strict: after a pulse at 1.0 with the default gap of 0.05, the next
        // unforced one must come later than 1.05, whereas the sound limits in play also accept the
        // exact moment.
        if (!(now > timeToAllowNextHaptic)) return;
        timeToAllowNextHaptic = now + minHapticFrequency;
    }
    // A world without outside services (a tool's, a test's) has nothing to buzz.
    if (platform::Services* services = platform::servicesOf(world)) services->haptics().play(type);
}
