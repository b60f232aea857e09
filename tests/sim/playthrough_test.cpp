// The playthrough plays every level of a catalogue from a fresh store, main track first,
// and reports each level's outcome, time, gems, size, boss and town; its table and chart
// are what makers read, and a lost main level is named with the seed that lost it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/overlaid_content.hpp"
#include "sim/playthrough.hpp"
#include "support/run_command.hpp"
#include "support/sim_program.hpp"
#include "support/text_lines.hpp"

namespace fs = std::filesystem;
using sim::LevelKind;
using sim::LevelRun;
using Outcome = sim::LevelRun::Outcome;

namespace {

// Plays the content with default options apart from the folder and the number of seeds. Progress
// goes to a local stream and is dropped; the tests look only at the report.
sim::PlaythroughReport playthrough(const fs::path& content, uint64_t seeds = 1) {
    sim::PlaythroughOptions options;
    options.contentDir = content.string();
    options.seeds = seeds;
    std::ostringstream progress;
    return sim::runPlaythrough(options, progress);
}

// Builds a run by hand, so the table and chart tests need no simulation. Height and width are the
// same in every run, so they read 0.50 and 0.25 in a single row and in a mean alike. Only a lost
// run gets a note.
LevelRun runOf(Outcome outcome, uint64_t seed, double seconds, int gems, bool boss, int town) {
    LevelRun run;
    run.outcome = outcome;
    run.seed = seed;
    run.seconds = seconds;
    run.gems = gems;
    run.height = 0.5f;
    run.width = 0.25f;
    run.bossKicked = boss;
    run.townUnits = town;
    if (outcome == Outcome::Lost) run.note = "on the track: its width ran out";
    return run;
}

// `runs` is taken by value and moved in, so callers can pass a braced list.
sim::LevelReport levelOf(const std::string& file, LevelKind kind, int position,
                         std::vector<LevelRun> runs) {
    sim::LevelReport level;
    level.file = file;
    level.kind = kind;
    level.position = position;
    level.runs = std::move(runs);
    return level;
}

// Splits on any run of spaces, so rows can be compared cell by cell without their padding. A cell
// with a space in it counts as two words: the one heading "track" stands over "main 1", which
// makes a row longer than the heading line.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Every element opened is closed in order, and nothing sits outside the one <svg>;
// empty when the document is well formed, else what is wrong.
std::string markupFault(const std::string& svg) {
    // A stack of the names still open. For <svg><g><rect/></g></svg> it holds svg, then svg and g,
    // ignores the self-closing rect, and empties again as the two closing tags match.
    std::vector<std::string> open;
    // The scan starts at the root element, so an XML declaration in front of it is not mistaken
    // for a tag.
    size_t at = svg.find("<svg");
    if (at == std::string::npos) return "no <svg> element";
    bool closedRoot = false;
    while ((at = svg.find('<', at)) != std::string::npos) {
        // A tag is taken to end at the first '>', so the scan relies on attribute values that
        // contain none.
        const size_t end = svg.find('>', at);
        if (end == std::string::npos) return "a tag that never ends";
        const std::string tag = svg.substr(at + 1, end - at - 1);
        at = end + 1;
        // Tested before the tag is sorted into opening or closing, so any tag at all after the
        // root has closed is a fault.
        if (closedRoot) return "markup after </svg>";
        if (tag.empty()) return "an empty tag";
        if (tag[0] == '/') {
            const std::string name = tag.substr(1);
            if (open.empty() || open.back() != name) return "</" + name + "> closes nothing open";
            open.pop_back();
            // The root went onto the stack first, so the stack can only empty when the root itself
            // closes.
            closedRoot = open.empty();
        } else if (tag.back() != '/') {
            // The name ends at the first space or newline; with neither, find_first_of gives npos
            // and substr takes the whole tag, as for <title>.
            open.push_back(tag.substr(0, tag.find_first_of(" \n")));
        }
    }
    if (!open.empty()) return "<" + open.back() + "> is never closed";
    // Text may hold only escaped ampersands.
    for (size_t amp = svg.find('&'); amp != std::string::npos; amp = svg.find('&', amp + 1)) {
        // In "&amp;" the semicolon is 4 characters after the ampersand. The limit of 8 leaves room
        // for longer entities, while an ampersand in plain text is caught when its next semicolon
        // is far off or absent.
        const size_t semi = svg.find(';', amp);
        if (semi == std::string::npos || semi - amp > 8) return "a bare '&'";
    }
    return "";
}

}  // namespace

