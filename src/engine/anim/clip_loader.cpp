/*
 * Turns JSON text into checked rig clips, or into an error message and no clips at all.
 * loadRigClipFile reads a file and passes its text to parseRigClips, which takes one clip, an
 * array of clips or an object holding just a "clips" array. Each entry goes through parseClip,
 * parseTrack and the small field readers, which report a fault by throwing ContentError.
 * parseRigClips catches it and returns the message in the result. The "where" text grows on the
 * way down, so a message names the clip, track and key at fault.
 */
#include "engine/anim/clip_loader.hpp"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/json_read.hpp"

namespace eng {

using nlohmann::json;

namespace {

// Upper bounds, far above any clip's needs, so that no file makes a rig pose take long.
constexpr size_t kMostTracks = 64;   // one per joint, and a rig has about a dozen
// The limits are inclusive: 1000 keys pass and 1001 are refused.
constexpr size_t kMostKeys = 1000;   // per track
constexpr double kLongestClip = 60;  // seconds

// Thrown inside the parser only, with the place of the fault already in the message.
struct ContentError {
    // Copied unchanged into the error of the result, so it must read as a full message.
    std::string message;
};

// Never returns, so callers can use a value straight after its check. The place already ends in a
// colon and a space, giving for example "animation clip 0: must be an object".
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw ContentError{where + what};
}

std::string inQuotes(std::string_view s) {
    return shortQuote(s);
}

// Catches misspelt optional fields: "lop" in place of "loop" would otherwise be ignored and the
// clip would quietly keep its default.
void rejectUnknownFields(const json& object, std::initializer_list<std::string_view> known,
                         const std::string& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool isKnown = false;
        for (std::string_view k : known)
            isKnown = isKnown || it.key() == k;
        if (!isKnown) fail(where, "unknown field " + inQuotes(it.key()));
    }
}

// The reference points into the parsed document and is good only as long as that document lives.
const json& required(const json& object, const char* field, const std::string& where) {
    auto it = object.find(field);
    if (it == object.end()) fail(where, inQuotes(field) + " is missing");
    return *it;
}

float number(const json& value, const char* field, const std::string& where) {
    if (!value.is_number()) fail(where, inQuotes(field) + " must be a number");
    double v = value.get<double>();
    // Tested after narrowing to float: 1e300 is a finite double but turns into infinity as a
    // float, and is refused.
    if (!std::isfinite(static_cast<float>(v))) fail(where, inQuotes(field) + " must be finite");
    return static_cast<float>(v);
}

// A bad element is reported under the name of the whole field, not by its place in the array.
Vec3 vector3(const json& value, const char* field, const std::string& where) {
    if (!value.is_array() || value.size() != 3)
        fail(where, inQuotes(field) + " must be an array of 3 numbers");
    return {number(value[0], field, where), number(value[1], field, where),
            number(value[2], field, where)};
}

// Messages give the track's number alone until the joint is read, and its number and joint from
// then on.
JointTrack parseTrack(const json& j, const std::string& clipWhere, size_t index) {
    std::string where = clipWhere + "track " + std::to_string(index) + ": ";
    if (!j.is_object()) fail(where, "must be an object");
    rejectUnknownFields(j, {"joint", "keys"}, where);
    JointTrack track;
    const json& joint = required(j, "joint", where);
    if (!joint.is_string()) fail(where, "\"joint\" must be a string (a path of joint names)");
    track.joint = joint.get<std::string>();
    where = clipWhere + "track " + std::to_string(index) + " (" + inQuotes(track.joint) + "): ";

    const json& keys = required(j, "keys", where);
    if (!keys.is_array() || keys.empty()) fail(where, "\"keys\" must be a non-empty array");
    if (keys.size() > kMostKeys)
        fail(where, "\"keys\" has " + std::to_string(keys.size()) + " entries, outside 1.." +
                        std::to_string(kMostKeys));
    for (size_t k = 0; k < keys.size(); ++k) {
        std::string keyWhere = where + "key " + std::to_string(k) + ": ";
        const json& key = keys[k];
        if (!key.is_object()) fail(keyWhere, "must be an object");
        rejectUnknownFields(key, {"time", "rotation", "position"}, keyWhere);
        JointKey out;
        out.time = number(required(key, "time", keyWhere), "time", keyWhere);
        out.rotation =
            math::euler(vector3(required(key, "rotation", keyWhere), "rotation", keyWhere));
        bool hasPosition = key.contains("position");
        // Key 0 decides for the whole track, so positions are in all keys or in none. If keys 0
        // and 1 have one and key 2 does not, key 2 is reported.
        if (k == 0) track.hasPosition = hasPosition;
        if (hasPosition != track.hasPosition)
            fail(keyWhere, track.hasPosition ? "\"position\" is missing (key 0 has one)"
                                             : "\"position\" is given but key 0 has none");
        if (hasPosition) out.position = vector3(key["position"], "position", keyWhere);
        track.keys.push_back(out);
    }
    return track;
}

