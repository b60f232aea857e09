// bonerun-sim: plays the game without a display, driven by JSON requests.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "game/game_content.hpp"
#include "sim/driver.hpp"
#include "sim/playthrough.hpp"
#include "sim/soak.hpp"

namespace {

// Returns the exit status, so a caller can print the help and leave in one statement. Status 2
// stands for a command line or set-up that cannot be used, while 1 is left for a check or run that
// finished with a bad result.
int usage() {
    std::cerr << "usage: bonerun-sim [--content DIR] [--store PATH] [--script FILE]\n"
                 "                  [--analytics-log FILE]\n"
                 "       bonerun-sim --check-content DIR\n"
                 "       bonerun-sim --soak --store FILE [--levels N] [--seed S] [--content DIR]\n"
                 "       bonerun-sim --playthrough [--bot greedy|straight|random] [--seeds N]\n"
                 "                  [--svg FILE] [--content DIR]\n";
    return 2;
}

// Prints every problem of the content folder; status 1 when there are any.
int checkContent(const std::string& dir) {
    std::vector<std::string> problems = checkGameContent(dir);
    for (const std::string& p : problems)
        std::cout << p << '\n';
    if (problems.empty()) {
        std::cout << "content ok: " << dir << '\n';
        return 0;
    }
    // The count goes to stderr, so a script reading stdout gets just the problems.
    std::cerr << problems.size() << " problem(s) in " << dir << '\n';
    return 1;
}

// A whole number for an option; false when it is not one.
bool wholeNumber(const std::string& text, uint64_t& out) {
    // The digit test has to come before the conversion: std::stoull alone would read "12x" as 12
    // and wrap "-1" round to a huge number.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
        // Digits alone can still be too large: 99999999999999999999 does not fit in 64 bits, so
        // stoull throws and out keeps its old value.
        out = std::stoull(text);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Status 1 when the soak found a stuck level or lost progress.
int soak(sim::SoakOptions options) {
    // ":memory:" is the default that main gives the store, so leaving out --store ends here too.
    if (options.storePath.empty() || options.storePath == ":memory:") {
        std::cerr << "bonerun-sim: --soak needs --store FILE: a crash must have a file to lose\n";
        return 2;
    }
    return sim::runSoak(options, std::cout).ok() ? 0 : 1;
}

// The most runs of one level a playthrough takes.
constexpr uint64_t kMaxSeeds = 1000;

// Status 1 when a main level was lost or never ended, 2 when the content does not boot or
// the chart cannot be written.
int playthrough(const sim::PlaythroughOptions& options, const std::string& svgPath) {
    // Opened before the run, so a path that cannot be written is reported before any level is
    // played. Opening also empties a chart already at that path.
    std::ofstream svg;
    if (!svgPath.empty()) {
        svg.open(svgPath);
        if (!svg) {
            std::cerr << "bonerun-sim: cannot write the chart to '" << svgPath << "'\n";
            return 2;
        }
    }
    const sim::PlaythroughReport report = sim::runPlaythrough(options, std::cerr);
    // Written before the problems are looked at, so the table is printed even when the status is
    // 2.
    sim::writePlaythroughTable(report, std::cout);
    if (!report.problems.empty()) {
        // Nothing was played: no chart of it is left behind.
        if (svg.is_open()) {
            // Closed first because some systems refuse to delete an open file. The error_code form
            // of remove does not throw on a failed delete, and the status stays 2.
            svg.close();
            std::error_code ignored;
            std::filesystem::remove(svgPath, ignored);
        }
        return 2;
    }
    if (svg.is_open()) {
        sim::writePlaythroughChart(report, svg);
        // Closing flushes what is still buffered, so the test after it also catches a write that
        // fails late, as on a full disk. Testing before the close would miss that.
        svg.close();
        if (!svg) {
            std::cerr << "bonerun-sim: cannot write the chart to '" << svgPath << "'\n";
            return 2;
        }
    }
    return report.mainLevelsNotWon().empty() ? 0 : 1;
}

}  // namespace

// Reads all the options first, then refuses combinations that do not belong together, then runs
// one mode: playthrough, soak, or the driver fed by a script or stdin. Options may therefore come
// in any order; only --check-content acts as soon as it is read.
int main(int argc, char** argv) {
    std::string store = ":memory:", script, contentDir = BONERUN_CONTENT_DIR, analyticsLog;
    // The "given" flags are needed because a value cannot show whether it was typed: "--store
    // :memory:" equals the default, yet --playthrough must still refuse it.
    bool soaking = false, soakOptionGiven = false, storeGiven = false;
    sim::SoakOptions soakOptions;
    bool playingThrough = false, playthroughOptionGiven = false;
    sim::PlaythroughOptions playthroughOptions;
    std::string svgPath;
    for (int i = 1; i < argc; ++i) {
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // Whatever follows is taken as it stands: "--store --soak" names a store "--soak".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string check;
        if (!std::strcmp(argv[i], "--store")) {
            if (!value(store)) return usage();
            storeGiven = true;
        } else if (!std::strcmp(argv[i], "--script")) {
            if (!value(script)) return usage();
        } else if (!std::strcmp(argv[i], "--analytics-log")) {
            if (!value(analyticsLog)) return usage();
        } else if (!std::strcmp(argv[i], "--content")) {
            if (!value(contentDir)) return usage();
        } else if (!std::strcmp(argv[i], "--soak")) {
            soaking = true;
        } else if (!std::strcmp(argv[i], "--levels") || !std::strcmp(argv[i], "--seed")) {
            // Index 2 is the first letter after the two dashes: 'l' for --levels, otherwise 's'
            // for --seed.
            uint64_t& out = argv[i][2] == 'l' ? soakOptions.levels : soakOptions.seed;
            std::string text;
            if (!value(text) || !wholeNumber(text, out)) return usage();
            soakOptionGiven = true;
        } else if (!std::strcmp(argv[i], "--playthrough")) {
            playingThrough = true;
        } else if (!std::strcmp(argv[i], "--bot")) {
            std::string name;
            if (!value(name)) return usage();
            auto bot = sim::playthroughBotNamed(name);
            if (!bot) {
                std::cerr << "bonerun-sim: --bot must be greedy, straight or random, not '" << name
                          << "'\n";
                return usage();
            }
            playthroughOptions.bot = *bot;
            playthroughOptionGiven = true;
        } else if (!std::strcmp(argv[i], "--seeds")) {
            std::string text;
            // The order matters: wholeNumber fills seeds, and the range tests then read it. 0 and
            // 1001 are both refused.
            if (!value(text) || !wholeNumber(text, playthroughOptions.seeds) ||
                playthroughOptions.seeds < 1 || playthroughOptions.seeds > kMaxSeeds) {
                std::cerr << "bonerun-sim: --seeds needs a whole number from 1 to " << kMaxSeeds
                          << "\n";
                return usage();
            }
            playthroughOptionGiven = true;
        } else if (!std::strcmp(argv[i], "--svg")) {
            if (!value(svgPath) || svgPath.empty()) return usage();
            playthroughOptionGiven = true;
        } else if (!std::strcmp(argv[i], "--check-content")) {
            if (!value(check)) return usage();
            // Returns at once, so options after it are never read and those before it have no
            // effect.
            return checkContent(check);
        } else {
            std::cerr << "bonerun-sim: unknown argument '" << argv[i] << "'\n";
            return usage();
        }
    }
    if (!soaking && soakOptionGiven) {
        std::cerr << "bonerun-sim: --levels and --seed are for --soak\n";
        return usage();
    }
    if (soaking && !analyticsLog.empty()) {
        std::cerr << "bonerun-sim: --analytics-log is not for --soak\n";
        return usage();
    }
    if (!playingThrough && playthroughOptionGiven) {
        std::cerr << "bonerun-sim: --bot, --seeds and --svg are for --playthrough\n";
        return usage();
    }
    if (playingThrough && (soaking || storeGiven || !script.empty() || !analyticsLog.empty())) {
        std::cerr << "bonerun-sim: --playthrough plays every level on a fresh store of its own"
                     " and takes no --soak, --store, --script or --analytics-log\n";
        return usage();
    }
    if (playingThrough) {
        playthroughOptions.contentDir = contentDir;
        return playthrough(playthroughOptions, svgPath);
    }
    if (soaking) {
        soakOptions.storePath = store;
        soakOptions.contentDir = contentDir;
        return soak(soakOptions);
    }
    // Has to come before the standard streams are used; every earlier path that prints has already
    // returned.
    std::ios::sync_with_stdio(false);
    sim::Driver driver(store, contentDir);
    std::string logError;
    // Done before the driver runs, so a log that cannot be set up ends the program before any
    // request is read.
    if (!analyticsLog.empty() &&
        !driver.session().host().writeAnalyticsLog(analyticsLog, logError)) {
        std::cerr << "bonerun-sim: " << logError << "\n";
        return 2;
    }
    if (script.empty()) {
        driver.run(std::cin, std::cout);
        return 0;
    }
    std::ifstream in(script);
    if (!in) {
        std::cerr << "bonerun-sim: cannot read script '" << script << "'\n";
        return 2;
    }
    driver.run(in, std::cout);
    return 0;
}
