#pragma once
// The playthrough: a bot plays every level of the catalogue once (or once per seed), each
// from a fresh store positioned on it — the main track in order, then the gem and team
// bonus tracks — and the report says per level how it went: won or lost, how long it took,
// the gems it paid, the runner's size at the finish, whether the boss was kicked and the
// size units the runner brought to the town. Makers read it to balance levels.
//
//   sim::PlaythroughOptions options;
//   options.contentDir = "content";
//   sim::PlaythroughReport report = sim::runPlaythrough(options, std::cerr);
//   sim::writePlaythroughTable(report, std::cout);
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class PlaythroughBot { Greedy, Straight, Random };
const char* playthroughBotName(PlaythroughBot bot);
std::optional<PlaythroughBot> playthroughBotNamed(std::string_view name);

struct PlaythroughOptions {
    std::string contentDir;
    PlaythroughBot bot = PlaythroughBot::Greedy;
    // Runs per level, each with its own seed for the game and the random finger.
    uint64_t seeds = 1;
    // Game seconds a level may take from the start tap to its outcome.
    double maxLevelSeconds = 600;
};

enum class LevelKind { Main, GemCollect, TeamCollect };
// "main", "gem", "team".
const char* levelKindName(LevelKind kind);

struct LevelRun {
    enum class Outcome { Won, Lost, Unfinished, NotPlayed };
    Outcome outcome = Outcome::NotPlayed;
    uint64_t seed = 0;
    double seconds = 0;  // from the start tap to the outcome
    int gems = 0;        // paid during the level, end bonus and boss bonus included
    // The runner's size as it left the track for the end of the level, or where it died.
    float height = 0, width = 0;
    bool bossKicked = false;
    int townUnits = 0;  // size units at the start of the town; 0 without a town
    std::string note;   // how it was lost, or why it was not played or did not end
};

struct LevelReport {
    std::string file;  // the level file, as the catalogue names it
    LevelKind kind = LevelKind::Main;
    int position = 0;  // 1-based, in its track
    std::vector<LevelRun> runs;

    int count(LevelRun::Outcome outcome) const;
    int bossKicks() const;
    // Means over the runs that were played.
    double meanSeconds() const;
    double meanGems() const;
    double meanHeight() const;
    double meanWidth() const;
    double meanTownUnits() const;
};

struct PlaythroughReport {
    std::string bot;
    uint64_t seeds = 1;
    std::vector<LevelReport> levels;
    // Why the playthrough could not play at all (content that does not boot).
    std::vector<std::string> problems;

    // Every run of a main level that ended lost or never ended, with its seed and note.
    std::vector<std::string> mainLevelsNotWon() const;
};

// Plays the catalogue; one progress line per run goes to `progress`.
PlaythroughReport runPlaythrough(const PlaythroughOptions& options, std::ostream& progress);

// The table, one row per level, then the summary and every main level not won.
void writePlaythroughTable(const PlaythroughReport& report, std::ostream& out);

// A chart of gems and seconds per level, losses marked: a self-contained SVG document.
void writePlaythroughChart(const PlaythroughReport& report, std::ostream& out);

}  // namespace sim
