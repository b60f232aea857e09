/*
 * Runs an AudioDevice against an engine world whose speaker loops the ZipLine clip, once with a
 * driver name SDL does not know and once with SDL's dummy driver, so no sound hardware is needed.
 * Each test chooses the driver first, because the variable must be set before the device opens,
 * and then hands the engine's audio over through sync. The results are read from the count of
 * mixing voices, the captured log and SDL's own audio state.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <string>

#include "app/audio_device.hpp"
#include "app/audio_library.hpp"
#include "app/audio_log_capture.hpp"
#include "app/shipped_sounds.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"

using namespace app;

namespace {

// Picks the audio driver for the next device, putting the environment back afterwards.
class AudioDriver {
  public:
    explicit AudioDriver(const char* name) {
        // The old value is copied into a string before setenv, which may invalidate getenv's
        // pointer. The flag tells a variable that was set but empty from one that was not set.
        if (const char* old = getenv("SDL_AUDIODRIVER")) previous_ = old, hadOne_ = true;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (hadOne_)
            setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

  private:
    std::string previous_;
    bool hadOne_ = false;
};

bool driverBuiltIn(const char* name) {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        if (std::string(SDL_GetAudioDriver(i)) == name) return true;
    return false;
}

struct PlayingEngine {
    eng::World world;
    // Initialised in declaration order: the audio needs the world, and the source is created in
    // that same world.
    eng::Audio& audio = eng::Audio::install(world);
    eng::SoundSource& source = world.createNode("speaker").add<eng::SoundSource>();
    PlayingEngine() {
        source.clip = shippedSounds().clip("ZipLine");
        source.loop = true;
        source.play();
    }
};

}  // namespace

TEST(AudioDevice, WithoutADriverRunsSilentAndSaysSoOnce) {
    AudioDriver driver("no-such-driver");
    PlayingEngine engine;
    LogCapture log;
    AudioDevice device(&shippedSounds());
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.error().empty());
    // Several syncs, so that a warning repeated on each one would show as extra log lines.
    for (int frame = 0; frame < 3; ++frame) {
        engine.world.frame(1.0 / 60);
        device.sync(engine.audio);
    }
    EXPECT_EQ(device.mixingVoiceCount(), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, eng::LogLevel::Warning);
    EXPECT_NE(log.lines[0].text.find("silent"), std::string::npos);
}

TEST(AudioDevice, OpensOnTheDummyDriverAndTakesTheEnginesVoices) {
    if (!driverBuiltIn("dummy")) GTEST_SKIP() << "this SDL has no dummy audio driver";
    AudioDriver driver("dummy");
    PlayingEngine engine;
    LogCapture log;
    {
        // The inner scope destroys the device before the log and SDL_WasInit checks, so they cover
        // its shutdown too.
        AudioDevice device(&shippedSounds());
        ASSERT_TRUE(device.isOpen()) << device.error();
        EXPECT_TRUE(device.error().empty());
        device.sync(engine.audio);
        EXPECT_EQ(device.mixingVoiceCount(), 1u);
        engine.source.stop();
        device.sync(engine.audio);
        EXPECT_EQ(device.mixingVoiceCount(), 0u);
    }
    EXPECT_EQ(log.count(eng::LogLevel::Warning) + log.count(eng::LogLevel::Error), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device shuts down what it started";
}
