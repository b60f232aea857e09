#pragma once
// Checked reading of a driver request: every value an op takes is read through these,
// each with its type and allowed range, so that a line out of range is refused with a
// message naming the field and the range ("step: 'seconds' must be a number from 0 to
// 3600") instead of being converted into something else.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace sim {

// A refused request; the driver answers it with {"ok":false,"error":message}.
struct RequestError {
    std::string message;
};

[[noreturn]] void fail(std::string message);

// One value of a request, possibly absent, with the name it is reported by.
class Field {
  public:
    Field(std::string op, std::string path, const nlohmann::json* value)
        : op_(std::move(op)), path_(std::move(path)), value_(value) {}

    bool present() const { return value_ != nullptr; }
    bool isNull() const;
    // "op: 'path'", the start of every message about this value.
    std::string label() const { return op_ + ": '" + path_ + "'"; }

    // A finite number within [minimum, maximum].
    double number(double minimum, double maximum) const;
    // A whole number within [minimum, maximum], read without wrapping.
    uint64_t whole(uint64_t minimum, uint64_t maximum) const;
    // A whole number the game keeps as a 32-bit int.
    int32_t int32() const;
    bool flag() const;
    // A string of at most `maxLength` bytes.
    const std::string& text(size_t maxLength) const;
    const nlohmann::json& object() const;
    const nlohmann::json& array() const;
    // A member of this object or an element of this array, named by its dotted path
    // ("store.ints.LevelIndex", "screen.0").
    Field member(const std::string& key) const;
    Field element(size_t index) const;

  private:
    [[noreturn]] void mustBe(const std::string& what) const;

    std::string op_;
    std::string path_;
    const nlohmann::json* value_;
};

// The fields of one request object (whose "op" is a string).
class Request {
  public:
    explicit Request(const nlohmann::json& request);

    const std::string& op() const { return op_; }
    // Refuses any field but "op" and these.
    void allowOnly(std::initializer_list<const char*> names) const;
    bool has(const char* name) const;
    Field operator[](const char* name) const;

  private:
    const nlohmann::json& request_;
    std::string op_;
};

}  // namespace sim