TEST(Playthrough, LostMainLevelIsNamedAndTheBonusLevelStillPlays) {
    OverlaidContent content("outcome_death", "playthrough");
    const sim::PlaythroughReport report = playthrough(content.dir);
    // front() is evaluated only when the assertion fails, and then the list has at least one
    // entry.
    ASSERT_TRUE(report.problems.empty()) << report.problems.front();
    // Fatal, because the references below index into the list.
    ASSERT_EQ(report.levels.size(), 2u);
    const sim::LevelReport& main = report.levels[0];
    EXPECT_EQ(main.file, "outcome_gems_then_gates.json");
    EXPECT_EQ(main.kind, LevelKind::Main);
    ASSERT_EQ(main.runs.size(), 1u);
    EXPECT_EQ(main.runs[0].outcome, Outcome::Lost);
    EXPECT_EQ(main.runs[0].note, "on the track: its width ran out");
    // More than a second of play shows that the level was really run and lost on the way, not
    // given up at the start.
    EXPECT_GT(main.runs[0].seconds, 1.0);
    EXPECT_FALSE(main.runs[0].bossKicked);

    const sim::LevelReport& bonus = report.levels[1];
    EXPECT_EQ(bonus.file, "outcome_bonus_gems.json");
    EXPECT_EQ(bonus.kind, LevelKind::GemCollect);
    // The bonus level is second in the report but has position 1, because positions are counted
    // within a track.
    EXPECT_EQ(bonus.position, 1);
    ASSERT_EQ(bonus.runs.size(), 1u);
    EXPECT_EQ(bonus.runs[0].outcome, Outcome::Won);
    EXPECT_GT(bonus.runs[0].gems, 0);

    // Each entry gives the file, then track, position and seed in brackets, then the outcome and
    // its note, which is enough to play the lost run again.
    const std::vector<std::string> notWon = report.mainLevelsNotWon();
    ASSERT_EQ(notWon.size(), 1u);
    EXPECT_EQ(
        notWon[0],
        "outcome_gems_then_gates.json (main 1, seed 1): lost on the track: its width ran out");
}

TEST(Playthrough, EachSeedPlaysTheLevelAgainFromAFreshStore) {
    OverlaidContent content("outcome_win", "playthrough");
    const sim::PlaythroughReport twice = playthrough(content.dir, 2);
    // The yardstick for the two-seed report: it holds seed 1 alone, so it is compared with the
    // first run of each level there. Gems or time that depended on more than the seed would make
    // the two differ.
    const sim::PlaythroughReport once = playthrough(content.dir, 1);
    ASSERT_EQ(twice.levels.size(), 2u);
    ASSERT_EQ(once.levels.size(), 2u);
    for (size_t i = 0; i < twice.levels.size(); ++i) {
        const sim::LevelReport& level = twice.levels[i];
        ASSERT_EQ(level.runs.size(), 2u) << level.file;
        EXPECT_EQ(level.count(Outcome::Won), 2) << level.file;
        EXPECT_EQ(level.runs[0].seed, 1u);
        EXPECT_EQ(level.runs[1].seed, 2u);
        // Nothing carries over from the run before: a second run pays its own gems and
        // takes as long as the same seed played alone.
        EXPECT_GT(level.runs[1].gems, 0) << level.file;
        EXPECT_EQ(level.runs[0].gems, once.levels[i].runs[0].gems) << level.file;
        EXPECT_DOUBLE_EQ(level.runs[0].seconds, once.levels[i].runs[0].seconds) << level.file;
    }
    EXPECT_TRUE(twice.mainLevelsNotWon().empty());
}

