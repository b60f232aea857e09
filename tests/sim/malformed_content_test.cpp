/*
 * Spoils a copy of the shipped content in one way per case and checks that the problem is refused
 * with a short line naming the file. Each case runs twice, once through the program's content
 * checker and once through a driver's boot, and both must give the same text. The copy lives as
 * long as its SpoiltContent object, which applies the case's change when it is built. A last test
 * sends the same kind of over-deep JSON as a request instead of a file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "sim/driver.hpp"
#include "support/case_names.hpp"
#include "support/run_command.hpp"
#include "support/sim_program.hpp"
#include "support/text_lines.hpp"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, which matters when a case plants an invalid one. A file
// that cannot be opened reads as an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Puts `with` in place of the first `what` in a shipped file.
void replaceIn(const fs::path& path, const std::string& what, const std::string& with) {
    std::string text = readAll(path);
    size_t at = text.find(what);
    // The assertion leaves only this helper, not the test that called it. That is why the tests
    // ask HasFailure() once the content is built: otherwise they would go on with a file that was
    // never spoilt.
    ASSERT_NE(at, std::string::npos) << what << " not in " << path;
    writeAll(path, text.replace(at, what.size(), with));
}

// deep(3) gives "[[[]]]". The brackets balance, so the text is valid JSON and its depth is the
// only thing wrong with it.
std::string deep(int levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

void replaceWithFolder(const fs::path& path) {
    fs::remove(path);
    fs::create_directory(path);
}

// Root reads any file whatever its mode; no one reads the first page of their own memory.
void makeUnreadable(const fs::path& path) {
    // The link can be opened, but reading from offset 0 fails because nothing is mapped at address
    // zero. This exercises a failed read, as opposed to a missing file, and it needs Linux's
    // /proc.
    fs::remove(path);
    fs::create_symlink("/proc/self/mem", path);
}

struct MalformedCase {
    std::string name;
    std::function<void(const fs::path&)> spoil;  // given the content folder
    // Matched as a fragment, so what the program prints before or after it on the line is free to
    // change.
    std::string line;                            // the checker's line for it, and boot's
};

// Lets gtest show a case by its name; without it a failure would print the raw bytes of the
// struct.
void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<MalformedCase> malformedCases() {
    const int tooDeep = 1000000;  // enough to overflow any stack that walks it
    return {
        {"a colour nested a million levels",
         [=](const fs::path& d) {
             replaceIn(d / "templates/gate.json", "\"labelColor\": [1.0, 1.0, 1.0, 1.0]",
                       "\"labelColor\": " + deep(tooDeep));
         },
         "templates/gate.json: nests deeper than 64 levels (line 4)"},
        {"a level value nested too deep",
         [=](const fs::path& d) {
             replaceIn(d / "levels/main_01.json", "{", "{\"deep\": " + deep(tooDeep) + ",");
         },
         "levels/main_01.json: nests deeper than 64 levels (line 1)"},
        {"a clip file nested too deep",
         [=](const fs::path& d) { writeAll(d / "clips/character.json", deep(tooDeep)); },
         "clips/character.json: animation clips: not valid JSON: nests deeper than 64 levels (line "
         "1)"},
        {"remote config nested too deep",
         [=](const fs::path& d) {
             writeAll(d / "remote_config.json", "{\"AlwaysMeta\": " + deep(tooDeep) + "}");
         },
         "remote_config.json: nests deeper than 64 levels (line 1)"},
        {"remote config as a folder",
         [](const fs::path& d) { replaceWithFolder(d / "remote_config.json"); },
         "remote_config.json: is a folder, not a file"},
        {"a template file as a folder",
         [](const fs::path& d) { replaceWithFolder(d / "templates/pickups.json"); },
         "templates/pickups.json: is a folder, not a file"},
        {"the catalogue missing", [](const fs::path& d) { fs::remove(d / "catalogue.json"); },
         "catalogue.json: file not found"},
        {"an unreadable sounds file", [](const fs::path& d) { makeUnreadable(d / "sounds.json"); },
         "sounds.json: cannot read the file"},
        {"an unreadable remote config",
         [](const fs::path& d) { makeUnreadable(d / "remote_config.json"); },
         "remote_config.json: cannot read the file"},
        {"a manager file in Latin-1",
         [](const fs::path& d) {
             // The byte FC never occurs in valid UTF-8. The hex escape stops there because "n" is
             // not a hex digit; a letter from a to f in its place would be swallowed by the
             // escape.
             replaceIn(d / "game_manager.json", "{", "{\"note\": \"gr\xFCn\",");
         },
         "game_manager.json: is not valid UTF-8 (line 1)"},
        {"a long wrong colour quoted short",
         [](const fs::path& d) {
             // The 5000-letter string must come back as an opening quote, 59 letters and an
             // ellipsis, that is, cut after 60 characters. Quoted in full, it would break the
             // 400-byte limit on a line.
             replaceIn(d / "templates/gate.json", "\"labelColor\": [1.0, 1.0, 1.0, 1.0]",
                       "\"labelColor\": \"" + std::string(5000, 'x') + "\"");
         },
         "templates/gate.json: multiplierPrefab: labelColor: expected [r, g, b] or [r, g, b, a], "
         "got \"" +
             std::string(59, 'x') + "…"},
    };
}

// The shipped content, copied to a folder of its own and spoilt.
struct SpoiltContent {
    fs::path dir = fs::temp_directory_path() / ("bonerun-malformed-" + std::to_string(::getpid()));
    explicit SpoiltContent(const MalformedCase& c) {
        // Cases in one process share the folder name, so whatever an earlier one left is cleared
        // before the copy. Only one SpoiltContent may exist at a time in a process.
        fs::remove_all(dir);
        fs::copy(BONERUN_CONTENT_DIR, dir, fs::copy_options::recursive);
        c.spoil(dir);
    }
    ~SpoiltContent() {
        // With an error code remove_all reports failure instead of throwing; an exception leaving
        // a destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

class MalformedContent : public ::testing::TestWithParam<MalformedCase> {};

}  // namespace

TEST_P(MalformedContent, TheCheckerNamesTheFileOnOneShortLine) {
    SpoiltContent content(GetParam());
    ASSERT_FALSE(HasFailure());
    // Error output is folded into the captured text, so the line is found whichever stream it was
    // printed on.
    CommandResult check =
        runCommand(simProgram() + " --check-content " + content.dir.string() + " 2>&1");
    EXPECT_EQ(check.status, 1) << check.output;  // refused, not crashed
    int naming = 0;
    for (const std::string& line : linesOf(check.output)) {
        EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
        if (line.find(GetParam().line) != std::string::npos) ++naming;
    }
    // Exactly one line may match: none would mean the file is not named, and two would mean the
    // same fault is reported twice.
    EXPECT_EQ(naming, 1) << "no line with: " << GetParam().line << "\n" << check.output;
}

TEST_P(MalformedContent, BootRefusesItWithTheSameLine) {
    SpoiltContent content(GetParam());
    ASSERT_FALSE(HasFailure());
    sim::Driver driver(":memory:", content.dir.string());
    std::string reply = driver.handleLine(R"({"op":"boot"})");
    // With exceptions turned off, a reply that is not JSON gives a discarded value, which the next
    // check turns into an ordinary failure. The replies are cut to 400 characters so that an
    // overlong one does not flood the log.
    nlohmann::json body = nlohmann::json::parse(reply, nullptr, false);
    ASSERT_TRUE(body.is_object()) << reply.substr(0, 400);
    EXPECT_EQ(body["ok"], false) << reply.substr(0, 400);
    EXPECT_NE(body.value("error", "").find(GetParam().line), std::string::npos)
        << reply.substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedContent, ::testing::ValuesIn(malformedCases()),
                         ByCaseName());

// The driver is not booted, yet the error is about nesting and not about booting: the depth is
// checked while the line is parsed, before its op counts. The boot that follows must still work.
TEST(MalformedRequest, ADeepRequestLineIsRefusedAndTheDriverGoesOn) {
    sim::Driver driver(":memory:", BONERUN_CONTENT_DIR);
    nlohmann::json reply = nlohmann::json::parse(
        driver.handleLine("{\"op\": \"step\", \"frames\": " + deep(1000000) + "}"));
    EXPECT_EQ(reply["ok"], false);
    EXPECT_EQ(reply["error"], "request is not valid JSON: nests deeper than 64 levels (line 1)");
    EXPECT_EQ(nlohmann::json::parse(driver.handleLine(R"({"op":"boot"})"))["ok"], true);
}
