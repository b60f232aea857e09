/*
 * Converts single JSON values into game types and tracks which keys of an object have been read.
 * Each readValue overload tests the type first, then the range, and writes its output only when
 * everything passed; otherwise it reports at the given site and returns false, so the caller's
 * default survives. FieldReader hands out values by key and remembers them, which lets
 * reportUnknownKeys name the leftovers once reading is done.
 */
#include "game/content/field_reader.hpp"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "engine/core/json_read.hpp"

namespace content {

namespace {

// A stream drops trailing zeros, giving "0.5" where std::to_string gives "0.500000". It keeps six
// significant digits, so 1234567 appears as 1.23457e+06.
std::string formatNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A whole number as written: integers, or numbers like 3.0.
std::optional<int64_t> wholeNumber(const Json& json) {
    if (json.is_number_integer()) {
        // The library stores large positive integers as unsigned. Above the int64_t maximum the
        // conversion would wrap to a negative number, so they count as no match.
        if (json.is_number_unsigned() &&
            json.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return json.get<int64_t>();
    }
    if (json.is_number_float()) {
        double d = json.get<double>();
        // 3.0 gives 3 and 3.5 gives nothing. The bound lies below 2^63, about 9.22e18, beyond
        // which the cast would be undefined.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18) return int64_t(d);
    }
    return std::nullopt;
}

}  // namespace

std::string describeType(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unreadable value";
    }
}

bool readValue(const Json& json, float& out, const ValueSite& site) {
    if (!json.is_number()) {
        site.report("expected a number, got " + describeType(json));
        return false;
    }
    double d = json.get<double>();
    // Tested as a double before narrowing: 1e39 is a valid double but exceeds the largest float,
    // about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
        site.report(eng::shortDump(json) + " is out of range");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool readValue(const Json& json, int& out, const ValueSite& site) {
    if (!json.is_number()) {
        site.report("expected a whole number, got " + describeType(json));
        return false;
    }
    std::optional<int64_t> whole = wholeNumber(json);
    if (!whole) {
        site.report("expected a whole number, got " + eng::shortDump(json));
        return false;
    }
    // A separate step from wholeNumber, so the message fits: 3.5 is not whole, while 3000000000 is
    // whole but too large for an int.
    if (*whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max()) {
        site.report(eng::shortDump(json) + " is out of range");
        return false;
    }
    out = static_cast<int>(*whole);
    return true;
}

bool readValue(const Json& json, bool& out, const ValueSite& site) {
    if (!json.is_boolean()) {
        site.report("expected true or false, got " + describeType(json));
        return false;
    }
    out = json.get<bool>();
    return true;
}

bool readValue(const Json& json, std::string& out, const ValueSite& site) {
    if (!json.is_string()) {
        site.report("expected a string, got " + describeType(json));
        return false;
    }
    out = json.get<std::string>();
    return true;
}

// Both forms need exactly two entries, so an object with an extra key beside x and y is refused
// instead of having that key ignored.
bool readValue(const Json& json, eng::Vec2& out, const ValueSite& site) {
    const Json *x = nullptr, *y = nullptr;
    if (json.is_array() && json.size() == 2) {
        x = &json[0];
        y = &json[1];
    } else if (json.is_object() && json.size() == 2 && json.contains("x") && json.contains("y")) {
        x = &json["x"];
        y = &json["y"];
    } else {
        site.report("expected [x, y] or {\"x\": .., \"y\": ..}, got " + eng::shortDump(json));
        return false;
    }
    float fx = 0, fy = 0;
    bool ok = readValue(*x, fx, {site.problems, site.file, site.path, site.field + ".x"});
    // The read stands before && ok so that it runs even after x failed, and both components get
    // their message.
    ok = readValue(*y, fy, {site.problems, site.file, site.path, site.field + ".y"}) && ok;
    if (ok) out = {fx, fy};
    return ok;
}

bool readValue(const Json& json, eng::Color& out, const ValueSite& site) {
    if (!json.is_array() || json.size() < 3 || json.size() > 4) {
        site.report("expected [r, g, b] or [r, g, b, a], got " + eng::shortDump(json));
        return false;
    }
    // Alpha stays 1 when only three channels are given.
    float channels[4] = {1, 1, 1, 1};
    bool ok = true;
    for (size_t i = 0; i < json.size(); ++i) {
        ValueSite channel{site.problems, site.file, site.path, indexed(site.field, i)};
        if (!readValue(json[i], channels[i], channel)) {
            // readValue has already reported this channel. The loop goes on, so each bad channel
            // is named by its index.
            ok = false;
        } else if (channels[i] < 0 || channels[i] > 1) {
            channel.report(eng::shortDump(json[i]) + " is outside 0..1");
            ok = false;
        }
    }
    if (ok) out = {channels[0], channels[1], channels[2], channels[3]};
    return ok;
}

bool readValue(const Json& json, eng::Ease& out, const ValueSite& site) {
    if (!json.is_string()) {
        site.report("expected the name of an easing curve, got " + describeType(json));
        return false;
    }
    const std::string name = json.get<std::string>();
    std::optional<eng::Ease> ease = eng::easeFromName(name);
    if (!ease) {
        site.report("unknown easing curve " + eng::shortQuote(name));
        return false;
    }
    out = *ease;
    return true;
}

// names and values are parallel: names[i] belongs to values[i], so both need the same length. A
// number is accepted only if it is in the table, and out is unchanged on failure.
bool readEnumValue(const Json& json, int& out, std::span<const std::string_view> names,
                   std::span<const int> values, const ValueSite& site) {
    auto accepted = [&] {
        std::string list;
        for (size_t i = 0; i < names.size(); ++i) {
            if (i) list += ", ";
            list += std::string(names[i]) + " (" + std::to_string(values[i]) + ")";
        }
        return list;
    };
    if (json.is_string()) {
        const std::string& name = json.get_ref<const std::string&>();
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] != name) continue;
            out = values[i];
            return true;
        }
        site.report("unknown name " + eng::shortDump(json) + "; expected one of " + accepted());
        return false;
    }
    if (json.is_number()) {
        if (std::optional<int64_t> whole = wholeNumber(json)) {
            for (int v : values) {
                // Compared as int64_t, so a number beyond int cannot wrap onto a listed value. 2.0
                // matches 2.
                if (v != *whole) continue;
                out = v;
                return true;
            }
        }
        site.report(eng::shortDump(json) + " is not a value; expected one of " + accepted());
        return false;
    }
    site.report("expected a value name or number, got " + describeType(json));
    return false;
}

