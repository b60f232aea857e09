/*
 * Looks up values in a JSON request and checks them as they are read. A Request hands out a Field
 * that carries the op, the dotted path and a pointer to the value, null when it is absent. Absence
 * is no error until a typed reader is called, so optional fields can be tested first. The readers
 * check the type, then any limits, and a failure throws RequestError through fail. Both classes
 * point into the caller's JSON, which must outlive them and stay unchanged.
 */
#include "sim/request_fields.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

namespace sim {

namespace {

// Bounds as a reader writes them: 3600 rather than 3600.000000.
std::string written(double value) {
    // Fifteen significant digits keep 0.1 as "0.1", and the longest such text, with sign and
    // exponent, fits the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string range(const std::string& from, const std::string& to) {
    return " from " + from + " to " + to;
}

}  // namespace

// Never returns, so the readers can use the value straight after a failed check without a return
// of their own.
void fail(std::string message) {
    throw RequestError{std::move(message)};
}

// An absent field is not null; only a null that was actually sent counts.
bool Field::isNull() const {
    return value_ && value_->is_null();
}

void Field::mustBe(const std::string& what) const {
    fail(label() + " must be " + what);
}

double Field::number(double minimum, double maximum) const {
    const std::string what = "a number" + range(written(minimum), written(maximum));
    if (!value_ || !value_->is_number()) mustBe(what);
    const double d = value_->get<double>();
    // NaN compares false with both bounds and would slip past them, hence the finite test.
    if (!std::isfinite(d) || d < minimum || d > maximum) mustBe(what);
    return d;
}

// A number stored as floating point, such as 3.0, is refused even though its value is whole.
uint64_t Field::whole(uint64_t minimum, uint64_t maximum) const {
    const std::string what =
        "a whole number" + range(std::to_string(minimum), std::to_string(maximum));
    // Each kind of whole number is read as itself, so 2^64-1 never turns into -1 nor
    // -1 into 2^64-1.
    if (!value_ || !value_->is_number_integer()) mustBe(what);
    if (!value_->is_number_unsigned() && value_->get<int64_t>() < 0) mustBe(what);
    const uint64_t u = value_->get<uint64_t>();
    if (u < minimum || u > maximum) mustBe(what);
    return u;
}

int32_t Field::int32() const {
    using Limits = std::numeric_limits<int32_t>;
    const std::string what =
        "a 32-bit integer" + range(std::to_string(Limits::min()), std::to_string(Limits::max()));
    if (!value_ || !value_->is_number_integer()) mustBe(what);
    if (value_->is_number_unsigned()) {
        // Compared while still unsigned: 2147483648 is refused here instead of wrapping to a
        // negative int.
        if (value_->get<uint64_t>() > static_cast<uint64_t>(Limits::max())) mustBe(what);
        return static_cast<int32_t>(value_->get<uint64_t>());
    }
    const int64_t i = value_->get<int64_t>();
    if (i < Limits::min()) mustBe(what);
    return static_cast<int32_t>(i);
}

bool Field::flag() const {
    if (!value_ || !value_->is_boolean()) mustBe("true or false");
    return value_->get<bool>();
}

// The result refers to the string inside the request, not to a copy.
const std::string& Field::text(size_t maxLength) const {
    const std::string what = "a string of at most " + std::to_string(maxLength) + " bytes";
    if (!value_ || !value_->is_string()) mustBe(what);
    const std::string& s = value_->get_ref<const std::string&>();
    if (s.size() > maxLength) mustBe(what);
    return s;
}

const nlohmann::json& Field::object() const {
    if (!value_ || !value_->is_object()) mustBe("an object");
    return *value_;
}

const nlohmann::json& Field::array() const {
    if (!value_ || !value_->is_array()) mustBe("an array");
    return *value_;
}

// Throws if this value is not an object, but a missing key only gives an absent Field, which
// reports its full path once read.
Field Field::member(const std::string& key) const {
    const nlohmann::json& o = object();
    auto it = o.find(key);
    return Field(op_, path_ + "." + key, it == o.end() ? nullptr : &*it);
}

Field Field::element(size_t index) const {
    const nlohmann::json& a = array();
    // The bounds test must come first, since indexing a const array past its end is undefined.
    return Field(op_, path_ + "." + std::to_string(index), index < a.size() ? &a[index] : nullptr);
}

// A missing or non-string "op" throws the JSON library's own exception here, not a RequestError.
Request::Request(const nlohmann::json& request)
    : request_(request), op_(request.at("op").get<std::string>()) {}

void Request::allowOnly(std::initializer_list<const char*> names) const {
    for (auto& [key, value] : request_.items()) {
        bool known = key == "op";
        for (const char* n : names)
            known = known || key == n;
        if (!known) fail("unknown field '" + key + "' for op '" + op_ + "'");
    }
}

// True for a field sent as null, too.
bool Request::has(const char* name) const {
    return request_.contains(name);
}

Field Request::operator[](const char* name) const {
    auto it = request_.find(name);
    return Field(op_, name, it == request_.end() ? nullptr : &*it);
}

}  // namespace sim
