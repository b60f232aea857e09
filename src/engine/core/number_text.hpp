#pragma once
// Numbers to and from text without the locale and without allocating, on every standard
// library we build with: where one has no floating-point std::to_chars / from_chars (the
// browser build's), the C library does the work under the same rules.
#include <optional>
#include <span>
#include <string_view>

namespace eng {

// `value` in the shortest form that reads back as the same float ("1.5", "-0.1",
// "1e+20"), into `out`; the text written (the forms differ between libraries, the value
// does not). Empty or cut short when `out` is too small (32 is enough).
std::string_view writeNumber(std::span<char> out, float value);

// The whole of `text` as a number in plain decimal form: an optional '-', digits with an
// optional '.', an optional exponent. None for anything else (a leading '+' or space, hex,
// junk after the number, "inf", "nan") and for a value beyond a double or too small
// for one.
std::optional<double> readNumber(std::string_view text);

namespace detail {
// The C library's way, which the builds without floating-point charconv take; kept in
// every build so the tests compare the two.
std::string_view writeNumberWithC(std::span<char> out, float value);
std::optional<double> readNumberWithC(std::string_view text);
}  // namespace detail

}  // namespace eng
