#pragma once
// The sounds file (sounds.json): the synthesis recipe of every clip the game plays, keyed
// by the clip's name. A sound is layers of tones and noise summed, then scaled so its
// loudest sample sits at its volume:
//
//   "UIOpen": {"duration": 0.12, "volume": 0.5, "layers": [
//       {"waveform": "Triangle", "frequency": 660, "duration": 0.06,
//        "envelope": {"attack": 0.002, "decay": 0.03, "release": 0.005}},
//       {"waveform": "Triangle", "frequency": 990, "start": 0.06, "duration": 0.06}]}
//
// A sound (default after the semicolon):
//   duration     seconds, 0.001..10; required
//   volume       its loudest sample, 0.01..1; 0.7
//   loop         true for a clip that repeats without a seam; false
//   noiseSeed    0 and up, picks the noise of its noise layers; 1
//   layers       at least one
// A layer:
//   waveform     Sine, Triangle, Square, Saw or Noise; Sine
//   frequency    Hz, 1..20000; or
//   note         a MIDI note number, 0..127 (60 is middle C, 69 the A of 440 Hz); or
//   notes        a list of them: a layer each, the next noteStep (0..10 s; 0: struck
//                together) after the one before. A tone needs one of the three, noise none.
//   frequencyEnd Hz reached at the layer's end, gliding there, 0..20000; 0: no glide
//   start        seconds into the sound, 0..10, before its end; 0
//   duration     seconds, 0.001..10; required
//   envelope     {"attack": linear rise, 0.002; "decay": time constant of the fall after
//                it, 0: holds; "release": fade over the last seconds, 0.005, not in
//                loops}, each 0..10 s
//   gain         its share of the sum, 0..10; 1
//   lowpass      cutoff Hz at the start, 0..20000; 0: none
//   lowpassEnd   cutoff Hz at the end, swept there, 0..20000; 0: stays
//   highpass     cutoff Hz, 0..20000; 0: none
//   vibrato      {"rate": Hz 0..200, "depth": 0..1 of the pitch}; none
//   tremolo      {"rate": Hz 0..200, "depth": 0..1 of the level}; none
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/sound_synth.hpp"
#include "game/content/field_reader.hpp"
#include "game/content/problems.hpp"

namespace content {

bool readValue(const Json& json, eng::Wave& out, const ValueSite& site);

// The recipes of a sounds file by name, a layer of notes made one layer per note. Every problem is
// reported with the sound and the field; a sound with one is left out. False when the file is no
// object of sounds.
bool readSoundRecipes(const Json& json, std::string_view file, std::vector<eng::SoundRecipe>& out,
                      Problems& problems);

// What the game relies on: a recipe for every clip it plays (gameSoundClipNames), none of
// a name it never plays, and the zip-line hum a loop.
void checkGameSounds(const Json& json, std::string_view file, Problems& problems);

// sounds.json of a content folder, read and checked.
std::vector<eng::SoundRecipe> loadGameSounds(const std::filesystem::path& dir, Problems& problems);

}  // namespace content
