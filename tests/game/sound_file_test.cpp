// The sounds file: recipes read field by field, notes made layers, and every problem named
// by sound, layer and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/sound_synth.hpp"
#include "game/content/json_file.hpp"
#include "game/content/sound_file.hpp"
#include "game/game_sound_names.hpp"

using content::Json;
using content::Problems;

namespace {

// Keeps recipes and problems together, because a faulty sound must both be reported and be absent
// from the recipes.
struct Read {
    std::vector<eng::SoundRecipe> recipes;
    std::vector<std::string> problems;
};

// Runs the two steps of loading, parsing and then reading, with one shared list of problems. Text
// that does not parse skips the second step and leaves the recipes empty. The file name passed in
// is the prefix the expected messages carry.
Read readSounds(const std::string& text) {
    Problems problems;
    Read read;
    if (auto json = content::parseJson(text, "sounds.json", problems))
        content::readSoundRecipes(*json, "sounds.json", read.recipes, problems);
    read.problems = problems.texts();
    return read;
}

// Loads the real file from the content folder as plain JSON, without the problem list, so that
// tests can alter it before checking it.
Json shippedSounds() {
    std::ifstream in(std::filesystem::path(BONERUN_CONTENT_DIR) / "sounds.json");
    return Json::parse(in);
}

// Runs only the check of the file against the sounds the game plays. The field-by-field reading of
// recipes is a separate call, made by readSounds.
std::vector<std::string> checkGame(const Json& json) {
    Problems problems;
    content::checkGameSounds(json, "sounds.json", problems);
    return problems.texts();
}

}  // namespace

// The file and the synthesiser name things differently: a sound's duration, volume and noiseSeed
// arrive as length, peak and seed, and a layer's waveform and frequency as wave and hz. This test
// pins each pairing.
TEST(SoundFile, ReadsEveryFieldOfARecipe) {
    Read read = readSounds(R"({"Whirr": {"duration": 0.5, "volume": 0.4, "loop": true,
        "noiseSeed": 7, "layers": [
        {"waveform": "Saw", "frequency": 110, "frequencyEnd": 220, "start": 0.1,
         "duration": 0.3, "envelope": {"attack": 0.01, "decay": 0.2, "release": 0.05},
         "gain": 0.5, "lowpass": 800, "lowpassEnd": 2000, "highpass": 40,
         "vibrato": {"rate": 5, "depth": 0.02}, "tremolo": {"rate": 4, "depth": 0.5}},
        {"waveform": "Noise", "duration": 0.5}]}})");
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the problems themselves.
    ASSERT_EQ(read.problems, std::vector<std::string>{});
    // The counts are asserted, not merely expected, because the lines that follow index into the
    // vectors.
    ASSERT_EQ(read.recipes.size(), 1u);
    const eng::SoundRecipe& r = read.recipes[0];
    EXPECT_EQ(r.name, "Whirr");
    EXPECT_FLOAT_EQ(r.length, 0.5f);
    EXPECT_FLOAT_EQ(r.peak, 0.4f);
    EXPECT_TRUE(r.loop);
    EXPECT_EQ(r.seed, 7u);
    ASSERT_EQ(r.layers.size(), 2u);
    const eng::SynthLayer& saw = r.layers[0];
    EXPECT_EQ(saw.wave, eng::Wave::Saw);
    EXPECT_FLOAT_EQ(saw.hz, 110);
    EXPECT_FLOAT_EQ(saw.hzEnd, 220);
    EXPECT_FLOAT_EQ(saw.start, 0.1f);
    EXPECT_FLOAT_EQ(saw.length, 0.3f);
    // The nested envelope, vibrato and tremolo objects are flattened into plain fields of the
    // layer.
    EXPECT_FLOAT_EQ(saw.attack, 0.01f);
    EXPECT_FLOAT_EQ(saw.decay, 0.2f);
    EXPECT_FLOAT_EQ(saw.release, 0.05f);
    EXPECT_FLOAT_EQ(saw.gain, 0.5f);
    EXPECT_FLOAT_EQ(saw.lowpass, 800);
    EXPECT_FLOAT_EQ(saw.lowpassEnd, 2000);
    EXPECT_FLOAT_EQ(saw.highpass, 40);
    EXPECT_FLOAT_EQ(saw.vibratoHz, 5);
    EXPECT_FLOAT_EQ(saw.vibratoDepth, 0.02f);
    EXPECT_FLOAT_EQ(saw.tremoloHz, 4);
    EXPECT_FLOAT_EQ(saw.tremoloDepth, 0.5f);
    // What a layer leaves out keeps the synthesiser's own starting values.
    const eng::SynthLayer plain;
    // This layer gives only a waveform and a duration. It needs no frequency because noise has no
    // pitch; a tone without one is refused, as a case further down shows.
    const eng::SynthLayer& noise = r.layers[1];
    EXPECT_EQ(noise.wave, eng::Wave::Noise);
    EXPECT_EQ(noise.start, 0);
    EXPECT_EQ(noise.attack, plain.attack);
    EXPECT_EQ(noise.release, plain.release);
    EXPECT_EQ(noise.gain, 1);
}

