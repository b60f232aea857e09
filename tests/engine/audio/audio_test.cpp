/*
 * Steps a real World in frames of fixed length and checks which voices exist, how far each has
 * played and how loud it is. A SoundSource starts voices, the Audio facility installed in the
 * world holds and advances them, and the tests read them back from the facility. Names of started
 * clips go into a separate log that a drain empties. Tests that expect refusals or dropped names
 * swap the log sink for their own, and put an empty one back before their locals go out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

using namespace eng;

namespace {

// Frames of 1/8 s add up exactly, so lengths in eighths end on a known frame.
constexpr double kFrame = 0.125;

// The members build on each other in declaration order: the facility needs the world, and the
// source needs its node. Reordering them would use a reference before it is bound.
class AudioTest : public ::testing::Test {
  protected:
    World world;
    Audio& audio = Audio::install(world);
    Node& speaker = world.createNode("speaker");
    SoundSource& source = speaker.add<SoundSource>();
    std::shared_ptr<SoundClip> tap = SoundClip::ofLength("tap", 0.25f);
    std::shared_ptr<SoundClip> hum = SoundClip::ofLength("hum", 0.5f);

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            world.frame(kFrame);
    }
    // Finds the first voice that plays this very clip object, compared by address and not by name,
    // or null when none is left. The pointer leads into the facility's own vector, so look it up
    // again after anything that starts or ends voices.
    const AudioVoice* voiceOf(const SoundClip& clip) const {
        for (const AudioVoice& v : audio.voices())
            if (v.clip.get() == &clip) return &v;
        return nullptr;
    }
};

TEST_F(AudioTest, OneShotsOverlapAndEachEndsByItsLength) {
    source.playOneShot(tap);
    frames(1);
    source.playOneShot(tap);
    source.playOneShot(hum);
    EXPECT_EQ(audio.voiceCount(), 3u);
    EXPECT_TRUE(source.isPlaying());

    frames(1);  // the first tap is 0.25 s in: over
    EXPECT_EQ(audio.voiceCount(), 2u);
    frames(1);  // the second tap too
    EXPECT_EQ(audio.voiceCount(), 1u);
    // hum started after the first frame, so two frames have moved it to 2 * 0.125 = 0.25.
    EXPECT_DOUBLE_EQ(voiceOf(*hum)->position, 0.25);
    // Two more frames bring hum to 0.5; reaching the full length already counts as over.
    frames(2);
    EXPECT_EQ(audio.voiceCount(), 0u);
    EXPECT_FALSE(source.isPlaying());
}

// Plays its clip once from inside the frame, as game components do.
struct PlaysOnFrame : ComponentBase<PlaysOnFrame> {
    std::shared_ptr<const SoundClip> clip;
    bool done = false;
    void onFrame() override {
        // Without this guard each frame would start one more hum.
        if (done) return;
        done = true;
        node().get<SoundSource>()->playOneShot(clip);
    }
};

TEST_F(AudioTest, AVoiceStartedDuringAFrameBeginsToAdvanceInTheNext) {
    speaker.add<PlaysOnFrame>().clip = hum;
    frames(1);
    // An ASSERT, because the next line dereferences the result and a null would crash the whole
    // run.
    ASSERT_TRUE(voiceOf(*hum));
    // The frame that started the voice does not count towards it, so a sound begun by a component
    // is heard from its very start.
    EXPECT_DOUBLE_EQ(voiceOf(*hum)->position, 0);
    frames(1);
    EXPECT_DOUBLE_EQ(voiceOf(*hum)->position, kFrame);
}

TEST_F(AudioTest, PlayRestartsTheSourcesClipAndLeavesItsOneShots) {
    source.clip = tap;
    source.play();
    source.playOneShot(hum);
    frames(1);
    source.play();
    // The second play replaced the tap's voice instead of adding one: one tap and one hum remain.
    EXPECT_EQ(audio.voiceCount(), 2u);
    EXPECT_DOUBLE_EQ(voiceOf(*tap)->position, 0);
    EXPECT_DOUBLE_EQ(voiceOf(*hum)->position, kFrame);
    // Counted from the restart, two frames are the tap's whole 0.25 s.
    frames(2);
    EXPECT_FALSE(voiceOf(*tap));  // a clip that does not loop ends by its length
}

TEST_F(AudioTest, ALoopPlaysOnUntilStopped) {
    source.clip = hum;
    source.loop = true;
    source.play();
    source.playOneShot(tap);
    frames(11);  // 1.375 s: the loop has come round twice
    ASSERT_TRUE(voiceOf(*hum));
    EXPECT_TRUE(voiceOf(*hum)->loop);
    // 1.375 less two rounds of 0.5 leaves 0.375; the position wraps and does not grow with the
    // time played.
    EXPECT_DOUBLE_EQ(voiceOf(*hum)->position, 0.375);
    // The earlier tap ended long ago, so a new one is started to show that stop ends one-shots as
    // well as the loop.
    source.playOneShot(tap);
    source.stop();
    EXPECT_EQ(audio.voiceCount(), 0u);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, VoicesRunOnRealTimeWhateverTheTimeScale) {
    world.clock().setTimeScale(0);
    source.playOneShot(hum);
    // Three frames leave hum at 0.375 of its 0.5 s. A fourth would end it and make voiceOf return
    // null below.
    frames(3);
    EXPECT_DOUBLE_EQ(voiceOf(*hum)->position, 3 * kFrame);
}

TEST_F(AudioTest, TheVolumeScaleMultipliesTheSourceVolume) {
    source.volume = 0.5f;
    source.clip = hum;
    source.play();
    source.playOneShot(tap, 0.8f);
    source.playOneShot(hum, source.volume);  // a hit at the source's own volume: squared
    // The voices stand in the order they were started, which the indexes below rely on. The
    // reference is read again after the frame, when all three still play.
    const std::vector<AudioVoice>& v = audio.voices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[0].volume, 0.5f);
    // 0.5 from the source times the one-shot's own 0.8.
    EXPECT_FLOAT_EQ(v[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(v[2].volume, 0.25f);

    // The voices follow the source's volume while they play; it is clamped to 0..1.
    source.volume = 2;
    frames(1);
    EXPECT_FLOAT_EQ(v[0].volume, 1);
    // The clamp applies to the source's volume before the scale: 2 becomes 1, then 1 * 0.8 = 0.8.
    // Clamping the product 1.6 would give 1 instead.
    EXPECT_FLOAT_EQ(v[1].volume, 0.8f);
}

TEST_F(AudioTest, MuteSilencesEveryVoiceWhileTheyPlayOn) {
    source.clip = hum;
    source.loop = true;
    source.play();
    audio.setMuted(true);
    // Started while muted, so the new voice must be silent from the outset, not only those that
    // were playing when the mute was set.
    source.playOneShot(tap);
    for (const AudioVoice& v : audio.voices())
        EXPECT_EQ(v.volume, 0);
    frames(1);
    EXPECT_DOUBLE_EQ(voiceOf(*hum)->position, kFrame);
    audio.setMuted(false);
    // The volumes are back as soon as the mute is lifted, with no frame in between.
    EXPECT_FLOAT_EQ(voiceOf(*hum)->volume, 1);
    EXPECT_FLOAT_EQ(voiceOf(*tap)->volume, 1);
}

TEST_F(AudioTest, TheStartLogListsClipNamesInOrderUntilDrained) {
    source.clip = hum;
    source.playOneShot(tap);
    source.play();
    source.playOneShot(tap);
    // Names are logged at the start itself, so no frame has to run before the drain.
    EXPECT_EQ(audio.drainStarted(), (std::vector<std::string>{"tap", "hum", "tap"}));
    EXPECT_TRUE(audio.drainStarted().empty());
    frames(1);
    source.playOneShot(hum);
    EXPECT_EQ(audio.drainStarted(), (std::vector<std::string>{"hum"}));
}

TEST_F(AudioTest, AnUndrainedLogKeepsTheNewestNames) {
    setLogSink([](LogLevel, std::string_view) {});
    auto other = SoundClip::ofLength("last", 0);
    for (size_t i = 0; i < Audio::kLogLimit; ++i)
        source.playOneShot(tap);
    // One name more than the log holds: the newest must get in at the cost of the oldest.
    source.playOneShot(other);
    setLogSink({});
    std::vector<std::string> log = audio.drainStarted();
    ASSERT_EQ(log.size(), Audio::kLogLimit);
    EXPECT_EQ(log.back(), "last");
}

// The log wraps around when full: the oldest names go, the rest stay in order, and a
// drain starts it afresh.
TEST_F(AudioTest, AFullLogDropsItsOldestNamesAndKeepsTheOrder) {
    setLogSink([](LogLevel, std::string_view) {});
    auto first = SoundClip::ofLength("first", 0);
    auto x = SoundClip::ofLength("x", 0);
    auto y = SoundClip::ofLength("y", 0);
    source.playOneShot(first);
    // Runs kLogLimit - 1 times, so with "first" the log is exactly full. x and y then push out the
    // two oldest names, "first" and one tap, which leaves kLogLimit - 2 taps ahead of them.
    for (size_t i = 0; i + 1 < Audio::kLogLimit; ++i)
        source.playOneShot(tap);
    source.playOneShot(x);
    source.playOneShot(y);
    setLogSink({});
    std::vector<std::string> log = audio.drainStarted();
    ASSERT_EQ(log.size(), Audio::kLogLimit);
    EXPECT_EQ(std::count(log.begin(), log.end(), "first"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "tap"), static_cast<long>(Audio::kLogLimit - 2));
    EXPECT_EQ(log[Audio::kLogLimit - 2], "x");
    EXPECT_EQ(log.back(), "y");
    frames(1);
    source.playOneShot(x);
    EXPECT_EQ(audio.drainStarted(), (std::vector<std::string>{"x"}));
}

TEST_F(AudioTest, HidingDisablingOrDestroyingTheSourceStopsItsVoices) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*stop)(SoundSource&);
    };
    const Case cases[] = {
        {"hidden", [](SoundSource& s) { s.node().setActive(false); }},
        {"parent hidden", [](SoundSource& s) { s.node().parent()->setActive(false); }},
        {"disabled", [](SoundSource& s) { s.setEnabled(false); }},
        {"destroyed", [](SoundSource& s) { s.world().destroy(s.node()); }},
    };
    for (const Case& c : cases) {
        // New nodes each round, since the last round left its own hidden, disabled or destroyed.
        Node& parent = world.createNode("parent");
        SoundSource& s = world.createNode("child", &parent).add<SoundSource>();
        s.clip = hum;
        s.loop = true;
        s.play();
        s.playOneShot(tap);
        source.playOneShot(hum);  // another source's voice is left alone
        c.stop(s);
        // Needed for the destroyed case, as destruction takes effect at the end of a frame. The
        // other source's hum is then only 0.125 s in and still plays.
        frames(1);
        EXPECT_EQ(audio.voiceCount(), 1u) << c.how;
        EXPECT_EQ(audio.voices()[0].source.get(), &source) << c.how;
        // Clears the surviving voice so that the next round again expects a count of one and finds
        // it at index 0.
        source.stop();
    }
}

TEST_F(AudioTest, NothingStartsOnAHiddenSourceOrWithoutAClip) {
    setLogSink([](LogLevel, std::string_view) {});
    speaker.setActive(false);
    source.playOneShot(tap);
    // Shown again, so the two refusals that follow can only come from the missing clip.
    speaker.setActive(true);
    source.play();  // no clip
    source.playOneShot(nullptr);
    setLogSink({});
    EXPECT_EQ(audio.voiceCount(), 0u);
    EXPECT_TRUE(audio.drainStarted().empty());
}

TEST(SoundClip, LengthComesFromTheSamplesAndBadValuesAreRefused) {
    auto clip = SoundClip::ofSamples("beep", std::vector<float>(22050, 0.0f), 44100);
    ASSERT_TRUE(clip);
    // 22050 samples at 44100 per second last half a second.
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    setLogSink([](LogLevel, std::string_view) {});
    // A rate of zero gives no clip at all, while a negative length below still gives a clip, with
    // its length raised to 0.
    EXPECT_FALSE(SoundClip::ofSamples("beep", {0.1f}, 0));
    EXPECT_EQ(SoundClip::ofLength("odd", -1)->length, 0);
    setLogSink({});
}

TEST(SoundSourceWithoutFacility, PlaysAreRefusedWithoutHarm) {
    World world;
    SoundSource& s = world.createNode("speaker").add<SoundSource>();
    std::vector<std::string> messages;
    // The sink holds a reference to the local vector, so it must be replaced before the test
    // returns. Each message is copied into a string, as the view need not outlive the call.
    setLogSink([&](LogLevel, std::string_view m) { messages.emplace_back(m); });
    s.clip = SoundClip::ofLength("tap", 1);
    s.play();
    s.stop();
    setLogSink({});
    EXPECT_FALSE(s.isPlaying());
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find("Audio facility"), std::string::npos);
}

}  // namespace
