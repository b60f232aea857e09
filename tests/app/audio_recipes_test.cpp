/*
 * Checks the game's synthesised sounds: which clips exist, their loudness, length and rough pitch,
 * and that each equals its recipe rendered alone. The tests of shipped clips share the library
 * that shippedSounds returns, while the failure tests build small libraries or write their own
 * sounds.json. Failures are handled at two levels: a bad recipe given to SoundLibrary::build costs
 * only that sound and logs an error, whereas a problem in sounds.json leaves the library empty and
 * is reported through content::Problems.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio_library.hpp"
#include "app/audio_log_capture.hpp"
#include "app/shipped_sounds.hpp"
#include "engine/audio/sound_synth.hpp"
#include "game/game_manager.hpp"
#include "game/game_sound_names.hpp"

using namespace app;
using namespace eng;

namespace {

// Every sound value of the game that plays a clip of its own (RandomPunch picks a punch).
std::vector<std::string> singleSounds() {
    std::vector<std::string> names;
    // Walks the enum by number, so it relies on the values running without gaps from 0 to
    // TargetHitDing. A sound added after that one would not be covered until this bound moves.
    for (int i = 0; i <= static_cast<int>(GameManager::GameSound::TargetHitDing); ++i) {
        auto sound = static_cast<GameManager::GameSound>(i);
        if (sound != GameManager::GameSound::RandomPunch)
            names.push_back(GameManager::GameSoundName(sound));
    }
    return names;
}

const SoundLibrary& library() {
    return shippedSounds();
}

// Gives 0 for an empty list. A NaN sample does not show here, because std::max keeps the old peak
// when the comparison is false.
float peakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

// Zero crossings per second over a stretch of the clip: a rough pitch for tonal sounds.
double crossingRate(const eng::SoundClip& clip, double from, double to) {
    // from and to are fractions of the clip, not seconds: 0.05 to 0.3 of a 1 s clip is the stretch
    // from 50 ms to 300 ms.
    size_t begin = static_cast<size_t>(from * clip.samples.size());
    size_t end = static_cast<size_t>(to * clip.samples.size());
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i)
        crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
    // A plain tone crosses zero twice per cycle, so 440 Hz gives about 880 crossings per second.
    return crossings / ((end - begin) / static_cast<double>(clip.sampleRate));
}

}  // namespace

TEST(SoundLibrary, HoldsEverySoundOfTheGameAndNothingElse) {
    std::vector<std::string> expected = singleSounds();
    for (int i = 0; i < kPunchSoundCount; ++i)
        expected.push_back(punchSoundName(i));
    for (int i = 0; i < kGlassHitSoundCount; ++i)
        expected.push_back(glassHitSoundName(i));
    expected.push_back(kZipLineSoundName);
    // The comparison below is by order as well as content, and the library lists its names sorted.
    std::sort(expected.begin(), expected.end());

    EXPECT_EQ(library().names(), expected);
    // A fixed total, so that a sound lost from the game's enum and from the library alike is still
    // noticed.
    EXPECT_EQ(expected.size(), 47u);
}

TEST(SoundLibrary, EveryClipIsAudibleCleanAndOfSensibleLength) {
    for (const std::string& name : library().names()) {
        SCOPED_TRACE(name);
        auto clip = library().clip(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, kSynthRate);
        if (name == kZipLineSoundName) {
            // The loop is exactly 2 s long; the one-shots must be shorter than that and at least
            // 20 ms.
            EXPECT_NEAR(clip->length, 2.0f, 1e-3f);
        } else {
            EXPECT_TRUE(clip->length >= 0.02f && clip->length < 2.0f) << clip->length;
        }

        // Summed in double, since a clip has many small squares. The root of their mean is the
        // average loudness, which catches a clip with a single loud spike and near silence around
        // it.
        double energy = 0;
        bool finite = true;
        for (float s : clip->samples) {
            finite = finite && std::isfinite(s);
            energy += s * s;
        }
        // Must come before the peak checks, which a NaN sample would slip through.
        ASSERT_TRUE(finite);
        EXPECT_LE(peakOf(clip->samples), 1.0f);
        EXPECT_GT(peakOf(clip->samples), 0.3f);
        EXPECT_GT(std::sqrt(energy / clip->samples.size()), 0.02) << "too quiet on average";
        // A one-shot that stops on a loud sample clicks.
        if (name != kZipLineSoundName) {
            EXPECT_LT(std::abs(clip->samples.back()), 0.02f);
        }
    }
}

TEST(SoundLibrary, TheZipLineLoopHasNoSeam) {
    auto clip = library().clip(kZipLineSoundName);
    ASSERT_TRUE(clip);
    const std::vector<float>& s = clip->samples;
    // When the loop repeats, the last sample is followed by the first. That jump may be no larger
    // than the biggest step inside the clip, otherwise it would be heard as a click on each turn.
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
}

TEST(SoundLibrary, ShortCuesAreShortAndBigEventsLonger) {
    EXPECT_LE(library().clip("UITap")->length, 0.05f);
    EXPECT_LE(library().clip("UITick")->length, 0.05f);
    EXPECT_LE(library().clip("BonusAward")->length, 0.1f);
    EXPECT_GE(library().clip("Celebrate")->length, 1.0f);
    // Starts at 1 because each length is compared with the one before; equal lengths fail too.
    for (int i = 1; i < kGlassHitSoundCount; ++i)
        EXPECT_GT(library().clip(glassHitSoundName(i))->length,
                  library().clip(glassHitSoundName(i - 1))->length)
            << "glass hits go from small to large";
}

struct PitchCase {
    const char* name;
    bool rises;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PitchCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const PitchCase& c, std::ostream* out) {
    *out << c.name << (c.rises ? " rises" : " falls");
}

class SoundPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(SoundPitch, MovesTheWayItsEventDoes) {
    auto clip = library().clip(GetParam().name);
    ASSERT_TRUE(clip);
    // Compares a stretch near the start with one near the end, leaving out the first 5% and the
    // last 15%, where fading samples make the crossings unreliable.
    double early = crossingRate(*clip, 0.05, 0.3);
    double late = crossingRate(*clip, 0.6, 0.85);
    if (GetParam().rises) {
        // The pitch has to move by more than 30%: from 1000 crossings per second it must rise
        // above 1300, or fall below about 769 in the other branch.
        EXPECT_GT(late, early * 1.3);
    } else {
        EXPECT_LT(late * 1.3, early);
    }
}

// The names serve both to look up the clip and as test name suffixes, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Glides, SoundPitch,
                         ::testing::Values(PitchCase{"UIOpen", true}, PitchCase{"UIClose", false},
                                           PitchCase{"MultiplierGrowUp", true},
                                           PitchCase{"MultiplierShrinkDown", false},
                                           PitchCase{"JumpPadStart", true},
                                           PitchCase{"DiedNoWidth", false},
                                           PitchCase{"DiedFall", false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(SoundLibrary, BrightCuesSitHigh) {
    // In crossings per second, so 3000 corresponds to a tone of about 1500 Hz.
    EXPECT_GT(crossingRate(*library().clip("GemHit"), 0, 0.5), 3000);
    EXPECT_GT(crossingRate(*library().clip("MiniGameDing"), 0, 0.5), 4000);
    EXPECT_LT(crossingRate(*library().clip("JumpPadEnd"), 0, 0.5), 600);
}

TEST(SoundRecipes, RenderingIsRepeatable) {
    const std::vector<SoundRecipe>& recipes = shippedSoundRecipes();
    auto bomb = std::find_if(recipes.begin(), recipes.end(),
                             [](const SoundRecipe& r) { return r.name == "Bomb"; });
    ASSERT_NE(bomb, recipes.end());
    // Compared exactly, so state carried over from one render to the next, such as a running
    // random sequence, would fail here.
    EXPECT_EQ(renderRecipe(*bomb, kSynthRate), renderRecipe(*bomb, kSynthRate));
}

// The library renders its recipes on several threads; each clip is still exactly what
// its recipe renders alone.
TEST(SoundLibrary, EveryClipHoldsTheSamplesOfItsRecipeRenderedAlone) {
    const std::vector<SoundRecipe>& recipes = shippedSoundRecipes();
    ASSERT_GT(recipes.size(), 4u) << "enough recipes to share between the threads";
    for (const SoundRecipe& recipe : recipes) {
        SCOPED_TRACE(recipe.name);
        auto clip = library().clip(recipe.name);
        ASSERT_TRUE(clip);
        // Equality without tolerance: a clip that got samples from another thread's recipe, or was
        // rendered in another way, would differ.
        EXPECT_EQ(clip->samples, renderRecipe(recipe, kSynthRate));
    }
}

TEST(SoundLibrary, SynthesisedInTheBackgroundItHoldsTheSameClips) {
    content::Problems problems;
    std::future<SoundLibrary> later = gameSoundLibraryLater(BONERUN_CONTENT_DIR, problems);
    // Read before get(): the content is checked during the call itself, and only the synthesis is
    // left for later.
    EXPECT_TRUE(problems.empty());
    // A std::future gives its value once, so the library is kept for all the comparisons that
    // follow.
    const SoundLibrary built = later.get();
    ASSERT_EQ(built.names(), library().names());
    for (const std::string& name : built.names())
        EXPECT_EQ(built.clip(name)->samples, library().clip(name)->samples) << name;
}

struct BadRecipe {
    const char* what;
    SoundRecipe recipe;
};

TEST(SoundRecipes, ABadRecipeIsLeftOutWithAnErrorAndTheRestBuild) {
    // A valid layer, so that each case below is refused for its one named fault and not for its
    // tone.
    const SynthLayer tone{.hz = 440, .length = 0.1f};
    const float nan = std::nanf("");
    std::vector<BadRecipe> cases = {
        {"no name", {"", 0.1f, 0.5f, {tone}}},
        {"no length", {"A", 0, 0.5f, {tone}}},
        {"endless", {"A", INFINITY, 0.5f, {tone}}},
        {"no layers", {"A", 0.1f, 0.5f, {}}},
        {"peak above 1", {"A", 0.1f, 1.5f, {tone}}},
        {"layer without length", {"A", 0.1f, 0.5f, {{.hz = 440, .length = 0}}}},
        {"tone without pitch", {"A", 0.1f, 0.5f, {{.hz = 0, .length = 0.1f}}}},
        {"gain not a number", {"A", 0.1f, 0.5f, {{.hz = 440, .length = 0.1f, .gain = nan}}}},
        {"negative filter", {"A", 0.1f, 0.5f, {{.hz = 440, .length = 0.1f, .lowpass = -5}}}},
        {"layer after the end", {"A", 0.1f, 0.5f, {{.hz = 440, .start = 0.2f, .length = 0.1f}}}},
        {"tremolo over 1", {"A", 0.1f, 0.5f, {{.hz = 440, .length = 0.1f, .tremoloDepth = 2}}}},
    };
    for (const BadRecipe& bad : cases) {
        SCOPED_TRACE(bad.what);
        EXPECT_FALSE(recipeProblem(bad.recipe).empty());
        LogCapture log;
        // The bad recipe stands first, which shows that building goes on after it. The single
        // error also shows that Good logs none.
        SoundLibrary built = SoundLibrary::build({bad.recipe, {"Good", 0.1f, 0.5f, {tone}}});
        EXPECT_EQ(built.names(), std::vector<std::string>{"Good"});
        EXPECT_EQ(log.count(eng::LogLevel::Error), 1u);
    }
}

TEST(SoundRecipes, ASecondRecipeOfTheSameNameIsRefused) {
    LogCapture log;
    SoundLibrary built = SoundLibrary::build({{"Beep", 0.1f, 0.5f, {{.hz = 440, .length = 0.1f}}},
                                              {"Beep", 0.5f, 0.5f, {{.hz = 220, .length = 0.5f}}}});
    ASSERT_EQ(built.size(), 1u);
    // The first recipe of a name wins: the length is 0.1 s, not the 0.5 s of the second.
    EXPECT_NEAR(built.clip("Beep")->length, 0.1f, 1e-4f);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("Beep"), std::string::npos);
    EXPECT_FALSE(built.contains("Missing"));
}

TEST(SoundRecipes, PeakIsNormalisedAndLayersLandAtTheirStart) {
    SoundRecipe recipe{"Two",
                       0.2f,
                       0.5f,
                       {{.wave = Wave::Square,
                         .hz = 100,
                         .start = 0.1f,
                         .length = 0.1f,
                         .attack = 0,
                         .release = 0}}};
    // At 1000 samples per second the 0.2 s recipe has 200 samples and its layer starts at sample
    // 100. The first half is therefore silent, and the square wave, having no attack, is at the
    // full peak of 0.5 from its first sample.
    std::vector<float> samples = renderRecipe(recipe, 1000);
    ASSERT_EQ(samples.size(), 200u);
    EXPECT_FLOAT_EQ(peakOf(samples), 0.5f);
    EXPECT_EQ(peakOf({samples.begin(), samples.begin() + 100}), 0.0f);
    EXPECT_FLOAT_EQ(samples[100], 0.5f);
}

TEST(SoundLibrary, ASoundsFileWithAProblemRefusesEverySound) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("bonerun-sounds-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    content::Problems problems;
    EXPECT_EQ(gameSoundLibrary(dir, problems).size(), 0u);
    EXPECT_EQ(problems.texts(), std::vector<std::string>{"sounds.json: file not found"});
    // Synthesised in the background, the problems are known before the clips.
    content::Problems later;
    std::future<SoundLibrary> none = gameSoundLibraryLater(dir, later);
    // Checked before get(), since a caller can then report the problem without waiting for the
    // future.
    EXPECT_EQ(later.texts(), std::vector<std::string>{"sounds.json: file not found"});
    EXPECT_EQ(none.get().size(), 0u);

    // The shipped sounds but one.
    nlohmann::json sounds =
        nlohmann::json::parse(std::ifstream(fs::path(BONERUN_CONTENT_DIR) / "sounds.json"));
    sounds.erase("Bomb");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the library reads it.
    std::ofstream(dir / "sounds.json") << sounds.dump();
    content::Problems oneMissing;
    // One missing sound is enough to refuse the whole file, although every other entry is still
    // valid.
    EXPECT_EQ(gameSoundLibrary(dir, oneMissing).size(), 0u);
    EXPECT_EQ(oneMissing.texts(),
              std::vector<std::string>{"sounds.json: Bomb: missing; the game plays this sound"});
    // The checks above are EXPECTs, which do not leave the test, so a failed one still reaches
    // this cleanup.
    fs::remove_all(dir);
}
