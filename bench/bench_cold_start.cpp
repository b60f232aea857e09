// The window's cold start: the game program started as a player starts it, under SDL's
// offscreen driver with a silent sound device, until it has presented its first frame and
// gone. The time runs from the start of the process to its exit, so it holds the quit as
// well (the store flushed, the window closed): an upper bound on the time to first frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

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

void BM_WindowColdStartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path store = fs::temp_directory_path() /
                           ("bonerun-bench-cold-start-" + std::to_string(::getpid()) + ".db");
    for (auto _ : state) {
        fs::remove(store);  // a first start: no store yet
        const auto start = std::chrono::steady_clock::now();
        const int status =
            runQuietly({BONERUN_WINDOW_PROGRAM, "--frames", "1", "--store", store.string()});
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (status != 0) {
            const std::string error =
                "the window program failed (exit status " + std::to_string(status) + ")";
            state.SkipWithError(error.c_str());
            break;
        }
    }
    fs::remove(store);
}
BENCHMARK(BM_WindowColdStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
