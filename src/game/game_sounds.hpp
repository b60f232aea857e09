#pragma once
// Every sound and haptic pulse of the game, with the player's two switches and the rate
// limits: a request inside a limit's window is dropped, not queued. The sources are wired
// once by the application; the manager owns one of these and plays through it.
#include <vector>

#include "engine/core/object.hpp"
#include "platform/haptics_service.hpp"

namespace eng {
class Component;
class SoundSource;
class World;
}  // namespace eng

class GameSounds {
  public:
    enum class GameSound {
        UITap = 0,
        UIOpen = 1,
        UIClose = 2,
        UITick = 3,
        UIActionCompletePositive = 4,
        GemHit = 5,
        MultiplierHit = 6,
        MultiplierGrowUp = 7,
        MultiplierGrowOut = 8,
        MultiplierShrinkDown = 9,
        MultiplierShrinkIn = 10,
        PickupHitPositive = 11,
        PickupHitNegative = 12,
        Bomb = 13,
        BarrierHitRoad = 14,
        BarrierHitBar = 15,
        BarrierHitCut = 16,
        EnterWater = 17,
        ExitWater = 18,
        BotActivate = 19,
        BotHit = 20,
        JumpPadStart = 21,
        JumpPadEnd = 22,
        BossTrampolineJump = 23,
        BossHitWindUp = 24,
        BossHit = 25,
        DiedNoWidth = 26,
        DiedFall = 27,
        ConfettiShot = 28,
        Celebrate = 29,
        BonusAward = 30,
        TeamMemberCollected = 31,
        RandomPunch = 32,
        MiniGameDing = 33,
        GemPurchase = 34,
        Fizzle = 35,
        BrickHit = 36,
        TargetHitDing = 37
    };
    using Source = eng::Ref<eng::SoundSource>;

    // The sounds of the manager the component works for (its level's, else the one in the
    // scene); none without a manager.
    static GameSounds* of(const eng::Component& component);

    bool enableSound = true;
    bool enableHaptics = true;
    float minHapticFrequency = 0.05f;
    // Until then (scene time) a pulse that is not forced is dropped.
    float timeToAllowNextHaptic = 0;
    float minTimeBetweenBonusAwardSounds = 0.1f;
    float minTimeBetweenBotHitSounds = 0.15f;
    Source asUITap, asUIOpen, asUIClose, asUITick, asUIActionCompletePositive, asGemHit,
        asMultiplierHit, asMultiplierGrowUp, asMultiplierGrowOut, asMultiplierShrinkDown,
        asMultiplierShrinkIn, asPickupHitPositive, asPickupHitNegative, asBomb, asBarrierHitRoad,
        asBarrierHitBar, asBarrierHitCut, asEnterWater, asExitWater, asBotActivate, asBotHit,
        asJumpPadStart, asJumpPadEnd, asBossTrampolineJump, asBossHitWindUp, asBossHit,
        asDiedNoWidth, asDiedFall, asConfettiShot, asCelebrate, asBonusAward, asTeamMemberCollected,
        asMiniGameDing, asGemPurchase, asFizzle, asBrickHit, asTargetHitDing;
    std::vector<Source> punches;
    std::vector<Source> glassHits;
    Source asZipLine;

    // The world gives the scene clock the limits count in and the dice for the punches.
    void play(GameSound sound, eng::World& world);
    // The glass hit of that index, at the source's volume squared; nothing outside the set.
    void playGlassHit(int index);
    void playGlassHitRandom(eng::World& world);
    void startZipLine();
    void stopZipLine();
    // A forced pulse skips the rate limit (and does not move it).
    void haptic(platform::HapticType type, bool force, eng::World& world);

    // The sound's name ("UITap", ...), which is also the name of its clip; empty for a
    // value outside the table.
    static const char* name(GameSound sound);
    // The source that plays a sound (none for RandomPunch, which picks from punches).
    Source* sourceFor(GameSound sound);

  private:
    float nextBonusAwardSoundTime = 0;
    float nextBotHitSoundTime = 0;
};
