// bonerun-sim: plays the game without a display, driven by JSON requests.
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "game/game_content.hpp"
#include "sim/driver.hpp"
#include "sim/soak.hpp"

namespace {

int usage() {
    std::cerr << "usage: bonerun-sim [--content DIR] [--store PATH] [--script FILE]\n"
                 "                  [--analytics-log FILE]\n"
                 "       bonerun-sim --check-content DIR\n"
                 "       bonerun-sim --soak --store FILE [--levels N] [--seed S] [--content DIR]\n";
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
    std::cerr << problems.size() << " problem(s) in " << dir << '\n';
    return 1;
}

// A whole number for an option; false when it is not one.
bool wholeNumber(const std::string& text, uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
        out = std::stoull(text);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Status 1 when the soak found a stuck level or lost progress.
int soak(sim::SoakOptions options) {
    if (options.storePath.empty() || options.storePath == ":memory:") {
        std::cerr << "bonerun-sim: --soak needs --store FILE: a crash must have a file to lose\n";
        return 2;
    }
    return sim::runSoak(options, std::cout).ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string store = ":memory:", script, contentDir = BONERUN_CONTENT_DIR, analyticsLog;
    bool soaking = false, soakOptionGiven = false;
    sim::SoakOptions soakOptions;
    for (int i = 1; i < argc; ++i) {
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string check;
        if (!std::strcmp(argv[i], "--store")) {
            if (!value(store)) return usage();
        } else if (!std::strcmp(argv[i], "--script")) {
            if (!value(script)) return usage();
        } else if (!std::strcmp(argv[i], "--analytics-log")) {
            if (!value(analyticsLog)) return usage();
        } else if (!std::strcmp(argv[i], "--content")) {
            if (!value(contentDir)) return usage();
        } else if (!std::strcmp(argv[i], "--soak")) {
            soaking = true;
        } else if (!std::strcmp(argv[i], "--levels") || !std::strcmp(argv[i], "--seed")) {
            uint64_t& out = argv[i][2] == 'l' ? soakOptions.levels : soakOptions.seed;
            std::string text;
            if (!value(text) || !wholeNumber(text, out)) return usage();
            soakOptionGiven = true;
        } else if (!std::strcmp(argv[i], "--check-content")) {
            if (!value(check)) return usage();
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
    if (soaking) {
        soakOptions.storePath = store;
        soakOptions.contentDir = contentDir;
        return soak(soakOptions);
    }
    std::ios::sync_with_stdio(false);
    sim::Driver driver(store, contentDir);
    std::string logError;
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
