/*
 * Turns a JSON object of named sounds into recipes for the synthesiser. loadGameSounds reads the
 * file, readSoundRecipes reads each sound into a SoundEntry through the readFields overloads, and
 * finishRecipe expands its layers into voices. The shared Problems list is also the pass mark: a
 * sound is kept only if the list has not grown since its reading began. checkGameSounds then
 * compares the raw JSON with the clips the game plays, so a sound left out for a bad field is not
 * also called missing.
 */
#include "game/content/sound_file.hpp"

#include <array>
#include <set>
#include <sstream>
#include <string>

#include "game/content/bounded_read.hpp"
#include "game/content/json_file.hpp"
#include "game/game_sound_names.hpp"

namespace content {

namespace {

constexpr float kLongest = 10;       // seconds, for every time of a sound
constexpr float kShortest = 0.001f;  // a sound or layer shorter than this is no sound
constexpr float kHighestHz = 20000;  // pitches and filter cutoffs
constexpr float kLoudestGain = 10;
constexpr float kFastestWobble = 200;  // vibrato and tremolo rates, Hz
constexpr int kHighestNote = 127;
// Every note of every layer is synthesized at start: lists far longer than a sound needs
// are refused.
constexpr size_t kMostNotes = 64;
constexpr size_t kMostLayers = 32;

// A stream drops trailing zeros: 0.5 becomes "0.5 s", where std::to_string would give "0.500000".
std::string seconds(float value) {
    std::ostringstream out;
    out << value << " s";
    return out.str();
}

// There are no initialisers, so fill it from the layer before reading: a missing key leaves its
// member as it was.
struct Envelope {
    float attack, decay, release;
};

// A vibrato or a tremolo.
struct Wobble {
    float rate, depth;
};

// A layer as written: one voice, or one voice per note of a list.
struct LayerEntry {
    eng::SynthLayer voice;
    std::vector<int> notes;
    float noteStep = 0;
};

// Layers as written stay apart from recipe.layers, which is empty until finishRecipe expands them;
// one entry may become several voices.
struct SoundEntry {
    eng::SoundRecipe recipe;
    std::vector<LayerEntry> layers;
};

void readFields(FieldReader& r, Envelope& e) {
    r.read("attack", e.attack, between(0, kLongest));
    r.read("decay", e.decay, between(0, kLongest));
    r.read("release", e.release, between(0, kLongest));
}

void readFields(FieldReader& r, Wobble& w) {
    r.read("rate", w.rate, between(0, kFastestWobble));
    r.read("depth", w.depth, between(0, 1));
}

// One of frequency, note or notes for a tone; none for noise.
void readPitch(FieldReader& r, LayerEntry& e) {
    // The waveform must have been read already, since it decides whether a pitch is required or
    // refused. With both "frequency" and "note" given, the complaint lands on "note", the later of
    // the two in `keys`.
    eng::SynthLayer& v = e.voice;
    const std::array<const char*, 3> keys = {"frequency", "note", "notes"};
    int given = 0;
    for (const char* key : keys) {
        if (!r.has(key)) continue;
        if (v.wave == eng::Wave::Noise)
            r.report(key, "a noise layer has no pitch");
        else if (++given > 1)
            r.report(key, "give only one of frequency, note and notes");
    }
    if (v.wave != eng::Wave::Noise && given == 0)
        r.report("frequency", "missing; a tone needs a frequency, a note or notes");

    // All the pitch keys are read even after a complaint above, so they count as known and their
    // own values are checked too.
    r.read("frequency", v.hz, between(1, kHighestHz));
    int note = 0;
    if (r.read("note", note, between(0, kHighestNote))) v.hz = eng::noteHz(note);
    if (readAtMost(r, "notes", e.notes, kMostNotes)) {
        if (e.notes.empty()) r.report("notes", "empty; list at least one note");
        // Limits apply only to single numbers, so list elements are checked here: [60, 200]
        // reports notes[1] as outside 0..127.
        for (size_t i = 0; i < e.notes.size(); ++i)
            if (e.notes[i] < 0 || e.notes[i] > kHighestNote)
                r.report(indexed("notes", i), std::to_string(e.notes[i]) + " is outside 0.." +
                                                  std::to_string(kHighestNote));
    }
    // read() is true only when the key was there and valid, so a layer that leaves out noteStep is
    // not reported.
    if (r.read("noteStep", e.noteStep, between(0, kLongest)) && !r.has("notes"))
        r.report("noteStep", "only a list of notes has a step between them");
}

void readFields(FieldReader& r, LayerEntry& e) {
    eng::SynthLayer& v = e.voice;
    r.read("waveform", v.wave);
    readPitch(r, e);
    r.read("frequencyEnd", v.hzEnd, between(0, kHighestHz));
    r.read("start", v.start, between(0, kLongest));
    // read() passes over a missing key in silence, so a required one needs its own check.
    if (!r.has("duration")) r.report("duration", "missing; every layer needs one");
    r.read("duration", v.length, between(kShortest, kLongest));

    // Starting from the layer's current values lets a partial envelope such as {"attack": 0.01}
    // keep the decay and release it does not mention. The wobbles below work the same way.
    Envelope envelope{v.attack, v.decay, v.release};
    r.read("envelope", envelope);
    v.attack = envelope.attack;
    v.decay = envelope.decay;
    v.release = envelope.release;

    r.read("gain", v.gain, between(0, kLoudestGain));
    bool lowpassRead = r.read("lowpass", v.lowpass, between(0, kHighestHz));
    r.read("lowpassEnd", v.lowpassEnd, between(0, kHighestHz));
    // A lowpass that was given but failed to read has been reported already, so the sweep is not
    // blamed as well. A written 0 or a missing lowpass does get the report.
    if (v.lowpassEnd > 0 && v.lowpass == 0 && (lowpassRead || !r.has("lowpass")))
        r.report("lowpassEnd", "a cutoff sweep needs a lowpass to start from");
    r.read("highpass", v.highpass, between(0, kHighestHz));

    Wobble vibrato{v.vibratoHz, v.vibratoDepth}, tremolo{v.tremoloHz, v.tremoloDepth};
    r.read("vibrato", vibrato);
    r.read("tremolo", tremolo);
    v.vibratoHz = vibrato.rate;
    v.vibratoDepth = vibrato.depth;
    v.tremoloHz = tremolo.rate;
    v.tremoloDepth = tremolo.depth;
}

void readFields(FieldReader& r, SoundEntry& e) {
    eng::SoundRecipe& s = e.recipe;
    if (!r.has("duration")) r.report("duration", "missing; every sound needs one");
    r.read("duration", s.length, between(kShortest, kLongest));
    r.read("volume", s.peak, between(0.01, 1));
    r.read("loop", s.loop);
    // Read as an int with a lower bound of 0, so that no negative number wraps round in the cast
    // to unsigned.
    int seed = static_cast<int>(s.seed);
    if (r.read("noiseSeed", seed, atLeast(0))) s.seed = static_cast<uint32_t>(seed);
    if (!r.has("layers"))
        r.report("layers", "missing; a sound needs at least one layer");
    else if (readAtMost(r, "layers", e.layers, kMostLayers) && e.layers.empty())
        r.report("layers", "empty; a sound needs at least one layer");
}

// The voices of a layer entry: its own, or one per note, each `noteStep` after the last.
void addVoices(const LayerEntry& entry, std::vector<eng::SynthLayer>& out) {
    if (entry.notes.empty()) {
        out.push_back(entry.voice);
        return;
    }
    // With start 0.1, noteStep 0.1 and three notes, the voices start at about 0.1, 0.2 and 0.3 s.
    // A step of 0 starts them together.
    float at = entry.voice.start;
    for (int note : entry.notes) {
        eng::SynthLayer voice = entry.voice;
        voice.hz = eng::noteHz(note);
        voice.start = at;
        out.push_back(voice);
        at += entry.noteStep;
    }
}

// The recipe's voices, each starting before the sound ends. A sound read without a problem
// is also one the synthesiser can render.
void finishRecipe(SoundEntry& entry, std::string_view file, Problems& problems) {
    const size_t before = problems.size();
    eng::SoundRecipe& recipe = entry.recipe;
    for (size_t i = 0; i < entry.layers.size(); ++i) {
        size_t first = recipe.layers.size();
        addVoices(entry.layers[i], recipe.layers);
        // addVoices adds at least one voice, so back() exists, and as noteStep is never negative
        // it holds the entry's latest start. Checking that one covers them all; a start equal to
        // the sound's length is reported too.
        float lastStart = recipe.layers.back().start;
        if (lastStart >= recipe.length)
            problems.add(
                file, joinPath(recipe.name, indexed("layers", i)), "start",
                (recipe.layers.size() - first > 1 ? "the last note starts at " : "starts at ") +
                    seconds(lastStart) + ", not before the sound's end at " +
                    seconds(recipe.length));
    }
    // The synthesiser's own check runs only on a recipe that passed the checks above, so one
    // mistake is not reported twice.
    if (problems.size() > before) return;
    std::string problem = eng::recipeProblem(recipe);
    if (!problem.empty()) problems.add(file, recipe.name, "", problem);
}

}  // namespace

bool readValue(const Json& json, eng::Wave& out, const ValueSite& site) {
    using eng::Wave;
    // Names and values pair up by position, so both arrays must keep the same order.
    static constexpr std::array<std::string_view, 5> names = {"Sine", "Triangle", "Square", "Saw",
                                                              "Noise"};
    static constexpr std::array<int, 5> values = {
        static_cast<int>(Wave::Sine), static_cast<int>(Wave::Triangle),
        static_cast<int>(Wave::Square), static_cast<int>(Wave::Saw), static_cast<int>(Wave::Noise)};
    int value = 0;
    if (!readEnumValue(json, value, names, values, site)) return false;
    out = static_cast<Wave>(value);
    return true;
}

bool readSoundRecipes(const Json& json, std::string_view file, std::vector<eng::SoundRecipe>& out,
                      Problems& problems) {
    if (!json.is_object()) {
        problems.add(file, "", "", "expected an object of sounds, got " + describeType(json));
        return false;
    }
    // ValueSite holds a reference to a std::string, so the name needs a variable that lives
    // through the loop.
    const std::string fileName(file);
    for (const auto& [name, value] : json.items()) {
        if (name.empty()) {
            problems.add(file, "", "", "a sound needs a name");
            continue;
        }
        const size_t before = problems.size();
        SoundEntry entry;
        entry.recipe.name = name;
        // readValue returns true for any object, even one with bad fields, so the problem count is
        // compared as well. It is compared again below because finishRecipe may add more.
        if (readValue(value, entry, ValueSite{problems, fileName, "", name}) &&
            problems.size() == before)
            finishRecipe(entry, file, problems);
        if (problems.size() == before) out.push_back(std::move(entry.recipe));
    }
    return true;
}

void checkGameSounds(const Json& json, std::string_view file, Problems& problems) {
    // Silent here, because readSoundRecipes reports a root that is not an object.
    if (!json.is_object()) return;
    const std::vector<std::string> played = gameSoundClipNames();
    const std::set<std::string, std::less<>> known(played.begin(), played.end());
    for (const std::string& name : played)
        if (!json.contains(name))
            problems.add(file, "", name, "missing; the game plays this sound");
    for (const auto& [name, value] : json.items())
        if (!known.contains(name))
            problems.add(file, "", name, "unknown sound; the game plays none of this name");
    // The hum is played as a loop and must run on without a seam.
    auto zipLine = json.find(kZipLineSoundName);
    if (zipLine != json.end() && zipLine->is_object()) {
        auto loop = zipLine->find("loop");
        // A missing loop counts as false. One that is not a boolean is passed over, as reading the
        // sound already reports it.
        if (loop == zipLine->end() || (loop->is_boolean() && !loop->get<bool>()))
            problems.add(file, kZipLineSoundName, "loop",
                         "the zip-line hum repeats while the runner rides: it must be true");
    }
}

std::vector<eng::SoundRecipe> loadGameSounds(const std::filesystem::path& dir, Problems& problems) {
    std::vector<eng::SoundRecipe> recipes;
    std::optional<Json> json = readJsonFile(dir / "sounds.json", "sounds.json", problems);
    if (!json) return recipes;
    // The result can be ignored: on a root that is not an object the list stays empty and
    // checkGameSounds returns at once.
    readSoundRecipes(*json, "sounds.json", recipes, problems);
    checkGameSounds(*json, "sounds.json", problems);
    return recipes;
}

}  // namespace content
