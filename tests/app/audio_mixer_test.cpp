/*
 * Tests mixing at two levels: mixVoices on hand-made voices, and Mixer fed with snapshots of a
 * real engine's voices. The clips are constants or ramps at a low sample rate, so an expected
 * output sample can be worked out by hand and a ramp's value shows the position it was read from.
 * In the engine tests sync must run before render, since the mixer learns of started, stopped or
 * muted voices only from the snapshot it takes. Between syncs the mixer moves its voices on by
 * itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/audio_library.hpp"
#include "app/audio_mixer.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"

using namespace app;

namespace {

// At 1000 samples per second one frame is one millisecond, so a position of 0.01 s is sample 10.
constexpr int kRate = 1000;

std::shared_ptr<const eng::SoundClip> constant(float value, size_t count, const char* name = "c") {
    return eng::SoundClip::ofSamples(name, std::vector<float>(count, value), kRate);
}

// Sample i holds i / 1000, so every output sample tells where in the clip it came from.
std::shared_ptr<const eng::SoundClip> ramp(size_t count) {
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<float>(i) / 1000.0f;
    return eng::SoundClip::ofSamples("ramp", std::move(samples), kRate);
}

// The position is in seconds, not in samples; id is what tells the voices of one list apart.
MixVoice voice(uint64_t id, std::shared_ptr<const eng::SoundClip> clip, float volume = 1,
               bool loop = false, double position = 0) {
    return {id, std::move(clip), volume, loop, position};
}

// Changes the voices in place: their position and ended flag carry over into the next call.
std::vector<float> mix(std::vector<MixVoice>& voices, size_t frames) {
    std::vector<float> out(frames, 9.0f);  // mixVoices clears first
    mixVoices(voices, out, kRate);
    return out;
}

}  // namespace

TEST(MixVoices, SumsVoicesAtTheirVolumes) {
    std::vector<MixVoice> voices = {voice(1, constant(0.1f, 50)),
                                    voice(2, constant(0.4f, 50), 0.5f)};
    // 0.1 * 1 + 0.4 * 0.5 = 0.3, low enough for the limiter to leave it unchanged.
    for (float s : mix(voices, 20))
        EXPECT_FLOAT_EQ(s, 0.3f);
}

TEST(MixVoices, AOneShotStopsAtItsEnd) {
    std::vector<MixVoice> voices = {voice(1, ramp(100))};
    std::vector<float> out = mix(voices, 150);
    EXPECT_FLOAT_EQ(out[99], 0.099f);
    for (size_t i = 100; i < 150; ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_TRUE(voices[0].ended);
    // A second buffer shows that the ended voice stays silent and does not start over.
    for (float s : mix(voices, 10))
        EXPECT_EQ(s, 0.0f);
}

TEST(MixVoices, ALoopWrapsToItsStart) {
    std::vector<MixVoice> voices = {voice(1, ramp(100), 1, true)};
    std::vector<float> out = mix(voices, 250);
    for (size_t i = 0; i < 250; ++i)
        ASSERT_FLOAT_EQ(out[i], static_cast<float>(i % 100) / 1000.0f) << i;
    EXPECT_FALSE(voices[0].ended);
    // 250 frames are 0.25 s of a 0.1 s loop: two full turns and 0.05 s into the third. The
    // position is kept wrapped and does not grow with the time played.
    EXPECT_NEAR(voices[0].position, 0.05, 1e-9);
}

TEST(MixVoices, PicksUpWhereTheLastBufferEnded) {
    // Starts at sample 10. The first 30 frames read samples 10 to 39, so the second buffer must
    // begin at 40 and end at 69.
    std::vector<MixVoice> voices = {voice(1, ramp(100), 1, false, 0.01)};
    std::vector<float> first = mix(voices, 30);
    std::vector<float> second = mix(voices, 30);
    EXPECT_FLOAT_EQ(first[0], 0.010f);
    EXPECT_FLOAT_EQ(second[0], 0.040f);
    EXPECT_FLOAT_EQ(second[29], 0.069f);
}

TEST(MixVoices, PlaysAClipOfAnotherRateAtItsOwnSpeed) {
    auto slow = eng::SoundClip::ofSamples("slow", {0.0f, 0.2f, 0.4f}, kRate / 2);
    std::vector<MixVoice> voices = {voice(1, slow)};
    std::vector<float> out = mix(voices, 8);
    // The clip has half the output rate, so each of its samples covers two frames and the frames
    // between are interpolated: 0.1 lies between 0.0 and 0.2. After the last sample the clip
    // blends towards silence, which gives 0.2 once and then zeros.
    std::vector<float> expected = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.2f, 0, 0};
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
}

TEST(MixVoices, LimitsLoudSumsSmoothlyBelowFullScale) {
    std::vector<MixVoice> voices;
    for (uint64_t id = 1; id <= 6; ++id)
        voices.push_back(voice(id, constant(0.9f, 10)));
    // Six voices of 0.9 add up to 5.4, which must come out close to full scale without passing it.
    for (float s : mix(voices, 10)) {
        EXPECT_LE(s, 1.0f);
        EXPECT_GT(s, 0.95f);
    }
    // Samples up to at least 0.75 in size pass through exactly, so quiet mixes are not coloured.
    // Above that the curve still rises, keeps the sign and stays within 1 even for huge input.
    EXPECT_EQ(softLimit(0.5f), 0.5f);
    EXPECT_EQ(softLimit(-0.75f), -0.75f);
    EXPECT_LT(softLimit(-3), -0.9f);
    EXPECT_GE(softLimit(-3), -1.0f);
    EXPECT_GE(softLimit(-1e30f), -1.0f);
    EXPECT_LT(softLimit(0.8f), softLimit(0.9f));
    // Not-a-number becomes silence, so one bad sum does not reach the output.
    EXPECT_EQ(softLimit(NAN), 0.0f);
}

TEST(MixVoices, BadVoicesStaySilent) {
    // The null clip, the NaN volume and the negative volume add nothing. The loop with an infinite
    // position is played from its start, so the output is the bare ramp.
    std::vector<MixVoice> voices = {voice(1, nullptr), voice(2, constant(0.5f, 10), NAN),
                                    voice(3, constant(0.5f, 10), -1),
                                    voice(4, ramp(10), 1, true, INFINITY)};
    std::vector<float> out = mix(voices, 5);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], static_cast<float>(i) / 1000.0f) << "only the loop, from 0";
    EXPECT_TRUE(voices[0].ended);
}

// The mixer fed from a real engine, as the audio device does it.
class MixerFromEngine : public ::testing::Test {
  protected:
    eng::World world;
    eng::Audio& audio = eng::Audio::install(world);
    eng::SoundSource& source = world.createNode("speaker").add<eng::SoundSource>();
    Mixer mixer{kRate};

    // Does what one sync of the device needs: copies the engine's voices and gives the copy to the
    // mixer. Without a library only clips that carry their own samples can play.
    void sync(const SoundLibrary* library = nullptr) {
        std::vector<MixVoice> incoming = Mixer::snapshot(audio.voices(), library);
        mixer.take(incoming);
    }
    // The buffer is interleaved, so it holds frames * channels samples.
    std::vector<float> render(size_t frames, int channels = 1) {
        std::vector<float> out(frames * static_cast<size_t>(channels));
        mixer.render(out, channels);
        return out;
    }
};

TEST_F(MixerFromEngine, FollowsVolumeAndMute) {
    source.volume = 0.5f;
    source.playOneShot(constant(0.4f, 1000), 0.5f);
    sync();
    // Clip 0.4 times source volume 0.5 times one-shot volume 0.5 gives 0.1.
    EXPECT_FLOAT_EQ(render(4)[0], 0.1f);

    // Muting silences the voice but does not end it: the same 0.1 is back after unmuting.
    audio.setMuted(true);
    sync();
    for (float s : render(10))
        EXPECT_EQ(s, 0.0f);

    audio.setMuted(false);
    sync();
    EXPECT_FLOAT_EQ(render(1)[0], 0.1f);
}

TEST_F(MixerFromEngine, KeepsItsOwnPositionAcrossFramesAndStopsWhatTheEngineStopped) {
    source.clip = ramp(500);
    source.loop = true;
    source.play();
    sync();
    render(40);
    world.frame(0.25);  // the engine moves on by a frame's time, not the mixer's
    sync();
    // 40 frames were rendered, so the next sample is number 40. Had the mixer taken over the
    // engine's position, it would have jumped ahead by the 0.25 s frame.
    EXPECT_FLOAT_EQ(render(1)[0], 0.040f);

    source.stop();
    sync();
    // A voice absent from the latest snapshot is dropped at once, even in the middle of its clip.
    EXPECT_TRUE(mixer.voices().empty());
    EXPECT_EQ(render(5)[0], 0.0f);
}

TEST_F(MixerFromEngine, AOneShotPlayedOutIsNotRestartedByTheEngineListingItStill) {
    source.playOneShot(constant(0.3f, 20));
    sync();
    render(30);
    sync();  // the engine has not run a frame: it still lists the voice
    // The ended voice is kept for as long as the engine lists it. If it were dropped, the next
    // sync would take the same id for a new voice and play the clip again.
    ASSERT_EQ(mixer.voices().size(), 1u);
    for (float s : render(10))
        EXPECT_EQ(s, 0.0f);
}

TEST_F(MixerFromEngine, StartsANewVoiceFromTheEnginesPosition) {
    source.clip = ramp(500);
    source.play();
    world.frame(0.1);  // started before the frame: 0.1 s in after it
    sync();
    // Only a voice new to the mixer takes the engine's position: 0.1 s is sample 100, whose value
    // is 0.100.
    EXPECT_NEAR(render(1)[0], 0.100f, 1e-6);
}

TEST_F(MixerFromEngine, ClipsKnownByLengthTakeTheLibrarysSamples) {
    SoundLibrary library = SoundLibrary::build(
        {{"Beep",
          0.1f,
          0.5f,
          {{.wave = eng::Wave::Square, .hz = 100, .length = 0.1f, .attack = 0, .release = 0}}}});
    // These clips have a name and a length but no samples, so the name is what finds the samples
    // in the library.
    source.playOneShot(eng::SoundClip::ofLength("Beep", 0.1f));
    source.playOneShot(eng::SoundClip::ofLength("Unknown", 0.1f));
    sync();
    EXPECT_TRUE(mixer.voices().empty()) << "without a library nothing can play";
    sync(&library);
    // Only Beep is left; a name the library does not hold gives no voice.
    ASSERT_EQ(mixer.voices().size(), 1u);
    EXPECT_EQ(mixer.voices()[0].clip, library.clip("Beep"));
}

TEST_F(MixerFromEngine, WritesTheSameSignalToEveryChannel) {
    source.playOneShot(ramp(100));
    sync();
    std::vector<float> stereo = render(10, 2);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(stereo[2 * i], static_cast<float>(i) / 1000.0f);
        EXPECT_EQ(stereo[2 * i + 1], stereo[2 * i]);
    }
}