TEST(Playthrough, BonusTrackWithoutAPositionIsReportedAsNotPlayed) {
    OverlaidContent content("outcome_win", "playthrough");
    nlohmann::json catalogue = content.catalogue();
    // Bound by reference, so the change lands in `catalogue` itself; it reaches the disk only
    // through writeCatalogue, which must come before the playthrough. With every set's special
    // levels emptied, the bonus level stays in the catalogue but has no place where it would be
    // played.
    for (nlohmann::json& set : catalogue["levelSets"])
        set["specialLevels"] = nlohmann::json::array();
    content.writeCatalogue(catalogue);
    const sim::PlaythroughReport report = playthrough(content.dir);
    // The bonus level keeps its entry although it cannot be reached, so a reader of the report
    // sees the gap with its reason.
    ASSERT_EQ(report.levels.size(), 2u);
    EXPECT_EQ(report.levels[0].runs[0].outcome, Outcome::Won);
    const LevelRun& bonus = report.levels[1].runs[0];
    EXPECT_EQ(bonus.outcome, Outcome::NotPlayed);
    EXPECT_EQ(bonus.note, "no level set position plays GemCollect levels");
}

TEST(PlaythroughTable, OneRunPerLevelShowsItsOutcomeAndItsNumbers) {
    // `seeds` is left at its default, which the heading checked below shows as "1 seed".
    sim::PlaythroughReport report;
    report.bot = "greedy";
    report.levels = {
        levelOf("main_01.json", LevelKind::Main, 1, {runOf(Outcome::Won, 1, 27.25, 39, true, 5)}),
        levelOf("main_02.json", LevelKind::Main, 2, {runOf(Outcome::Lost, 1, 12.5, 3, false, 0)}),
        levelOf("team_01.json", LevelKind::TeamCollect, 1,
                {runOf(Outcome::Won, 1, 34, 107, true, 0)}),
    };
    std::ostringstream out;
    sim::writePlaythroughTable(report, out);
    const std::vector<std::string> lines = linesOf(out.str());
    // Fatal, since the checks below read up to lines[5].
    ASSERT_GE(lines.size(), 6u) << out.str();
    EXPECT_EQ(lines[0], "playthrough: greedy bot, 1 seed, 3 levels");
    EXPECT_EQ(wordsOf(lines[1]),
              (std::vector<std::string>{"level", "track", "outcome", "seconds", "gems", "height",
                                        "width", "boss", "town"}));
    // 27.25 lies exactly between two values of one decimal and can be held exactly in binary, so
    // it is rounded to the even digit and shows as 27.2, not 27.3.
    EXPECT_EQ(wordsOf(lines[2]),
              (std::vector<std::string>{"main_01.json", "main", "1", "won", "27.2", "39", "0.50",
                                        "0.25", "yes", "5"}));
    EXPECT_EQ(wordsOf(lines[3]),
              (std::vector<std::string>{"main_02.json", "main", "2", "lost", "12.5", "3", "0.50",
                                        "0.25", "no", "0"}));
    EXPECT_EQ(wordsOf(lines[4])[0], "team_01.json");
    // The columns line up: every number ends where its heading does.
    EXPECT_EQ(lines[1].find("seconds") + 7, lines[2].find("27.2") + 4);
    // Equal lengths mean that the last column, town, ends under its heading too.
    EXPECT_EQ(lines[1].size(), lines[2].size());
    // Wins out of levels for each track; one with no levels, like gem here, still appears, as 0/0.
    EXPECT_EQ(lines[5], "playthrough: won main 1/2 gem 0/0 team 1/1");
    // The lost main level comes last, after the totals, where it is hard to miss at the end of a
    // long table.
    EXPECT_EQ(lines.back(),
              "playthrough: MAIN LEVEL NOT WON main_02.json (main 2, seed 1): lost on the track: "
              "its width ran out");
}

