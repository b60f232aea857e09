// Plays each script of tests/sim/golden through the driver and compares every reply, byte
// for byte, with the transcript recorded beside it (NAME.script -> NAME.jsonl). A change
// that should not change the game (a faster skeleton, fewer allocations) must keep them.
//
// The transcripts are recorded on x86-64. The arm64 build runs this test under emulation
// against the same files: the same script on the same seed gives the same replies there.
//
// When the game is meant to play differently, record them again and review the diff:
//   make golden        (runs this test with BONERUN_RECORD_GOLDEN=1)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "overlaid_content.hpp"
#include "sim/driver.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kGolden = fs::path(BONERUN_SOURCE_DIR) / "tests/sim/golden";

std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kGolden))
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Transcript {
    std::vector<std::string> replies;
    std::vector<std::string> requests;  // the request behind each reply
};

// The replies of the driver to the script, one per request, on the shipped content or on
// the overlay its first line names ("#overlay town").
Transcript play(const std::vector<std::string>& script) {
    std::unique_ptr<OverlaidContent> overlay;
    const std::string directive = "#overlay ";
    if (!script.empty() && script[0].rfind(directive, 0) == 0)
        overlay = std::make_unique<OverlaidContent>(script[0].substr(directive.size()), "golden");
    sim::Driver driver(":memory:", overlay ? overlay->dir.string() : BONERUN_CONTENT_DIR);
    Transcript t;
    for (const std::string& line : script) {
        std::string reply = driver.handleLine(line);
        if (reply.empty()) continue;  // a comment or a blank line
        t.replies.push_back(std::move(reply));
        t.requests.push_back(line);
    }
    return t;
}

bool recording() {
    const char* value = std::getenv("BONERUN_RECORD_GOLDEN");
    return value && *value && std::string(value) != "0";
}

}  // namespace

class GoldenTranscript : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTranscript, RepliesMatchTheRecordedOnes) {
    const fs::path script = kGolden / (GetParam() + ".script");
    const fs::path recorded = kGolden / (GetParam() + ".jsonl");
    const Transcript now = play(linesOf(script));
    ASSERT_FALSE(now.replies.empty()) << script.filename() << " sends no requests";

    if (recording()) {
#if !defined(__x86_64__)
        FAIL() << "transcripts are recorded on x86-64 only; this build compares with them";
#endif
        std::ofstream out(recorded, std::ios::trunc);
        for (const std::string& reply : now.replies)
            out << reply << '\n';
        ASSERT_TRUE(out.good()) << "cannot write " << recorded.filename();
        return;
    }
    ASSERT_TRUE(fs::exists(recorded))
        << recorded.filename() << " is missing; record it with `make golden`";
    const std::vector<std::string> expected = linesOf(recorded);
    const size_t common = std::min(expected.size(), now.replies.size());
    for (size_t i = 0; i < common; ++i) {
        if (expected[i] == now.replies[i]) continue;
        // Where in the line they part, so a long snapshot reply shows the field at once.
        const auto parted = std::mismatch(expected[i].begin(), expected[i].end(),
                                          now.replies[i].begin(), now.replies[i].end());
        const size_t column = static_cast<size_t>(parted.first - expected[i].begin());
        const size_t from = column > 60 ? column - 60 : 0;
        FAIL() << recorded.filename().string() << ":" << i + 1 << ": the reply to "
               << now.requests[i] << " differs at column " << column + 1 << "\n  recorded: ..."
               << expected[i].substr(from, 160) << "\n  now:      ..."
               << now.replies[i].substr(from, 160)
               << "\nIf the game is meant to play differently, re-record with `make golden`.";
    }
    EXPECT_EQ(expected.size(), now.replies.size())
        << recorded.filename().string() << ": " << expected.size() << " replies recorded, "
        << now.replies.size() << " now (first extra or missing at line " << common + 1 << ")";
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenTranscript, ::testing::ValuesIn(scriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& script) {
                             std::string name = script.param;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
