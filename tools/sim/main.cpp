// bonerun-sim: plays the game without a display, driven by JSON requests.
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "game/game_content.hpp"
#include "sim/driver.hpp"

namespace {

// Returns 2 so that main can print the text and fail in one statement. Status 1 is kept for
// content problems, so a calling script can tell the two apart.
int usage() {
    std::cerr << "usage: bonerun-sim [--content DIR] [--store PATH] [--script FILE]\n"
                 "       bonerun-sim --check-content DIR\n";
    return 2;
}

// Prints every problem of the content folder; status 1 when there are any.
int checkContent(const std::string& dir) {
    // The problems go to stdout, one per line, and their count goes to stderr, so piped output
    // holds nothing but the list.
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

}  // namespace

int main(int argc, char** argv) {
    std::string store = ":memory:", script, contentDir = BONERUN_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        // Takes the word after the current option and moves i onto it, so the loop's own ++i then
        // steps past it: with --store at index 1, i becomes 2 here and 3 on the next round.
        // Returns false when the option is the last word.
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
        } else if (!std::strcmp(argv[i], "--content")) {
            if (!value(contentDir)) return usage();
        } else if (!std::strcmp(argv[i], "--check-content")) {
            if (!value(check)) return usage();
            // Leaves at once: later arguments are not looked at and no driver is built.
            return checkContent(check);
        } else {
            std::cerr << "bonerun-sim: unknown argument '" << argv[i] << "'\n";
            return usage();
        }
    }
    // Must come before any input or output of the run, because switching after the standard
    // streams have been used has no portable effect.
    std::ios::sync_with_stdio(false);
    sim::Driver driver(store, contentDir);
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
