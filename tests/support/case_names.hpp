#pragma once
// Names for the cases of parameterised tests. ctest lists every case by name, so a name must
// read well and stay the same from one build to the next (never printed bytes or addresses);
// gtest takes only letters, digits and underscores.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

// "a tween that is playing" -> "ATweenThatIsPlaying", "icon-spinner" -> "IconSpinner".
inline std::string camelName(std::string_view words) {
    std::string name;
    bool wordStart = true;
    for (char ch : words) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(c)) : ch;
        wordStart = false;
    }
    return name;
}

// 2 -> "2", 0.25 -> "0_25", -1.5 -> "Minus1_5": a number as part of a name.
inline std::string numberName(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::fabs(value));
    std::string name = text;
    name.erase(name.find_last_not_of('0') + 1);
    if (name.back() == '.') name.pop_back();
    for (char& c : name)
        if (c == '.') c = '_';
    return (value < 0 && name != "0" ? "Minus" : "") + name;
}

// The name generator for cases that carry their own `name`.
struct ByCaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return camelName(info.param.name);
    }
};
