// The browser's store writes its keys and values as local-storage text; whatever bytes
// went in must come back, and text it never wrote must be refused, not misread.
#include <gtest/gtest.h>

#include <climits>

#include "engine/store/storage_text.hpp"

using namespace eng;
using namespace eng::storage;
using namespace std::string_literals;

namespace {

// The s suffix and the explicit length of 4 keep the strings from being cut at a zero byte or
// measured as C strings.
const std::vector<std::string> kAwkwardBytes = {
    "",
    "LevelSequenceCounter",
    "with spaces  and\ttabs\nand lines",
    "a/b#c%d",
    "骨头跑者_进度 🦴",
    "nul\0inside"s,
    std::string("\x01\x7f\x80\xff", 4),
    "%41 is not A",
};

TEST(StorageText, EveryByteComesBackAndTheTextIsPlainAscii) {
    for (const std::string& bytes : kAwkwardBytes) {
        const std::string text = escape(bytes);
        for (unsigned char c : text) {
            // This range leaves out the space, control characters and bytes above 127, so each of
            // those must have been escaped.
            EXPECT_TRUE(c >= '!' && c <= '~') << "escaped '" << text << "'";
            EXPECT_TRUE(c != '/' && c != '#') << "escaped '" << text << "'";
        }
        EXPECT_EQ(unescape(text), bytes) << "escaped '" << text << "'";
        EXPECT_EQ(decodeValue(encodeValue(bytes)), StoredValue(bytes));
    }
    for (int32_t number : {0, 1, -1, 42, INT32_MIN, INT32_MAX})
        EXPECT_EQ(decodeValue(encodeValue(number)), StoredValue(number)) << number;
}

TEST(StorageText, TextTheStoreNeverWritesIsRefused) {
    struct Case {
        const char* text;
        const char* why;
    };
    // A leading i marks a number and s a string. "s%41" is refused because 0x41 is "A", which is
    // written plain: each value has one accepted spelling. The two range cases lie one past
    // INT32_MAX and INT32_MIN.
    const Case cases[] = {
        {"", "empty"},
        {"x12", "unknown type"},
        {"i", "no number"},
        {"i12a", "trailing junk"},
        {"i+5", "a sign the store never writes"},
        {"i 5", "a space"},
        {"i2147483648", "above 32 bits"},
        {"i-2147483649", "below 32 bits"},
        {"sabc%4", "a cut escape"},
        {"sabc%zz", "not hex"},
        {"sabc%4a", "lower-case hex"},
        {"s%41", "an escaped byte that is written plain"},
        {"sa b", "a plain space"},
        {"s\xc3\xa9", "a byte outside ASCII"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeValue(c.text), std::nullopt) << c.why << ": '" << c.text << "'";
}

TEST(StorageText, LinesKeepTheGoodOnesAndSayWhenAnyWasBad) {
    // The first key has a slash and the second value a space, so both need escaping to survive.
    const std::vector<std::pair<std::string, std::string>> items = {
        {escape("a/key"), encodeValue(7)}, {escape("b"), encodeValue("x y"s)}};
    std::vector<std::pair<std::string, std::string>> back;
    EXPECT_TRUE(parseLines(joinLines(items), back));
    EXPECT_EQ(back, items);

    back.clear();
    // Of six lines two are kept. The others lack a tab, have an empty key, have a second tab, or,
    // like "last", miss the closing newline, as a text cut short would. The result is false, yet
    // the good lines are still handed over.
    EXPECT_FALSE(parseLines("a\ti1\nno tab\n\tiempty name\nb\ti2\nc\ti3\td\nlast\ti4", back));
    const std::vector<std::pair<std::string, std::string>> kept = {{"a", "i1"}, {"b", "i2"}};
    EXPECT_EQ(back, kept);
}

}  // namespace