// One entry with a list of notes unfolds into several layers, and an entry with a single note
// stays one. Three notes and one note therefore make four layers, in the order of the file.
TEST(SoundFile, ANoteListIsOneLayerPerNoteEachAStepLater) {
    Read read = readSounds(R"({"Chime": {"duration": 1, "layers": [
        {"waveform": "Triangle", "notes": [60, 64, 67], "noteStep": 0.1, "start": 0.05,
         "duration": 0.2, "gain": 0.3},
        {"note": 69, "duration": 0.1}]}})");
    ASSERT_EQ(read.problems, std::vector<std::string>{});
    ASSERT_EQ(read.recipes.size(), 1u);
    const std::vector<eng::SynthLayer>& layers = read.recipes[0].layers;
    ASSERT_EQ(layers.size(), 4u);
    const int notes[] = {60, 64, 67};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layers[i].wave, eng::Wave::Triangle);
        EXPECT_FLOAT_EQ(layers[i].hz, eng::noteHz(notes[i]));
        // Each note starts one noteStep after the one before, counted from the entry's own start:
        // 0.05, 0.15 and 0.25 s. Wave, length and gain are the same for all three.
        EXPECT_FLOAT_EQ(layers[i].start, 0.05f + 0.1f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(layers[i].length, 0.2f);
        EXPECT_FLOAT_EQ(layers[i].gain, 0.3f);
    }
    // No waveform was given for this layer, so it falls back to a sine.
    EXPECT_EQ(layers[3].wave, eng::Wave::Sine);
    // Note numbers follow MIDI, where 69 is the A at 440 Hz.
    EXPECT_FLOAT_EQ(layers[3].hz, 440);
}

// One faulty entry and the single message it must produce.
struct BadSound {
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores only.
    const char* what;
    const char* sound;    // the entry of a sound named "Beep"
    const char* problem;  // what is reported, after "sounds.json: "
};

// GoogleTest finds this by argument lookup and uses it to show the parameter. Without it a failure
// would print the struct as raw bytes.
void PrintTo(const BadSound& bad, std::ostream* out) {
    *out << bad.what << ": " << bad.sound;
}

class BadSoundEntry : public testing::TestWithParam<BadSound> {};

