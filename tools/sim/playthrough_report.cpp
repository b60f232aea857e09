// The playthrough's table: one row per level with its outcome and means, aligned in
// columns a maker can read in a terminal, then the totals and every main level not won.
#include <algorithm>
#include <cstdio>
#include <ostream>

#include "sim/playthrough.hpp"

namespace sim {

namespace {

using Outcome = LevelRun::Outcome;

// Only won and lost runs count as played. Unfinished and not-played runs stay out of the means and
// the boss kicks, though they still count among a level's runs.
bool played(const LevelRun& run) {
    return run.outcome == Outcome::Won || run.outcome == Outcome::Lost;
}

// Listed on a line of its own after the table.
bool mainNotWon(const LevelReport& level, const LevelRun& run) {
    // A main level that was not played at all is not listed here. The table also uses this test to
    // place notes, so a run's note is printed once: on its not-won line or on a note line.
    return level.kind == LevelKind::Main &&
           (run.outcome == Outcome::Lost || run.outcome == Outcome::Unfinished);
}

// Averages one figure over the played runs. The cast lets `value` return an int or a floating type
// alike. Runs of 30 s won, 50 s lost and one unfinished give 80 / 2 = 40.
template <class Value>
double meanOf(const std::vector<LevelRun>& runs, Value value) {
    double sum = 0;
    int count = 0;
    for (const LevelRun& run : runs)
        if (played(run)) {
            sum += static_cast<double>(value(run));
            ++count;
        }
    // With no run played this gives 0 instead of dividing zero by zero, so a caller that must tell
    // the two apart has to check the counts, as rowOf does.
    return count ? sum / count : 0;
}

// Prints with that many digits after the point: 12.34 with one decimal becomes "12.3". snprintf
// cuts off anything beyond 63 characters.
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Lost:
            return "lost";
        case Outcome::Unfinished:
            return "unfinished";
        case Outcome::NotPlayed:
            return "not played";
    }
    // Reached only by a value outside the cases above. With no default label, compilers that check
    // switches can warn when an outcome is added.
    return "?";
}

// A row's cells; numbers are means when the level was played more than once.
std::vector<std::string> rowOf(const LevelReport& level, uint64_t seeds) {
    // Both must hold: a level with two runs under one seed still gets ratios and means. It also
    // guarantees that runs.front() exists.
    const bool once = seeds == 1 && level.runs.size() == 1;
    const int runs = static_cast<int>(level.runs.size());
    // The boss cell divides by this and the outcome cell by all runs. With 3 won, 1 lost and 1
    // unfinished, the outcome reads "3/5 won" and the boss cell is out of 4.
    const int playedRuns = level.count(Outcome::Won) + level.count(Outcome::Lost);
    std::vector<std::string> row{
        level.file, std::string(levelKindName(level.kind)) + " " + std::to_string(level.position)};
    if (once)
        row.push_back(outcomeName(level.runs.front().outcome));
    else
        row.push_back(std::to_string(level.count(Outcome::Won)) + "/" + std::to_string(runs) +
                      " won");
    if (playedRuns == 0) {
        // Six dashes fill seconds, gems, height, width, boss and town, so the row keeps its nine
        // cells and a mean of 0 is not mistaken for a result.
        row.insert(row.end(), 6, "-");
        return row;
    }
    const int whole = once ? 0 : 1;  // a mean gets a decimal
    row.push_back(fixed(level.meanSeconds(), 1));
    row.push_back(fixed(level.meanGems(), whole));
    row.push_back(fixed(level.meanHeight(), 2));
    row.push_back(fixed(level.meanWidth(), 2));
    // For a single run the count is 0 or 1, so it reads as a yes or no.
    if (once)
        row.push_back(level.bossKicks() ? "yes" : "no");
    else
        row.push_back(std::to_string(level.bossKicks()) + "/" + std::to_string(playedRuns));
    row.push_back(fixed(level.meanTownUnits(), whole));
    return row;
}

// Names and words to the left, numbers to the right.
void writeRows(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
    // The first pass finds each column's widest cell, header included; the second pass pads to it.
    std::vector<size_t> widths;
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c) {
            // Columns are visited in order, so the list is never more than one entry short.
            if (widths.size() <= c) widths.push_back(0);
            widths[c] = std::max(widths[c], row[c].size());
        }
    for (const auto& row : rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            // The subtraction cannot wrap below zero, because the width is the maximum over these
            // same rows.
            const std::string pad(widths[c] - row[c].size(), ' ');
            if (c > 0) line += "  ";
            // Level, track and outcome are the first three columns; moving a column in the header
            // can change which side it is aligned to.
            line += c < 3 ? row[c] + pad : pad + row[c];
        }
        // If the line is all blanks, the search returns npos, which wraps to 0 when 1 is added,
        // and the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

}  // namespace

