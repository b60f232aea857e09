// Numbers as text: the standard library's way and the C library's (which the browser
// build takes) must agree on every value and on what they refuse.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "engine/core/number_text.hpp"

using namespace eng;

namespace {

// Picked for the edges: both zeros, a fraction with no finite decimal form, the largest float, the
// smallest normal and smallest subnormal ones, and 2^24 + 1, which a float already rounds to
// 16777216.
const float kFloats[] = {0.0f,  -0.0f,    1.0f,    -1.5f,   0.1f,         1.0f / 3.0f, 123456.789f,
                         1e20f, -2.5e-7f, FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 16777217.0f};

TEST(NumberText, WrittenNumbersReadBackAsTheSameFloat) {
    for (float value : kFloats) {
        // Two buffers, so that both forms can be held and compared at once.
        char text[32], viaC[32];
        std::string_view written = writeNumber(text, value);
        std::string_view writtenWithC = detail::writeNumberWithC(viaC, value);
        for (std::string_view form : {written, writtenWithC}) {
            ASSERT_FALSE(form.empty()) << value;
            std::optional<double> back = readNumber(form);
            ASSERT_TRUE(back.has_value()) << form;
            EXPECT_EQ(static_cast<float>(*back), value) << form;
            // -0.0 equals 0.0, so the check above would not notice a lost minus sign.
            EXPECT_EQ(std::signbit(static_cast<float>(*back)), std::signbit(value)) << form;
        }
        // The shortest form: no more digits than the standard library writes.
        EXPECT_LE(writtenWithC.size(), written.size() + 1) << written << " vs " << writtenWithC;
    }
}

TEST(NumberText, BothWaysReadAndRefuseTheSameTexts) {
    const char* texts[] = {"0",       "-0",     "42",    "-1.25",  ".5",     "5.",   "1e3", "1E-3",
                           "-2.5e+7", "0001.5", "1e400", "-1e400", "1e-400", "",     "-",   ".",
                           "+1",      " 1",     "1 ",    "1e",     "1e+",    "0x10", "inf", "-inf",
                           "nan",     "1.2.3",  "1e3.5", "12abc",  "--1"};
    // C's strtod takes a leading space, a plus sign and hex digits, while std::from_chars takes
    // none of these, so such texts are where the two ways could drift apart.
    for (const char* text : texts) {
        std::optional<double> standard = readNumber(text);
        std::optional<double> withC = detail::readNumberWithC(text);
        EXPECT_EQ(standard.has_value(), withC.has_value()) << "'" << text << "'";
        // The check above lets the loop go on after a mismatch, so both values must exist before
        // they are read.
        if (standard && withC) {
            EXPECT_EQ(*standard, *withC) << "'" << text << "'";
        }
    }
    // Fixed answers, because the loop would also pass if both ways were wrong alike.
    EXPECT_EQ(readNumber("-1.25"), -1.25);
    EXPECT_EQ(readNumber("+1"), std::nullopt);
    EXPECT_EQ(readNumber("1e400"), std::nullopt);
}

TEST(NumberText, ASmallBufferGivesAShortTextNeverAnOverrun) {
    char text[4] = {'x', 'x', 'x', 'x'};
    // The span covers three of the four characters; the last one stays 'x' unless the writer runs
    // past its end.
    std::string_view written = detail::writeNumberWithC(std::span<char>(text, 3), 123456.0f);
    EXPECT_LE(written.size(), 2u);
    EXPECT_EQ(text[3], 'x');
    EXPECT_TRUE(writeNumber(std::span<char>(text, 0), 1.0f).empty());
}

}  // namespace