// Puts the faulty entry next to a good one, so each case shows both that the fault is named and
// that it does not spoil the rest of the file.
TEST_P(BadSoundEntry, IsReportedByFieldAndLeftOut) {
    const BadSound& bad = GetParam();
    // The text is left open after the Beep key. The case supplies the value and the last brace
    // closes the object, so each entry must be a complete JSON value.
    Read read = readSounds(std::string(R"({"Good": {"duration": 0.1, "layers": [
        {"frequency": 440, "duration": 0.1}]}, "Beep": )") +
                           bad.sound + "}");
    // The whole list is compared, so a fault that set off a second message would fail as well.
    EXPECT_EQ(read.problems, std::vector<std::string>{std::string("sounds.json: ") + bad.problem});
    ASSERT_EQ(read.recipes.size(), 1u) << "the other sound is still read";
    EXPECT_EQ(read.recipes[0].name, "Good");
}

// Most cases break one rule in an otherwise sound entry, which keeps the expected report to one
// line. The start rules are strict: a start of 0.1 s in a sound of 0.1 s is refused, and with
// notes it is the last one that counts, here 0 + 2 * 0.06 = 0.12 s. Items in a list are named by a
// zero-based index, so 200 in the notes 60, 200 is notes[1].
INSTANTIATE_TEST_SUITE_P(
    SoundFile, BadSoundEntry,
    testing::Values(
        BadSound{"UnknownWaveform",
                 R"({"duration": 0.1, "layers": [{"waveform": "Sawtooth", "frequency": 440,
                     "duration": 0.1}]})",
                 "Beep.layers[0]: waveform: unknown name \"Sawtooth\"; expected one of Sine (0), "
                 "Triangle (1), Square (2), Saw (3), Noise (4)"},
        BadSound{"NegativeLayerDuration",
                 R"({"duration": 0.1, "layers": [{"frequency": 440, "duration": -0.1}]})",
                 "Beep.layers[0]: duration: -0.1 is outside 0.001..10"},
        BadSound{"NoSoundDuration", R"({"layers": [{"frequency": 440, "duration": 0.1}]})",
                 "Beep: duration: missing; every sound needs one"},
        BadSound{"NoLayerDuration", R"({"duration": 0.1, "layers": [{"frequency": 440}]})",
                 "Beep.layers[0]: duration: missing; every layer needs one"},
        BadSound{"VolumeAboveOne",
                 R"({"duration": 0.1, "volume": 1.5, "layers": [{"frequency": 440,
                     "duration": 0.1}]})",
                 "Beep: volume: 1.5 is outside 0.01..1"},
        BadSound{"NoLayers", R"({"duration": 0.1, "layers": []})",
                 "Beep: layers: empty; a sound needs at least one layer"},
        BadSound{"ToneWithoutPitch", R"({"duration": 0.1, "layers": [{"duration": 0.1}]})",
                 "Beep.layers[0]: frequency: missing; a tone needs a frequency, a note or notes"},
        BadSound{"TwoPitches",
                 R"({"duration": 0.1, "layers": [{"frequency": 440, "note": 69,
                     "duration": 0.1}]})",
                 "Beep.layers[0]: note: give only one of frequency, note and notes"},
        BadSound{"PitchedNoise",
                 R"({"duration": 0.1, "layers": [{"waveform": "Noise", "frequency": 440,
                     "duration": 0.1}]})",
                 "Beep.layers[0]: frequency: a noise layer has no pitch"},
        BadSound{"FrequencyTooHigh",
                 R"({"duration": 0.1, "layers": [{"frequency": 30000, "duration": 0.1}]})",
                 "Beep.layers[0]: frequency: 30000 is outside 1..20000"},
        BadSound{"NoteOutOfRange",
                 R"({"duration": 0.1, "layers": [{"notes": [60, 200], "duration": 0.1}]})",
                 "Beep.layers[0]: notes[1]: 200 is outside 0..127"},
        BadSound{"StepWithoutNotes",
                 R"({"duration": 0.1, "layers": [{"note": 60, "noteStep": 0.1,
                     "duration": 0.1}]})",
                 "Beep.layers[0]: noteStep: only a list of notes has a step between them"},
        BadSound{"LayerStartsAtTheEnd",
                 R"({"duration": 0.1, "layers": [{"frequency": 440, "start": 0.1,
                     "duration": 0.1}]})",
                 "Beep.layers[0]: start: starts at 0.1 s, not before the sound's end at 0.1 s"},
        BadSound{"LastNoteAfterTheEnd",
                 R"({"duration": 0.1, "layers": [{"notes": [60, 64, 67], "noteStep": 0.06,
                     "duration": 0.1}]})",
                 "Beep.layers[0]: start: the last note starts at 0.12 s, not before the sound's "
                 "end at 0.1 s"},
        BadSound{"TremoloDeeperThanTheLevel",
                 R"({"duration": 0.1, "layers": [{"frequency": 440, "duration": 0.1,
                     "tremolo": {"rate": 5, "depth": 2}}]})",
                 "Beep.layers[0].tremolo: depth: 2 is outside 0..1"},
        BadSound{"SweepWithoutLowpass",
                 R"({"duration": 0.1, "layers": [{"frequency": 440, "duration": 0.1,
                     "lowpassEnd": 2000}]})",
                 "Beep.layers[0]: lowpassEnd: a cutoff sweep needs a lowpass to start from"},
        BadSound{"EnvelopeNotANumber",
                 R"({"duration": 0.1, "layers": [{"frequency": 440, "duration": 0.1,
                     "envelope": {"attack": "fast"}}]})",
                 "Beep.layers[0].envelope: attack: expected a number, got a string"},
        BadSound{"UnknownLayerKey",
                 R"({"duration": 0.1, "layers": [{"frequency": 440, "duration": 0.1,
                     "pitch": 440}]})",
                 "Beep.layers[0]: pitch: unknown key"}),
    [](const auto& c) { return std::string(c.param.what); });

