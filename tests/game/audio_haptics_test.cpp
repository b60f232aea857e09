/*
 * Checks which sounds and haptic pulses the running game lets through: rate limits, on and off
 * switches, volumes and the lookup from sound to source. Most checks act through gm() and then
 * read a drain, which returns what has started and empties the list, so draining before the action
 * discards what booting left behind. Frames last 1/60 s, which places the calls inside or outside
 * the limits. The last test uses GameSounds directly in a bare world.
 */
#include "game_fixture.hpp"

using Sound = GameManager::GameSound;
using platform::HapticType;

class SoundAndHaptics : public GameTest {
  protected:
    void SetUp() override { bootToStart(); }
    std::vector<std::string> started() { return engine->audio().drainStarted(); }
    void wait(double s) { seconds(s); }
};

TEST_F(SoundAndHaptics, BonusAwardsInsideTheWindowAreDropped) {
    started();
    gm().PlaySound(Sound::BonusAward);
    frames(3);  // 0.05 s
    gm().PlaySound(Sound::BonusAward);
    EXPECT_EQ(started(), std::vector<std::string>{"BonusAward"});
    frames(4);  // 0.117 s after the first
    gm().PlaySound(Sound::BonusAward);
    EXPECT_EQ(started(), std::vector<std::string>{"BonusAward"});
}

TEST_F(SoundAndHaptics, PunchesAreRateLimitedAndPickedFromTheSet) {
    started();
    gm().PlaySound(Sound::RandomPunch);
    gm().PlaySound(Sound::RandomPunch);  // inside 0.15 s
    std::vector<std::string> first = started();
    ASSERT_EQ(first.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // for whichever punch was picked.
    EXPECT_EQ(first[0].rfind("Punch", 0), 0u);
    wait(0.2);
    gm().PlaySound(Sound::RandomPunch);
    EXPECT_EQ(started().size(), 1u);
    for (const auto& voice : engine->audio().voices()) {
        EXPECT_GE(voice.volume, 0.75f - 1e-4f);
        EXPECT_LE(voice.volume, 1.0f);
    }
}

TEST_F(SoundAndHaptics, SoundOffSilencesEverythingButTheZipLineLoop) {
    gm().sounds.enableSound = false;
    started();
    for (Sound s : {Sound::UITap, Sound::GemHit, Sound::BonusAward, Sound::RandomPunch})
        gm().PlaySound(s);
    gm().PlaySoundGlassHitRandom();
    EXPECT_TRUE(started().empty());
    // The loop starts although sound is off, and plays until it is stopped explicitly.
    gm().StartSoundZipLine();
    EXPECT_EQ(started(), std::vector<std::string>{"ZipLine"});
    ASSERT_TRUE(gm().sounds.asZipLine);
    EXPECT_TRUE(gm().sounds.asZipLine->isPlaying());
    gm().StopSoundZipLine();
    EXPECT_FALSE(gm().sounds.asZipLine->isPlaying());
}

TEST_F(SoundAndHaptics, GlassHitsFollowThePinataSizeAndPlayAtTheirVolumeSquared) {
    // A volume other than 1 is needed to tell the square from the plain volume: 0.5 * 0.5 = 0.25.
    gm().sounds.glassHits[2]->volume = 0.5f;
    started();
    gm().PlaySoundGlassHitBasedOnScale(0.9f);  // the 0.8 .. 1.0 entry uses sound 2
    EXPECT_EQ(started(), std::vector<std::string>{"GlassHit2"});
    ASSERT_FALSE(engine->audio().voices().empty());
    EXPECT_NEAR(engine->audio().voices().back().volume, 0.25f, 1e-5f);
    gm().PlaySoundGlassHitBasedOnScale(50.0f);  // no size entry: nothing
    EXPECT_TRUE(started().empty());
}

TEST_F(SoundAndHaptics, HapticsAreRateLimitedUnlessForced) {
    auto pulses = [&] { return services->localHaptics().drainPulses(); };
    pulses();
    gm().DoHaptic(HapticType::LightImpact);
    gm().DoHaptic(HapticType::MediumImpact);       // inside 0.05 s: dropped
    gm().DoHaptic(HapticType::HeavyImpact, true);  // forced: plays
    EXPECT_EQ(pulses(), (std::vector<std::string>{"LightImpact", "HeavyImpact"}));
    frames(4);  // 0.067 s: the forced pulse did not move the window
    gm().DoHaptic(HapticType::Selection);
    EXPECT_EQ(pulses(), std::vector<std::string>{"Selection"});
    gm().sounds.enableHaptics = false;
    // Forcing gets past the rate limit but not past the switch.
    gm().DoHaptic(HapticType::Success, true);
    EXPECT_TRUE(pulses().empty());
}

TEST_F(SoundAndHaptics, EverySoundHasItsSource) {
    for (int i = 0; i <= 37; ++i) {
        auto sound = static_cast<Sound>(i);
        if (sound == Sound::RandomPunch) continue;
        GameManager::Source* source = gm().SourceFor(sound);
        // The lookup gives a pointer to a slot, and a slot can be empty, so both are checked.
        ASSERT_NE(source, nullptr) << i;
        EXPECT_TRUE(*source) << i;
    }
    // 38 is the first value past the range looped over above and gives null.
    EXPECT_EQ(gm().SourceFor(static_cast<Sound>(38)), nullptr);
    EXPECT_EQ(gm().sounds.punches.size(), 4u);
    EXPECT_EQ(gm().sounds.glassHits.size(), 5u);
}

TEST(HapticsWithoutServices, AWorldWithoutOutsideServicesBuzzesNothing) {
    eng::World world;  // a tool's or a test's world: no publisher, no haptics
    GameSounds sounds;
    // One forced and one unforced call, so that both ways of asking for a pulse meet a world with
    // no services.
    sounds.haptic(platform::HapticType::HeavyImpact, true, world);
    sounds.haptic(platform::HapticType::Selection, false, world);
    SUCCEED() << "nothing to buzz, and no crash";
}
