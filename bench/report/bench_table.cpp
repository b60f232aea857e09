// bench-table: the performance targets next to what the benchmarks measured. Reads the
// JSON files the benchmark programs wrote (--benchmark_out), takes the median of the
// repetitions where there are several, and prints one line per target: the measured
// value, the target, how far from it (measured / target, or target / measured where more
// is better) and whether it is met. Usage: bench-table RESULTS.json...
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// The run of each benchmark by its name: the median of its repetitions, or its only run.
class Results {
  public:
    bool read(const std::string& file) {
        std::ifstream in(file);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        const json all = json::parse(withoutNonNumbers(text), nullptr, false);
        if (!all.is_object() || !all.contains("benchmarks") || !all["benchmarks"].is_array()) {
            std::cerr << "bench-table: " << file << ": not the output of a benchmark program\n";
            return false;
        }
        for (const json& run : all["benchmarks"]) {
            if (!run.is_object() || run.value("error_occurred", false)) continue;
            const std::string name = run.value("run_name", run.value("name", std::string()));
            const bool median = run.value("run_type", "") == "aggregate" &&
                                run.value("aggregate_name", "") == "median";
            const bool single = run.value("run_type", "iteration") == "iteration";
            if (median || (single && !runs_.count(name))) runs_[name] = run;
        }
        return true;
    }

    // The named counter (or "real_time" in microseconds) of every run whose name starts
    // with `prefix`, by run name.
    std::map<std::string, double> values(const std::string& prefix,
                                         const std::string& counter) const {
        std::map<std::string, double> found;
        for (const auto& [name, run] : runs_) {
            if (name.rfind(prefix, 0) != 0) continue;
            if (counter == "real_time") {
                if (run.contains("real_time") && run["real_time"].is_number())
                    found[name] = run["real_time"].get<double>() * microsPer(run);
            } else if (run.contains(counter) && run[counter].is_number()) {
                found[name] = run[counter].get<double>();
            }
        }
        return found;
    }

  private:
    // The programs write a spread of nothing (the variation of a counter that is 0 in
    // every repetition) as a bare NaN, which JSON does not have: read it as null.
    static std::string withoutNonNumbers(const std::string& text) {
        static const std::regex bare(R"(:\s*-?(NaN|nan|inf|Infinity)\b)");
        return std::regex_replace(text, bare, ": null");
    }
    static double microsPer(const json& run) {
        const std::string unit = run.value("time_unit", "ns");
        if (unit == "s") return 1e6;
        if (unit == "ms") return 1e3;
        if (unit == "us") return 1;
        return 1e-3;
    }
    std::map<std::string, json> runs_;
};

struct Measured {
    double value = 0;
    std::string where;  // the run it came from, when the row takes the worst of several
};

std::optional<Measured> worst(const std::map<std::string, double>& values, bool lessIsBetter) {
    std::optional<Measured> w;
    for (const auto& [name, value] : values)
        if (!w || (lessIsBetter ? value > w->value : value < w->value)) w = Measured{value, name};
    return w;
}

// The level number of a run name such as "BM_RunningFrame/36/iterations:480".
std::string levelOf(const std::string& runName) {
    const size_t slash = runName.find('/');
    if (slash == std::string::npos) return "";
    const size_t end = runName.find('/', slash + 1);
    return runName.substr(slash + 1, end == std::string::npos ? end : end - slash - 1);
}

struct Row {
    std::string measure;
    std::string unit;
    double scale;  // the measured value is divided by this for showing
    double target;
    bool lessIsBetter;
    std::optional<Measured> measured;
};

std::string number(double v) {
    char text[32];
    if (std::fabs(v) >= 100 || v == std::floor(v))
        std::snprintf(text, sizeof text, "%.0f", v);
    else if (std::fabs(v) >= 10)
        std::snprintf(text, sizeof text, "%.1f", v);
    else
        std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

void print(const Row& row) {
    const std::string comparison = row.lessIsBetter ? "<= " : ">= ";
    const std::string target = comparison + number(row.target) + " " + row.unit;
    std::printf("%-58s ", row.measure.c_str());
    if (!row.measured) {
        std::printf("%-14s %-14s %8s  %s\n", "-", target.c_str(), "-", "not measured");
        return;
    }
    const double value = row.measured->value / row.scale;
    const bool met = row.lessIsBetter ? value <= row.target : value >= row.target;
    std::string ratio = "-";
    if (row.target > 0 && value > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2fx",
                      row.lessIsBetter ? value / row.target : row.target / value);
        ratio = text;
    }
    const std::string shown = number(value) + " " + row.unit;
    std::printf("%-14s %-14s %8s  %s\n", shown.c_str(), target.c_str(), ratio.c_str(),
                met ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
    Results results;
    bool ok = argc > 1;
    for (int i = 1; i < argc; ++i)
        ok = results.read(argv[i]) && ok;
    if (argc <= 1) std::cerr << "usage: bench-table RESULTS.json...\n";

    auto level = [](const char* what, const std::optional<Measured>& m) {
        return std::string(what) + (m ? " (level " + levelOf(m->where) + ")" : "");
    };
    const auto heaviest = worst(results.values("BM_HeaviestLevelFrame", "p99_us"), true);
    const auto arena = worst(results.values("BM_ArenaFrameFortyAgainstForty", "p99_us"), true);
    const auto firstRunning = worst(results.values("BM_RunningFrame/1/", "mean_us"), true);
    const auto running = worst(results.values("BM_RunningFrame/", "mean_us"), true);
    // Frames that allocate: in steady play (the running-frame window of each level), and
    // over the whole level in play, where the run's end, the payout and the end sequence's
    // one-offs count too.
    const auto allocating = worst(results.values("BM_RunningFrame/", "allocFrames%"), true);
    const auto allocatingWhole =
        worst(results.values("BM_WholeLevelHeadless/", "allocFrames%"), true);
    const auto headless = worst(results.values("BM_WholeLevelHeadless/", "xRealTime"), false);
    const auto coldStart = worst(results.values("BM_WindowColdStart", "real_time"), true);
    const auto load = worst(results.values("BM_LoadLevelLongest", "mean_us"), true);
    const auto drawCalls = worst(results.values("BM_GameFrameDrawn/", "drawCalls"), true);

    const std::vector<Row> rows = {
        {"heaviest frame p99, longest level, 40 team-mates, end", "ms", 1000, 0.17, true, heaviest},
        {"heaviest frame p99, arena 40 against 40", "ms", 1000, 0.17, true, arena},
        {"running frame, main level 1", "us", 1, 50, true, firstRunning},
        {level("running frame, slowest main level", running), "us", 1, 50, true, running},
        {level("frames that allocate running, worst main level", allocating), "%", 1, 0, true,
         allocating},
        {level("... over a whole level, end included, worst", allocatingWhole), "%", 1, 0, true,
         allocatingWhole},
        {level("headless whole level, slowest main level", headless), "x real", 1, 2000, false,
         headless},
        {"window cold start to first frame", "ms", 1000, 150, true, coldStart},
        {"LoadLevel, longest level", "ms", 1000, 5, true, load},
        {"draw calls of a game frame, most", "", 1, 150, true, drawCalls},
    };
    std::printf("\n%-58s %-14s %-14s %8s\n", "measure (median of the repetitions)", "measured",
                "target", "ratio");
    for (const Row& row : rows)
        print(row);
    return ok ? 0 : 1;
}