// Both ends are inclusive and an absent limit allows everything on its side: with min 0 and no
// max, 0 and 1000 pass and -1 does not.
bool withinLimits(double value, const Limits& limits) {
    return !(limits.min && value < *limits.min) && !(limits.max && value > *limits.max);
}

// Words the message only; the caller decides with withinLimits first. Without limits nothing is
// reported.
void reportOutOfLimits(double value, const Limits& limits, const ValueSite& site) {
    if (limits.min && limits.max)
        site.report(formatNumber(value) + " is outside " + formatNumber(*limits.min) + ".." +
                    formatNumber(*limits.max));
    else if (limits.min)
        site.report(formatNumber(value) + " is below the minimum " + formatNumber(*limits.min));
    else if (limits.max)
        site.report(formatNumber(value) + " is above the maximum " + formatNumber(*limits.max));
}

// Keeps pointers to the object and the problem list, so both must outlive the reader.
FieldReader::FieldReader(const Json& object, Problems& problems, std::string file, std::string path)
    : object_(&object), problems_(&problems), file_(std::move(file)), path_(std::move(path)) {}

const Json* FieldReader::take(std::string_view key) {
    if (!object_->is_object()) return nullptr;
    auto it = object_->find(key);
    if (it == object_->end()) return nullptr;
    // Marked as known on being found, before its value is converted, so a key with a bad value is
    // not also called unknown.
    known_.emplace(key);
    return &*it;
}

// Does not mark the key as known: one that is only tested with has still counts as unknown.
bool FieldReader::has(std::string_view key) const {
    return object_->is_object() && object_->contains(key);
}

void FieldReader::report(std::string_view field, std::string message) const {
    problems_->add(file_, path_, field, std::move(message));
}

// Call this after all reads, because any key not yet taken is reported.
void FieldReader::reportUnknownKeys() const {
    if (!object_->is_object()) return;
    for (auto it = object_->begin(); it != object_->end(); ++it)
        if (!known_.contains(it.key())) report(it.key(), "unknown key");
}

}  // namespace content