TEST(PlaythroughTable, SeveralSeedsGiveWinsOutOfRunsAndMeans) {
    sim::PlaythroughReport report;
    report.bot = "random";
    report.seeds = 3;
    report.levels = {
        levelOf("main_01.json", LevelKind::Main, 1,
                {runOf(Outcome::Won, 1, 30, 40, true, 6), runOf(Outcome::Lost, 2, 10, 5, false, 0),
                 runOf(Outcome::Won, 3, 35, 60, true, 9)}),
        levelOf("gem_01.json", LevelKind::GemCollect, 1,
                {runOf(Outcome::NotPlayed, 1, 0, 0, false, 0),
                 runOf(Outcome::NotPlayed, 2, 0, 0, false, 0),
                 runOf(Outcome::NotPlayed, 3, 0, 0, false, 0)})};
    std::ostringstream out;
    sim::writePlaythroughTable(report, out);
    const std::vector<std::string> lines = linesOf(out.str());
    ASSERT_GE(lines.size(), 5u) << out.str();
    EXPECT_EQ(lines[0], "playthrough: random bot, 3 seeds, 2 levels");
    // The means take in the lost run too: seconds (30 + 10 + 35) / 3 = 25.0, gems (40 + 5 + 60) /
    // 3 = 35.0 and town (6 + 0 + 9) / 3 = 5.0. Outcome and boss become counts, 2 of the 3 runs
    // each.
    EXPECT_EQ(wordsOf(lines[2]),
              (std::vector<std::string>{"main_01.json", "main", "1", "2/3", "won", "25.0", "35.0",
                                        "0.50", "0.25", "2/3", "5.0"}));
    // A level never played has no numbers to average.
    EXPECT_EQ(wordsOf(lines[3]), (std::vector<std::string>{"gem_01.json", "gem", "1", "0/3", "won",
                                                           "-", "-", "-", "-", "-", "-"}));
    // Of the three runs only seed 2 was lost, and the warning must name that seed and not just the
    // level.
    EXPECT_NE(out.str().find("MAIN LEVEL NOT WON main_01.json (main 1, seed 2)"),
              std::string::npos);
}

TEST(PlaythroughChart, IsWellFormedWithABarAndANamePerLevelAndLossesMarked) {
    sim::PlaythroughReport report;
    report.bot = "greedy";
    // The second file name holds an ampersand and angle brackets on purpose, to show that names
    // are escaped before they go into the markup.
    report.levels = {
        levelOf("main_01.json", LevelKind::Main, 1, {runOf(Outcome::Won, 1, 27, 39, true, 5)}),
        levelOf("rock & roll <2>.json", LevelKind::Main, 2,
                {runOf(Outcome::Lost, 1, 12, 3, false, 0)}),
        levelOf("gem_01.json", LevelKind::GemCollect, 1,
                {runOf(Outcome::Won, 1, 24, 72, false, 0)}),
    };
    std::ostringstream out;
    sim::writePlaythroughChart(report, out);
    const std::string svg = out.str();
    EXPECT_EQ(markupFault(svg), "") << svg;
    // Counts occurrences by searching again one character past each hit.
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("<title>"), 3u) << "a bar per level";
    EXPECT_EQ(count("class=\"loss\""), 1u) << "the one lost level is marked";
    // The lost level gets its point as well, so the line runs over all three levels.
    EXPECT_EQ(count("<circle"), 3u) << "a point of the seconds line per level";
    EXPECT_NE(svg.find(">main_01</text>"), std::string::npos);
    // The label drops ".json" and escapes the rest. Left as it is, "<2>" would read as an opening
    // tag, and markupFault would stop at the next closing tag because the names differ.
    EXPECT_NE(svg.find(">rock &amp; roll &lt;2&gt;</text>"), std::string::npos);
    for (const char* label : {"gems earned", "seconds played", "Playthrough: greedy bot"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
}

TEST(PlaythroughChart, EmptyReportIsStillAChart) {
    sim::PlaythroughReport report;
    report.bot = "straight";
    std::ostringstream out;
    sim::writePlaythroughChart(report, out);
    EXPECT_EQ(markupFault(out.str()), "") << out.str();
    // A mean or a scale worked out over no levels would divide zero by zero, which prints as "nan"
    // and would leave coordinates no viewer can draw.
    EXPECT_EQ(out.str().find("nan"), std::string::npos) << out.str();
}

namespace {

struct BadArguments {
    const char* name;
    // Pasted into the command line unquoted, so spaces separate the arguments.
    const char* arguments;
    const char* message;  // what stderr says before the usage
};

// Puts the case's name and its arguments into gtest's failure messages in place of raw bytes.
void PrintTo(const BadArguments& b, std::ostream* os) {
    *os << b.name << ": " << b.arguments;
}

// gtest builds the test's name from this, so each case needs a distinct name made of letters,
// digits or underscores only.
std::string nameOf(const ::testing::TestParamInfo<BadArguments>& p) {
    return p.param.name;
}

}  // namespace

class PlaythroughArguments : public ::testing::TestWithParam<BadArguments> {};

TEST_P(PlaythroughArguments, AreRefusedWithTheReasonAndTheUsage) {
    const std::string command = simProgram() + " " + GetParam().arguments + " 2>&1";
    const CommandResult run = runCommand(command);
    // Status 2, the same as in the two program tests below, where the playthrough cannot start
    // either.
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("bonerun-sim --playthrough [--bot greedy|straight|random]"),
              std::string::npos)
        << run.output;
    // A progress line beginning "playthrough: 1/" would be the sign that a level had been played,
    // so it must be absent.
    EXPECT_EQ(run.output.find("playthrough: 1/"), std::string::npos) << "nothing was played";
}

