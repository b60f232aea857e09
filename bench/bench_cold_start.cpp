// The window's cold start: the game program started as a player starts it, under SDL's
// offscreen driver with a silent sound device and no store yet, until it has presented its
// first frame. The program writes the moment of its first present and of the start of its
// quit on the monotonic clock, which this process shares; the time reported runs from just
// before the process is spawned to that first present. The quit (the sound device stopped,
// the store flushed, the window closed) is reported beside it, as is the whole run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs the program to its end, its output to /dev/null; its exit status, or -1.
int runQuietly(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

struct StartTimes {
    std::optional<Clock::time_point> firstFrame, quitBegun;
};

// The program's "first-frame-ns N" and "quit-begun-ns N" lines.
StartTimes readStartTimes(const fs::path& file) {
    StartTimes times;
    std::ifstream in(file);
    std::string key;
    long long ns = 0;
    while (in >> key >> ns) {
        const Clock::time_point at{std::chrono::nanoseconds(ns)};
        if (key == "first-frame-ns") times.firstFrame = at;
        if (key == "quit-begun-ns") times.quitBegun = at;
    }
    return times;
}

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void BM_WindowColdStartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string run = "bonerun-bench-cold-start-" + std::to_string(::getpid());
    const fs::path store = fs::temp_directory_path() / (run + ".db");
    const fs::path times = fs::temp_directory_path() / (run + ".times");
    double quitSeconds = 0, wholeSeconds = 0;
    for (auto _ : state) {
        fs::remove(store);  // a first start: no store yet
        fs::remove(times);
        const Clock::time_point start = Clock::now();
        const int status = runQuietly({BONERUN_WINDOW_PROGRAM, "--frames", "1", "--store",
                                       store.string(), "--start-times", times.string()});
        const Clock::time_point exited = Clock::now();
        const StartTimes read = readStartTimes(times);
        if (status != 0 || !read.firstFrame || !read.quitBegun) {
            const std::string error = status != 0 ? "the window program failed (exit status " +
                                                        std::to_string(status) + ")"
                                                  : "the window program wrote no start times";
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(secondsBetween(start, *read.firstFrame));
        quitSeconds += secondsBetween(*read.quitBegun, exited);
        wholeSeconds += secondsBetween(start, exited);
    }
    fs::remove(store);
    fs::remove(times);
    const double runs = static_cast<double>(state.iterations());
    if (runs > 0) {
        state.counters["quit_ms"] = 1000 * quitSeconds / runs;
        state.counters["toExit_ms"] = 1000 * wholeSeconds / runs;
    }
}
BENCHMARK(BM_WindowColdStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
