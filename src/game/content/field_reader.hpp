#pragma once
// Strict reading of content records from JSON, field by field into C++ members:
//
//   void readFields(content::FieldReader& r, LevelController::LevelPlanner& p) {
//       r.read("levelLength", p.levelLength);
//       r.read("items", p.items);  // an array of records: readFields(r, LevelItem&)
//   }
//   content::FieldReader reader(json, problems, "levels/main_01.json");
//   readFields(reader, planner);
//   reader.reportUnknownKeys();
//
// A missing key keeps the field's initialiser. A value of the wrong type or out of
// range is reported and also keeps the initialiser. Enumerations are read by number or
// by exact value name through an enumNames() table found next to the enumeration.
// Records are any type with a readFields(FieldReader&, T&) overload; records nested in
// records check their own unknown keys. Nothing throws: problems are collected with the
// file, the record path and the field.
#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"
#include "engine/tween/ease.hpp"
#include "game/content/enum_names.hpp"
#include "game/content/problems.hpp"

namespace content {

using Json = nlohmann::json;

// Bounds for numbers, checked after the type (inclusive).
struct Limits {
    std::optional<double> min, max;
};
inline Limits atLeast(double min) {
    return {min, std::nullopt};
}
inline Limits between(double min, double max) {
    return {min, max};
}

class FieldReader;

template <class T>
concept Record = std::is_class_v<T> && requires(FieldReader& reader, T& value) {
    readFields(reader, value);
};

// Where a value sits, for messages: `path` is the record holding it, `field` its key
// (with an index for array elements).
struct ValueSite {
    Problems& problems;
    const std::string& file;
    std::string path;
    std::string field;
    void report(std::string message) const { problems.add(file, path, field, std::move(message)); }
};

// Each reads `json` into `out` and reports at `site` when it cannot; `out` is only
// written on success.
bool readValue(const Json& json, float& out, const ValueSite& site);
bool readValue(const Json& json, int& out, const ValueSite& site);
bool readValue(const Json& json, bool& out, const ValueSite& site);
bool readValue(const Json& json, std::string& out, const ValueSite& site);
// [x, y] or {"x": .., "y": ..}.
bool readValue(const Json& json, eng::Vec2& out, const ValueSite& site);
// [r, g, b] or [r, g, b, a], each within 0..1.
bool readValue(const Json& json, eng::Color& out, const ValueSite& site);
// An easing curve by name ("InOutQuad").
bool readValue(const Json& json, eng::Ease& out, const ValueSite& site);
template <NamedEnum E>
bool readValue(const Json& json, E& out, const ValueSite& site);
template <Record T>
bool readValue(const Json& json, T& out, const ValueSite& site);
template <class T>
bool readValue(const Json& json, std::vector<T>& out, const ValueSite& site);

// For messages: "a number", "a string", ... as found in the file.
std::string describeType(const Json& json);
// Reads an enumeration given by number or name against a table of its values.
bool readEnumValue(const Json& json, int& out, std::span<const std::string_view> names,
                   std::span<const int> values, const ValueSite& site);
void reportOutOfLimits(double value, const Limits& limits, const ValueSite& site);
bool withinLimits(double value, const Limits& limits);

class FieldReader {
  public:
    // `object` must outlive the reader. Anything but an object reads nothing (the caller
    // reports that, knowing where the value sits).
    FieldReader(const Json& object, Problems& problems, std::string file, std::string path = {});

    bool isObject() const { return object_->is_object(); }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    Problems& problems() const { return *problems_; }

    // True when the key was there and its value was read into `field`.
    template <class T>
    bool read(std::string_view key, T& field) {
        const Json* value = take(key);
        return value && readValue(*value, field, site(key));
    }
    template <class T>
    requires std::is_arithmetic_v<T>
    bool read(std::string_view key, T& field, const Limits& limits) {
        const Json* value = take(key);
        if (!value) return false;
        T candidate = field;
        if (!readValue(*value, candidate, site(key))) return false;
        if (!withinLimits(static_cast<double>(candidate), limits)) {
            reportOutOfLimits(static_cast<double>(candidate), limits, site(key));
            return false;
        }
        field = candidate;
        return true;
    }

    // The raw value of a key that the caller reads its own way (counts as known).
    const Json* take(std::string_view key);
    bool has(std::string_view key) const;
    void report(std::string_view field, std::string message) const;
    // Every key of the object that nothing asked for.
    void reportUnknownKeys() const;

  private:
    ValueSite site(std::string_view key) const {
        return {*problems_, file_, path_, std::string(key)};
    }

    const Json* object_;
    Problems* problems_;
    std::string file_, path_;
    std::set<std::string, std::less<>> known_;
};

// Reads a whole record: a file's root, or the object under `path` of one. Unknown keys
// are reported; when the value is no object, "expected <what>, got ..." is, and it
// reads nothing.
template <Record T>
bool readRecord(const Json& json, T& out, Problems& problems, std::string_view file,
                std::string_view path = {}, std::string_view what = "an object") {
    if (!json.is_object()) {
        problems.add(file, "", path,
                     "expected " + std::string(what) + ", got " + describeType(json));
        return false;
    }
    FieldReader reader(json, problems, std::string(file), std::string(path));
    readFields(reader, out);
    reader.reportUnknownKeys();
    return true;
}

// The record named `key` in a file of named records, when the file has one; a missing
// record keeps `out` as it is.
template <Record T>
void readNamedRecord(const Json& file, std::string_view key, T& out, Problems& problems,
                     std::string_view fileName) {
    if (!file.is_object()) return;
    auto it = file.find(key);
    if (it != file.end()) readRecord(*it, out, problems, fileName, key);
}

template <NamedEnum E>
bool readValue(const Json& json, E& out, const ValueSite& site) {
    std::vector<std::string_view> names;
    std::vector<int> values;
    for (const EnumName<E>& entry : enumNames(E{})) {
        names.push_back(entry.name);
        values.push_back(static_cast<int>(entry.value));
    }
    int value = 0;
    if (!readEnumValue(json, value, names, values, site)) return false;
    out = static_cast<E>(value);
    return true;
}

template <Record T>
bool readValue(const Json& json, T& out, const ValueSite& site) {
    if (!json.is_object()) {
        site.report("expected an object, got " + describeType(json));
        return false;
    }
    FieldReader reader(json, site.problems, site.file, joinPath(site.path, site.field));
    readFields(reader, out);
    reader.reportUnknownKeys();
    return true;
}

template <class T>
bool readValue(const Json& json, std::vector<T>& out, const ValueSite& site) {
    if (!json.is_array()) {
        site.report("expected an array, got " + describeType(json));
        return false;
    }
    // A bad element stays at its default so the indices of the others stay right.
    std::vector<T> elements(json.size());
    for (size_t i = 0; i < json.size(); ++i)
        readValue(json[i], elements[i],
                  ValueSite{site.problems, site.file, site.path, indexed(site.field, i)});
    out = std::move(elements);
    return true;
}

}  // namespace content
