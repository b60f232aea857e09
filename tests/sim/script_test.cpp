// Runs every driver script in tests/sim/scripts. Scripts are plain driver input; their
// expectations are comments, so the driver itself runs them unchanged:
//   #expect {"path.in.reply": value, ...}      the last reply has these values
//   #expect-event {"service": "...", ...}      the last reply's events hold a match
//   #expect-no-event {"service": "...", ...}   ... and hold none
// A first line "#overlay NAME" runs the script on the shipped content with the files of
// tests/sim/overlays/NAME laid over it (a level or a catalogue of the test's own).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim/condition.hpp"
#include "sim/driver.hpp"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    for (const auto& entry :
         fs::directory_iterator(fs::path(BONERUN_SOURCE_DIR) / "tests/sim/scripts"))
        if (entry.path().extension() == ".jsonl") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool matches(const json& event, const json& pattern) {
    for (auto& [key, value] : pattern.items())
        if (!event.contains(key) || event[key] != value) return false;
    return true;
}

bool hasEvent(const json& reply, const json& pattern) {
    if (!reply.contains("events")) return false;
    for (const json& e : reply["events"])
        if (matches(e, pattern)) return true;
    return false;
}

// The shipped content with an overlay's files on top, in a folder of its own.
fs::path contentWithOverlay(const std::string& name) {
    // One folder per test process: scripts sharing an overlay run side by side.
    fs::path dir =
        fs::temp_directory_path() / ("bonerun-overlay-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(BONERUN_CONTENT_DIR, dir, fs::copy_options::recursive);
    fs::copy(fs::path(BONERUN_SOURCE_DIR) / "tests/sim/overlays" / name, dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return dir;
}

// The content a script runs on; an overlay's folder goes when the script is done.
struct ScriptContent {
    fs::path dir = BONERUN_CONTENT_DIR;
    bool temporary = false;
    explicit ScriptContent(std::istream& script) {
        std::string first;
        std::getline(script, first);
        script.seekg(0);
        const std::string tag = "#overlay ";
        if (first.rfind(tag, 0) != 0) return;
        dir = contentWithOverlay(first.substr(tag.size()));
        temporary = true;
    }
    ~ScriptContent() {
        std::error_code ignored;
        if (temporary) fs::remove_all(dir, ignored);
    }
};

}  // namespace

class DriverScript : public ::testing::TestWithParam<std::string> {};

TEST_P(DriverScript, MeetsItsExpectations) {
    fs::path path = fs::path(BONERUN_SOURCE_DIR) / "tests/sim/scripts" / GetParam();
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    ScriptContent content(in);
    sim::Driver driver(":memory:", content.dir.string());
    json last;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        SCOPED_TRACE(GetParam() + ":" + std::to_string(number));
        auto expectation = [&](const char* tag) -> std::optional<json> {
            std::string prefix = std::string(tag) + " ";
            if (line.rfind(prefix, 0) != 0) return std::nullopt;
            json j = json::parse(line.substr(prefix.size()), nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "bad expectation: " << line;
            return j;
        };
        if (auto e = expectation("#expect")) {
            for (auto& [key, value] : e->items()) {
                const json* have = sim::resolvePath(last, key);
                ASSERT_NE(have, nullptr) << "no '" << key << "' in " << last.dump();
                EXPECT_EQ(*have, value) << key;
            }
        } else if (auto wanted = expectation("#expect-event")) {
            EXPECT_TRUE(hasEvent(last, *wanted))
                << wanted->dump() << " not in " << last.value("events", json()).dump();
        } else if (auto unwanted = expectation("#expect-no-event")) {
            EXPECT_FALSE(hasEvent(last, *unwanted))
                << unwanted->dump() << " in " << last.value("events", json()).dump();
        } else {
            std::string reply = driver.handleLine(line);
            if (reply.empty()) continue;
            last = json::parse(reply);
        }
    }
}

std::string testNameOf(const ::testing::TestParamInfo<std::string>& script) {
    std::string name = script.param.substr(0, script.param.find('.'));
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, DriverScript, ::testing::ValuesIn(scriptNames()), testNameOf);