std::shared_ptr<const RigClip> parseClip(const json& j, size_t index) {
    std::string where = "animation clip " + std::to_string(index) + ": ";
    if (!j.is_object()) fail(where, "must be an object");
    const json& name = required(j, "name", where);
    if (!name.is_string() || name.get<std::string>().empty())
        fail(where, "\"name\" must be a non-empty string");
    auto clip = std::make_shared<RigClip>();
    clip->name = name.get<std::string>();
    where = "animation clip " + inQuotes(clip->name) + ": ";
    // Runs once the name is known, so an unknown field is reported under the clip's name and not
    // its number.
    rejectUnknownFields(j, {"name", "length", "loop", "tracks"}, where);

    clip->length = number(required(j, "length", where), "length", where);
    if (clip->length > kLongestClip)
        fail(where, "\"length\" is outside 0.." + std::to_string(int(kLongestClip)) + " seconds");
    // An absent "loop" leaves the default of RigClip; a null or a number is an error.
    if (auto loop = j.find("loop"); loop != j.end()) {
        if (!loop->is_boolean()) fail(where, "\"loop\" must be true or false");
        clip->loop = loop->get<bool>();
    }
    const json& tracks = required(j, "tracks", where);
    if (!tracks.is_array()) fail(where, "\"tracks\" must be an array");
    if (tracks.size() > kMostTracks)
        fail(where, "\"tracks\" has " + std::to_string(tracks.size()) + " entries, outside 0.." +
                        std::to_string(kMostTracks));
    for (size_t t = 0; t < tracks.size(); ++t)
        clip->tracks.push_back(parseTrack(tracks[t], where, t));

    // This check looks at the clip as a whole, so it waits until the tracks are in. Its text is
    // thrown as it is, without "where" in front.
    if (std::string problem = clip->problem(); !problem.empty()) throw ContentError{problem};
    return clip;
}

}  // namespace

// Names are unique within one load, so the first match is the only one. An unknown name gives
// null, and the returned pointer keeps its clip alive after the ClipLoad is gone.
std::shared_ptr<const RigClip> ClipLoad::find(std::string_view name) const {
    for (const auto& clip : clips)
        if (clip->name == name) return clip;
    return nullptr;
}

ClipLoad parseRigClips(std::string_view text) {
    ClipLoad result;
    std::string error;
    std::optional<json> parsed = parseJsonText(text, error);
    if (!parsed) {
        result.error = "animation clips: not valid JSON: " + error;
        return result;
    }
    json& document = *parsed;
    const json* list = &document;
    // A clip has no field called "clips", so its presence marks the wrapper form. An empty array
    // is accepted and gives no clips and no error.
    if (document.is_object() && document.contains("clips")) {
        if (document.size() != 1) {
            result.error = "animation clips: a document with \"clips\" may hold nothing else";
            return result;
        }
        list = &document["clips"];
        if (!list->is_array()) {
            result.error = "animation clips: \"clips\" must be an array";
            return result;
        }
    }
    try {
        std::set<std::string, std::less<>> names;
        auto add = [&](const json& j, size_t index) {
            auto clip = parseClip(j, index);
            // The second member is false when the name was already in the set. One repeated name
            // fails the whole load, because find could never reach the later clip.
            if (!names.insert(clip->name).second)
                fail("animation clip " + inQuotes(clip->name) + ": ", "the name is used twice");
            result.clips.push_back(std::move(clip));
        };
        if (list->is_array()) {
            for (size_t i = 0; i < list->size(); ++i)
                add((*list)[i], i);
        } else {
            // An object without "clips" is taken as a single clip. Plain values land here too and
            // are refused by parseClip: the text 5 gives "animation clip 0: must be an object".
            add(*list, 0);
        }
    } catch (const ContentError& e) {
        // Drops the clips read before the fault, so a load is all or nothing: an error in the
        // third of five leaves none.
        result.clips.clear();
        result.error = e.message;
    } catch (const json::exception& e) {
        // Exceptions raised by the JSON library itself end the same way, as an error text and an
        // empty list.
        result.clips.clear();
        result.error = std::string("animation clips: ") + e.what();
    }
    return result;
}

// Faults in reading and in parsing both come back with the path in front, which is added here
// because parseRigClips sees only the text.
ClipLoad loadRigClipFile(const std::string& path) {
    std::string error;
    std::optional<std::string> text = readTextFile(path, error);
    if (!text) {
        ClipLoad result;
        result.error = path + ": animation clips: " + error;
        return result;
    }
    ClipLoad result = parseRigClips(*text);
    if (!result.ok()) result.error = path + ": " + result.error;
    return result;
}

}  // namespace eng
