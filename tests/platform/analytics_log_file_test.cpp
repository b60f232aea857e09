// The analytics log a maker reads: the reported events, one JSON line each, in order; a
// file that cannot be written is reported once and the game goes on.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics_log_file.hpp"
#include "services_fixture.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A line that is not one complete JSON value makes parse throw and fails the test, and so does a
// blank line. A file that cannot be opened reads as an empty list.
std::vector<nlohmann::json> readLines(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The process id keeps test runs going on at the same time out of each other's files. Only the
// path is built here; nothing is created on disk.
fs::path scratchFile(const std::string& name) {
    return fs::temp_directory_path() /
           ("bonerun-analytics-" + std::to_string(::getpid()) + "-" + name + ".jsonl");
}

}  // namespace

TEST(AnalyticsLogFile, KeepsAnalyticsAndThePublishersLevelReportsOnly) {
    struct Case {
        const char* entry;
        bool kept;
    };
    // The publisher cases show that the event name must match in full: levelCompleted is kept but
    // levelCompletedAnswer, which begins the same way, is not. The last case has a known event
    // name but no service, and that alone is enough to drop it.
    const Case cases[] = {
        {R"({"service":"analytics","event":"designEvent","name":"MetaLevelIndex_4"})", true},
        {R"({"service":"analytics","event":"customDimension","index":1,"value":"A"})", true},
        {R"({"service":"publisher","event":"levelStarted","level":3})", true},
        {R"({"service":"publisher","event":"levelCompleted","level":3})", true},
        {R"({"service":"publisher","event":"levelFailed","level":3})", true},
        {R"({"service":"publisher","event":"levelCompletedAnswer","level":3})", false},
        {R"({"service":"publisher","event":"interstitialAllowed","value":true})", false},
        {R"({"service":"ads","event":"showRewarded","placement":"Revive"})", false},
        {R"({"event":"designEvent"})", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalyticsLogFile::reported(nlohmann::json::parse(c.entry)), c.kept) << c.entry;
}

TEST_F(ServicesTest, TheLogFileHoldsEachReportedEventAsAJsonLineInOrder) {
    const fs::path path = scratchFile("order");
    {
        AnalyticsLogFile file(path.string());
        ASSERT_TRUE(file.ok()) << file.error();
        // The log is given the address of a local object, so it has to be detached with
        // setFile(nullptr) before the block ends. The block also closes the file before it is read
        // back.
        services.events().setFile(&file);
        services.publisher().levelStarted(2);
        // Leaves an entry in the log that the file must skip, so filtering is tested along with
        // order.
        services.ads().isRewardedAvailable();
        services.analytics().setCustomDimension1("C");
        services.analytics().designEvent("MetaLevelDuration", 4.5f);
        services.events().setFile(nullptr);
        services.analytics().designEvent("AfterTheFileWasLetGo");
    }
    const std::vector<nlohmann::json> lines = readLines(path);
    // Five calls were logged: the ads query is filtered out and the last event comes after the
    // detach, which leaves three lines. The assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              nlohmann::json::parse(R"({"service":"publisher","event":"levelStarted","level":2})"));
    EXPECT_EQ(lines[1]["value"], "C");
    EXPECT_EQ(lines[2]["name"], "MetaLevelDuration");
    EXPECT_EQ(lines[2]["value"], 4.5);
    // The driver's own list still has every event.
    EXPECT_EQ(services.events().size(), 5u);
    fs::remove(path);
}

TEST(AnalyticsLogFile, AFileThatCannotBeOpenedSaysSoAndOneThatFailsLaterWarnsOnce) {
    std::vector<std::string> warnings;
    eng::setLogSink([&](eng::LogLevel, std::string_view m) { warnings.emplace_back(m); });
    // The parent folder is never created, so opening the file fails whatever the user's rights
    // are.
    AnalyticsLogFile missing((scratchFile("none") / "no-such-folder" / "log.jsonl").string());
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("cannot open"), std::string::npos);
    const nlohmann::json event = {{"service", "analytics"}, {"event", "designEvent"}};
    // Writing to a file that never opened is silently ignored, because ok() and error() have
    // already told the caller.
    missing.write(event);
    EXPECT_TRUE(warnings.empty()) << "whoever asked for the file reports it";

    warnings.clear();
    AnalyticsLogFile full("/dev/full");  // opens, but every write fails
    ASSERT_TRUE(full.ok());
    for (int i = 0; i < 3; ++i)
        full.write(event);
    EXPECT_FALSE(full.ok());
    // Three failed writes give one warning: the first failure is reported and the later ones stay
    // quiet, so a full disk does not flood the log.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_NE(full.error().find("cannot write"), std::string::npos);
    eng::setLogSink({});
}
