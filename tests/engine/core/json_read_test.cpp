/*
 * Pins down what the JSON reader accepts and the words it refuses with. Text goes through
 * parseJsonText and files through readTextFile; both return an empty optional on failure and leave
 * the reason in the caller's error string, so the tests check the two together. The last test
 * covers the helpers that shorten long values for messages. The file cases rely on Linux paths
 * such as /proc and /dev.
 */
#include "engine/core/json_read.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The inner text adds no level of its own: nested(2) gives [[1]].
std::string nested(int levels, const std::string& inner = "1") {
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

// deepObjects(2) gives {"a": {"a": 1}}, so objects can be held to the same limit as arrays.
std::string deepObjects(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "{\"a\": ";
    return text + "1" + std::string(levels, '}');
}

// A file of its own in a folder that goes when the test is done.
struct Scratch {
    // The process id keeps test programs that run at the same time apart. Two Scratch objects in
    // one process would share the folder, and the first to go would delete it for both.
    fs::path dir = fs::temp_directory_path() / ("bonerun-json-read-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() {
        std::error_code ignored;
        // The overload with an error code does not report a failed removal by throwing, which
        // inside a destructor would end the program.
        fs::remove_all(dir, ignored);
    }
    fs::path write(const std::string& name, const std::string& text) const {
        // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of
        // this statement, so the file is complete before its path is returned.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
};

}  // namespace

TEST(JsonRead, RefusesWhatIsNotSoundJsonWithOneShortReason) {
    struct Case {
        const char* name;
        std::string text;
        std::string reason;  // what the error starts with; empty when the text parses
    };
    const Case cases[] = {
        {"as deep as allowed", nested(kMaxJsonDepth), ""},
        {"one level too deep", nested(kMaxJsonDepth + 1), "nests deeper than 64 levels (line 1)"},
        {"ten thousand levels", nested(10000), "nests deeper than 64 levels (line 1)"},
        {"deep objects", deepObjects(kMaxJsonDepth + 1), "nests deeper than 64 levels (line 1)"},
        {"objects as deep as allowed", deepObjects(kMaxJsonDepth), ""},
        {"brackets in a string do not count", "[\"" + std::string(100, '[') + "\"]", ""},
        {"deep object reported on its line",
         "{\"a\": \"[[[\",\n\"b\":\n" + nested(kMaxJsonDepth + 1),
         "nests deeper than 64 levels (line 3)"},
        {"multibyte text", "{\"name\": \"Grün 走\"}", ""},
        {"a stray continuation byte", "[1,\n\"\x80\"]", "is not valid UTF-8 (line 2)"},
        {"an overlong slash", "[\"\xC0\xAF\"]", "is not valid UTF-8 (line 1)"},
        {"an encoded surrogate", "[\"\xED\xA0\x80\"]", "is not valid UTF-8 (line 1)"},
        {"past the last code point", "[\"\xF4\x90\x80\x80\"]", "is not valid UTF-8 (line 1)"},
        {"a cut-off sequence", "[\"\xE2\x82", "is not valid UTF-8 (line 1)"},
        {"a syntax error", "[1,\n2,", "parse error at line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::optional<nlohmann::json> json = parseJsonText(c.text, error);
        if (c.reason.empty()) {
            EXPECT_TRUE(json) << error;
        } else {
            EXPECT_FALSE(json);
            // Only the start is compared, because a syntax error goes on with details after the
            // line number.
            EXPECT_TRUE(error.starts_with(c.reason)) << error;
        }
    }
}

TEST(JsonRead, AParseErrorQuotesWhatItReadShort) {
    std::string error;
    // The string is never closed, so the parser has read all 5000 letters when it fails; the
    // message must still stay short.
    EXPECT_FALSE(parseJsonText("[\"" + std::string(5000, 'x'), error));
    EXPECT_NE(error.find("last read: '\"xxx"), std::string::npos) << error;
    EXPECT_NE(error.find("…'"), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u) << error;
}

TEST(JsonRead, ParseEventsSeeEveryKeyWithItsDepth) {
    std::string error;
    std::vector<std::pair<int, std::string>> keys;
    auto json = parseJsonText(
        R"({"a": 1, "b": {"c": [2]}})", error,
        [&keys](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            // The depth is that of the object holding the key: 1 for "a" and "b", 2 for "c". Array
            // elements raise no key event.
            if (event == nlohmann::json::parse_event_t::key)
                keys.emplace_back(depth, parsed.get<std::string>());
            // Returning false would make the parser drop the value from the result.
            return true;
        });
    ASSERT_TRUE(json) << error;
    EXPECT_EQ(keys, (std::vector<std::pair<int, std::string>>{{1, "a"}, {1, "b"}, {2, "c"}}));
    EXPECT_EQ((*json)["b"]["c"][0], 2);
}

TEST(JsonRead, AFileIsReadOnlyWhenItIsAPlainReadableUtf8File) {
    Scratch scratch;
    fs::path good = scratch.write("good.json", "{\"a\": 1}");
    fs::path latin1 = scratch.write("latin1.json", "{\"a\":\n\"Gr\xFCn\"}");
    // One byte over the limit. Spaces are valid UTF-8, so size is the only reason to refuse it.
    fs::path big = scratch.write("big.json", std::string(kMaxTextFileBytes + 1, ' '));
    fs::create_directory(scratch.dir / "folder.json");
    // Root reads any file whatever its mode, but no one reads this one: its bytes at
    // offset 0 are the unmapped first page of the reader's own memory.
    fs::create_symlink("/proc/self/mem", scratch.dir / "unreadable.json");
    struct Case {
        const char* name;
        fs::path path;
        std::string error;
    };
    const Case cases[] = {
        {"a plain file", good, ""},
        {"a missing file", scratch.dir / "missing.json", "file not found"},
        {"a folder", scratch.dir / "folder.json", "is a folder, not a file"},
        {"a device", "/dev/null", "is not a plain file"},
        {"an unreadable file", scratch.dir / "unreadable.json", "cannot read the file"},
        {"a file that is not UTF-8", latin1, "is not valid UTF-8 (line 2)"},
        {"a file too large", big, "is larger than 8 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::optional<std::string> text = readTextFile(c.path, error);
        // The whole message is compared, and on success the error must still be empty.
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text.has_value(), c.error.empty());
    }
    std::string error;
    EXPECT_EQ(readTextFile(good, error), "{\"a\": 1}");
}

TEST(JsonRead, ShortTextCutsBetweenCharacters) {
    EXPECT_EQ(shortText("short"), "short");
    EXPECT_EQ(shortText(std::string(kQuoteLength, 'a')), std::string(kQuoteLength, 'a'));
    // The limit counts the bytes kept from the text; the ellipsis comes on top.
    EXPECT_EQ(shortText("abcdef", 3), "abc…");
    EXPECT_EQ(shortText("ab走cd", 3), "ab…");  // never half of the three bytes of 走
    // The quotes are put on after the cut, so the closing one survives.
    EXPECT_EQ(shortQuote(std::string(100, 'n')), "\"" + std::string(kQuoteLength, 'n') + "…\"");
    EXPECT_EQ(shortDump(nlohmann::json::parse(nested(3))), "[[[1]]]");
    // The dump is 102 bytes with its quotes. The cut keeps kQuoteLength of them, losing the
    // closing quote, and the ellipsis adds three bytes in UTF-8.
    EXPECT_EQ(shortDump(nlohmann::json(std::string(100, 'v'))).size(), kQuoteLength + 3);
}
