#pragma once
// The soak: bots play the game headless through thousands of levels on a file store, with
// the ad network misbehaving at random and the game killed now and then without its
// quit-time flush. It watches for what a long night of play would show: a level that
// never ends, progress that goes backwards, a saved value lost to a crash.
//
//   sim::SoakOptions options;
//   options.storePath = "soak.db";
//   sim::SoakResult result = sim::runSoak(options, std::cout);
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace sim {

struct SoakOptions {
    uint64_t levels = 2000;
    uint64_t seed = 1;
    // A file, so that a crash loses what a crash would; the soak starts on what it holds.
    std::string storePath;
    std::string contentDir;
    // Game seconds a level may take, from its start to the start of the next one.
    double stuckSeconds = 600;
    // Levels between two progress lines.
    uint64_t progressEvery = 50;
};

struct SoakResult {
    uint64_t played = 0, won = 0, lost = 0, crashes = 0;
    double gameSeconds = 0;
    // Each stuck level, backwards step or lost value, with what it takes to play it again.
    std::vector<std::string> faults;
    bool ok() const { return faults.empty(); }
};

// The store's contents, as a crash finds them.
struct StoredValues {
    std::map<std::string, int32_t> ints;
    std::map<std::string, std::string> strings;
};

// Every value of `before` that `after` lacks or holds differently, one line each; a key
// only `after` has is no loss.
std::vector<std::string> lostToACrash(const StoredValues& before, const StoredValues& after);

// Plays until `options.levels` levels have ended, or the game cannot boot. Writes a
// progress line every so often, then the summary.
SoakResult runSoak(const SoakOptions& options, std::ostream& out);

}  // namespace sim
