/*
 * Writes floats as short text and reads text back as doubles, through charconv where the library
 * has it for floating point and through the C library otherwise. The C route needs more care:
 * reading first checks the text against a strict grammar, and writing tries growing precision
 * until the value survives a round trip.
 */
#include "engine/core/number_text.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace eng {

namespace {

// The grammar std::from_chars reads in its general format, less infinities and NaN.
bool plainDecimal(std::string_view text) {
    // A single cursor moves through sign, digits, fraction and exponent, and the text passes only
    // if it ends exactly at the end.
    size_t i = 0;
    auto digits = [&] {
        size_t from = i;
        // The cast matters because isdigit is undefined for negative char values.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        return i - from;
    };
    if (i < text.size() && text[i] == '-') ++i;
    size_t whole = digits();
    size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    // One side of the point may be empty, so "5." and ".5" pass, while "-" and "." do not.
    if (whole + fraction == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

}  // namespace

namespace detail {

std::string_view writeNumberWithC(std::span<char> out, float value) {
    if (out.empty()) return {};
    // The fewest significant digits that read back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        // For 1.5 one digit gives "2", which reads back differently, and two digits give "1.5".
        // Nine digits are enough for any float.
        int length =
            std::snprintf(out.data(), out.size(), "%.*g", digits, static_cast<double>(value));
        if (length < 0) return {};
        // snprintf returns the length it wanted, so this means the text was cut; the last byte
        // holds the NUL.
        if (static_cast<size_t>(length) >= out.size()) return {out.data(), out.size() - 1};
        if (digits == 9 || !std::isfinite(value) || std::strtof(out.data(), nullptr) == value)
            return {out.data(), static_cast<size_t>(length)};
    }
    return {};
}

std::optional<double> readNumberWithC(std::string_view text) {
    if (!plainDecimal(text)) return std::nullopt;
    std::string copy(text);  // strtod reads up to a NUL
    // strtod sets errno on failure but does not clear it on success.
    errno = 0;
    double value = std::strtod(copy.c_str(), nullptr);
    if (errno == ERANGE) return std::nullopt;  // beyond a double, or below its least step
    return value;
}

}  // namespace detail

std::string_view writeNumber(std::span<char> out, float value) {
#if defined(__cpp_lib_to_chars)
    if (out.empty()) return {};
    // to_chars writes no NUL, so callers must go by the length of the view.
    auto written = std::to_chars(out.data(), out.data() + out.size(), value);
    if (written.ec != std::errc{}) return {};
    return {out.data(), static_cast<size_t>(written.ptr - out.data())};
#else
    return detail::writeNumberWithC(out, value);
#endif
}

std::optional<double> readNumber(std::string_view text) {
#if defined(__cpp_lib_to_chars)
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use and accepts "inf" and "nan",
    // hence the two extra checks.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
#else
    return detail::readNumberWithC(text);
#endif
}

}  // namespace eng