// The seed cases 0 and 1001 lie just outside the accepted range of 1 to 1000. "--bot" with nothing
// after it is expected to bring up the usage only, so its message is just "usage:".
INSTANTIATE_TEST_SUITE_P(
    CommandLine, PlaythroughArguments,
    ::testing::Values(BadArguments{"UnknownBot", "--playthrough --bot clever",
                                   "--bot must be greedy, straight or random, not 'clever'"},
                      BadArguments{"BotWithoutName", "--playthrough --bot", "usage:"},
                      BadArguments{"NoSeeds", "--playthrough --seeds 0",
                                   "--seeds needs a whole number from 1 to 1000"},
                      BadArguments{"SeedsNotANumber", "--playthrough --seeds many",
                                   "--seeds needs a whole number from 1 to 1000"},
                      BadArguments{"TooManySeeds", "--playthrough --seeds 1001",
                                   "--seeds needs a whole number from 1 to 1000"},
                      BadArguments{"BotWithoutPlaythrough", "--bot greedy",
                                   "--bot, --seeds and --svg are for --playthrough"},
                      BadArguments{"SvgWithoutPlaythrough", "--svg chart.svg",
                                   "--bot, --seeds and --svg are for --playthrough"},
                      BadArguments{"PlaythroughOnAStore", "--playthrough --store save.db",
                                   "--playthrough plays every level on a fresh store of its own"},
                      BadArguments{"PlaythroughAndSoak", "--playthrough --soak",
                                   "--playthrough plays every level on a fresh store of its own"}),
    nameOf);

TEST(PlaythroughProgram, ChartThatCannotBeWrittenStopsBeforePlaying) {
    // The folder does not exist, so the chart cannot be opened for writing. The program has to
    // find that out before it starts, not after playing every level.
    const std::string command = simProgram() + " --playthrough --svg no-such-folder/chart.svg 2>&1";
    const CommandResult run = runCommand(command);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("cannot write the chart to 'no-such-folder/chart.svg'"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("playthrough: 1/"), std::string::npos) << "nothing was played";
}

TEST(PlaythroughProgram, ContentThatDoesNotBootNamesItsProblemsAndLeavesNoChart) {
    const fs::path dir =
        fs::temp_directory_path() / ("bonerun-playthrough-empty-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Makes the test's own folder and an empty content folder inside it in one call. The chart's
    // path lies beside the content, in a folder that exists, so the boot is the only thing that
    // can fail.
    fs::create_directories(dir / "content");
    const fs::path chart = dir / "chart.svg";
    const CommandResult run =
        runCommand(simProgram() + " --playthrough --content " + (dir / "content").string() +
                   " --svg " + chart.string() + " 2>&1");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("playthrough: cannot boot: catalogue.json: file not found"),
              std::string::npos)
        << run.output;
    // No file may be left behind, as an empty chart could pass for a result. The checks here are
    // non-fatal, so the folder is removed even when one of them fails.
    EXPECT_FALSE(fs::exists(chart));
    fs::remove_all(dir);
}