// Passes the shipped file through both checks: first its names against those the game plays, then
// every recipe field by field. The equal counts show that no recipe was lost in reading.
TEST(SoundFile, TheShippedSoundsAreEveryOneTheGamePlays) {
    Json json = shippedSounds();
    EXPECT_EQ(checkGame(json), std::vector<std::string>{});
    Read read = readSounds(json.dump());
    EXPECT_EQ(read.problems, std::vector<std::string>{});
    EXPECT_EQ(read.recipes.size(), gameSoundClipNames().size());
}

// Damages a copy of the shipped file in four ways at once and expects all four reports, so the
// check does not stop at the first problem.
TEST(SoundFile, TheGameRefusesMissingStrayAndSeamedSounds) {
    Json json = shippedSounds();
    json.erase("UITap");
    // The index of the last glass hit is one below the count. The expected message names it
    // GlassHit4, so that text has to change if the count does.
    json.erase(glassHitSoundName(kGlassHitSoundCount - 1));
    // The stray sound is a copy of a valid one, which leaves its name as the only thing wrong with
    // it.
    json["UITapp"] = json["UIOpen"];
    // A sound held for as long as the ride lasts has to loop.
    json[kZipLineSoundName]["loop"] = false;
    // Vectors compare in order, so the sequence of the reports is fixed too: missing sounds, then
    // stray ones, then the loop.
    EXPECT_EQ(checkGame(json),
              (std::vector<std::string>{
                  "sounds.json: UITap: missing; the game plays this sound",
                  "sounds.json: GlassHit4: missing; the game plays this sound",
                  "sounds.json: UITapp: unknown sound; the game plays none of this name",
                  "sounds.json: ZipLine: loop: the zip-line hum repeats while the runner rides: "
                  "it must be true"}));
}

// The text is valid JSON and passes the parser, so the refusal comes from the reader. With no
// sound to name, the message carries only the file.
TEST(SoundFile, AFileThatIsNoObjectOfSoundsIsRefused) {
    Read read = readSounds("[1, 2]");
    EXPECT_EQ(read.problems,
              std::vector<std::string>{"sounds.json: expected an object of sounds, got an array"});
}
