// The script runner fails every script that could pass without showing what it claims, and
// says where and why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "script_runner.hpp"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Small scripts of a test's own, in a folder that goes with the test.
struct ScriptFolder {
    fs::path dir =
        fs::temp_directory_path() / ("bonerun-script-runner-" + std::to_string(::getpid()));
    ScriptFolder() { fs::create_directories(dir); }
    ~ScriptFolder() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path write(const std::string& name, const std::string& text) const {
        fs::path path = dir / name;
        std::ofstream(path) << text;
        return path;
    }
};

// Boots, then runs one second of an `until` that wants 100 frames: it stops at frame 60.
const std::string kUnmetUntil =
    "{\"op\":\"boot\"}\n"
    "{\"op\":\"until\",\"cond\":\"frame>=100\",\"maxSeconds\":1}\n";

}  // namespace

TEST(ScriptRunner, FailsAScriptThatCouldPassWithoutShowingAnything) {
    struct Case {
        const char* file;
        std::string script;
        const char* fault;  // the one fault the runner reports
    };
    const Case cases[] = {
        {"misspelt.jsonl", "{\"op\":\"boot\"}\n#expect {\"frame\": 0}\n#expectt {\"frame\": 1}\n",
         "misspelt.jsonl:3: unknown directive '#expectt'"},
        {"refused.jsonl", "{\"op\":\"jump\"}\n{\"op\":\"boot\"}\n#expect {\"frame\": 0}\n",
         "refused.jsonl:1: refused (unknown op 'jump'): {\"op\":\"jump\"}"},
        // Checking something else of the reply does not excuse it.
        {"unmet.jsonl", kUnmetUntil + "#expect {\"seconds\": 1.0}\n",
         "unmet.jsonl:2: condition not met: {\"op\":\"until\""},
        {"checks_nothing.jsonl",
         "# Boots and steps.\n{\"op\":\"boot\"}\n{\"op\":\"step\",\"frames\":1}\n",
         "checks_nothing.jsonl: checks nothing"},
        // An expectation compares: a wrong value is named with the value seen.
        {"wrong_value.jsonl", kUnmetUntil + "#expect {\"met\": true}\n",
         "wrong_value.jsonl:3: 'met' is false, expected true"},
        {"overlay_late.jsonl", "{\"op\":\"boot\"}\n#expect {\"frame\": 0}\n#overlay town\n",
         "overlay_late.jsonl:3: #overlay belongs on the first line"},
        {"not_json.jsonl", "{\"op\":\"boot\"}\n#expect frame 0\n",
         "not_json.jsonl:2: #expect needs a JSON object"},
        {"names_nothing.jsonl", "{\"op\":\"boot\"}\n#expect {}\n",
         "names_nothing.jsonl:2: #expect needs a JSON object"},
    };
    ScriptFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_THAT(runDriverScript(folder.write(c.file, c.script)),
                    ElementsAre(HasSubstr(c.fault)));
    }
}

TEST(ScriptRunner, PassesAScriptThatExpectsItsRefusalsAndUnmetConditions) {
    ScriptFolder folder;
    const std::string script =
        "# A comment, an empty comment and a blank line are not directives.\n"
        "#\n"
        "\n" +
        kUnmetUntil +
        "#expect {\"met\": false, \"seconds\": 1.0}\n"
        "{\"op\":\"jump\"}\n"
        "#expect {\"ok\": false}\n"
        "{\"op\":\"query\",\"fields\":[\"events\"]}\n"
        "#expect {\"frame\": 60}\n"
        "#expect-event {\"service\": \"publisher\", \"event\": \"initialize\"}\n"
        "#expect-no-event {\"service\": \"publisher\", \"event\": \"levelStarted\"}\n";
    EXPECT_THAT(runDriverScript(folder.write("well_formed.jsonl", script)), IsEmpty());
}