const char* levelKindName(LevelKind kind) {
    switch (kind) {
        case LevelKind::Main:
            return "main";
        case LevelKind::GemCollect:
            return "gem";
        case LevelKind::TeamCollect:
            return "team";
    }
    return "?";
}

int LevelReport::count(LevelRun::Outcome outcome) const {
    return static_cast<int>(std::count_if(runs.begin(), runs.end(),
                                          [&](const LevelRun& r) { return r.outcome == outcome; }));
}

// Requires a played run as well as the kick, so the count cannot exceed the won plus lost runs it
// is shown against.
int LevelReport::bossKicks() const {
    return static_cast<int>(std::count_if(
        runs.begin(), runs.end(), [](const LevelRun& r) { return played(r) && r.bossKicked; }));
}

// This and the four means below share meanOf, so they all average over the same runs and give 0
// when none was played.
double LevelReport::meanSeconds() const {
    return meanOf(runs, [](const LevelRun& r) { return r.seconds; });
}
double LevelReport::meanGems() const {
    return meanOf(runs, [](const LevelRun& r) { return r.gems; });
}
double LevelReport::meanHeight() const {
    return meanOf(runs, [](const LevelRun& r) { return r.height; });
}
double LevelReport::meanWidth() const {
    return meanOf(runs, [](const LevelRun& r) { return r.width; });
}
double LevelReport::meanTownUnits() const {
    return meanOf(runs, [](const LevelRun& r) { return r.townUnits; });
}

// Gives one line per run, not per level: a main level lost on three seeds yields three lines, in
// the order of the levels and their runs.
std::vector<std::string> PlaythroughReport::mainLevelsNotWon() const {
    std::vector<std::string> out;
    for (const LevelReport& level : levels) {
        for (const LevelRun& run : level.runs) {
            if (!mainNotWon(level, run)) continue;
            std::string line = level.file + " (main " + std::to_string(level.position) + ", seed " +
                               std::to_string(run.seed) + "): " + outcomeName(run.outcome);
            if (!run.note.empty()) line += " " + run.note;
            out.push_back(line);
        }
    }
    return out;
}

void writePlaythroughTable(const PlaythroughReport& report, std::ostream& out) {
    out << "playthrough: " << report.bot << " bot, " << report.seeds
        << (report.seeds == 1 ? " seed" : " seeds") << ", " << report.levels.size() << " levels\n";
    for (const std::string& problem : report.problems)
        out << "playthrough: " << problem << '\n';
    // These nine headings must stay in the order in which rowOf pushes its cells; a new column
    // needs a change there too, including its count of dashes.
    std::vector<std::vector<std::string>> rows{
        {"level", "track", "outcome", "seconds", "gems", "height", "width", "boss", "town"}};
    for (const LevelReport& level : report.levels)
        rows.push_back(rowOf(level, report.seeds));
    writeRows(rows, out);

    // Runs won out of runs played, per kind of level.
    out << "playthrough: won";
    for (LevelKind kind : {LevelKind::Main, LevelKind::GemCollect, LevelKind::TeamCollect}) {
        // The second number counts every run of the kind, unfinished and not played included. A
        // kind without levels prints 0/0.
        int won = 0, runs = 0;
        for (const LevelReport& level : report.levels)
            if (level.kind == kind) {
                won += level.count(Outcome::Won);
                runs += static_cast<int>(level.runs.size());
            }
        out << ' ' << levelKindName(kind) << ' ' << won << '/' << runs;
    }
    out << '\n';
    for (const LevelReport& level : report.levels)
        for (const LevelRun& run : level.runs)
            if (!run.note.empty() && !mainNotWon(level, run))
                out << "playthrough: note " << level.file << " seed " << run.seed << ": "
                    << outcomeName(run.outcome) << ", " << run.note << '\n';
    for (const std::string& line : report.mainLevelsNotWon())
        out << "playthrough: MAIN LEVEL NOT WON " << line << '\n';
}

}  // namespace sim
