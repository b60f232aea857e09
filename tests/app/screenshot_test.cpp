// The window program run headless: a script drives the game, the last frame is saved.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include "support/run_command.hpp"

// Runs the program through the shell with a two-step script and checks what it leaves behind: the
// exit status, the script's replies in the output and the picture on disk. Standard error is
// merged into the output, so a failed check prints whatever the program complained about.
TEST(WindowProgram, SavesAScreenshotAfterAScript) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("bonerun-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path script = dir / "start.jsonl", shot = dir / "shot.png";
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // script is therefore complete on disk before the program starts and reads it.
    std::ofstream(script) << R"({"op":"until","cond":"gameState==WaitingForStart","maxSeconds":12})"
                          << "\n"
                          << R"({"op":"press","target":"panelStart"})"
                          << "\n";
    // The two variables in front of the command apply to this run alone. They select SDL's
    // offscreen video and dummy audio drivers, so the test needs neither a display nor a sound
    // device.
    std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") +
                      BONERUN_BINARY_DIR +
                      "/app/bonerun --store :memory: --size 180x320 --frames 5 --script " +
                      script.string() + " --screenshot " + shot.string() + " 2>&1";
    CommandResult run = runCommand(cmd);
    const std::string& out = run.output;
    // This has to come before the status check: on a machine without GL the run ends early, and
    // that should count as skipped, not failed.
    if (out.find("cannot create an OpenGL ES") != std::string::npos ||
        out.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL here: " << out;
    ASSERT_EQ(run.status, 0) << out;
    EXPECT_NE(out.find("\"ok\":true"), std::string::npos) << out;  // the script's replies
    std::ifstream png(shot, std::ios::binary);
    // Zeroed first, so a missing or short file leaves bytes that fail the comparison instead of
    // indeterminate ones.
    char signature[8] = {};
    png.read(signature, 8);
    // A PNG file opens with a byte that is not text and then the three letters, so the comparison
    // starts at index 1.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(fs::file_size(shot), 1000u);
    fs::remove_all(dir);
}

TEST(WindowProgram, SavesTheSpriteSheetForALookAtEveryPicture) {
    namespace fs = std::filesystem;
    fs::path sheet =
        fs::temp_directory_path() / ("bonerun-sheet-" + std::to_string(::getpid()) + ".png");
    std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") +
                      BONERUN_BINARY_DIR + "/app/bonerun --store :memory: --size 180x320 " +
                      "--sprite-sheet " + sheet.string() + " 2>&1";
    CommandResult run = runCommand(cmd);
    const std::string& out = run.output;
    if (out.find("cannot create an OpenGL ES") != std::string::npos ||
        out.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL here: " << out;
    ASSERT_EQ(run.status, 0) << out;
    std::ifstream png(sheet, std::ios::binary);
    // These bytes reach just past the picture's size: 8 of signature, 4 of chunk length and 4 of
    // chunk name put the width at 16, and its 4 bytes put the height at 20.
    char header[24] = {};
    png.read(header, 24);
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    // The width and height, big-endian after the header chunk's name: the whole atlas.
    auto number = [&](int at) {
        // Each char passes through uint8_t first, because a signed char of 0x80 or more would
        // spread its sign over the upper bits. The bytes 0, 0, 4, 0 give 4 << 8 = 1024.
        return (uint32_t(uint8_t(header[at])) << 24) | (uint32_t(uint8_t(header[at + 1])) << 16) |
               (uint32_t(uint8_t(header[at + 2])) << 8) | uint32_t(uint8_t(header[at + 3]));
    };
    EXPECT_EQ(number(16), 1024u);
    EXPECT_EQ(number(20), 2048u);
    fs::remove(sheet);
}

// Content the checker refuses stops the window at start, with the checker's lines on stderr.
TEST(WindowProgram, RefusesBadContentWithItsProblems) {
    namespace fs = std::filesystem;
    fs::path dir =
        fs::temp_directory_path() / ("bonerun-bad-content-" + std::to_string(::getpid()));
    // The copy below does not overwrite, so files left by an earlier process with the same id
    // would make it throw.
    fs::remove_all(dir);
    fs::copy(BONERUN_CONTENT_DIR, dir, fs::copy_options::recursive);
    // The reading stream is closed at the end of this statement, before the same file is opened
    // again for writing.
    nlohmann::json manager = nlohmann::json::parse(std::ifstream(dir / "game_manager.json"));
    // One list is emptied and everything else stays as shipped, so the refusal can be traced to
    // this one problem.
    manager["GameManager"]["pinataColors"] = nlohmann::json::array();
    std::ofstream(dir / "game_manager.json") << manager.dump(2);

    // The order of the redirections matters: standard error is first pointed at the captured
    // output, and only then is standard output thrown away. The other way round both would be
    // lost.
    std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") +
                      BONERUN_BINARY_DIR + "/app/bonerun --store :memory: --size 180x320 " +
                      "--frames 5 --content " + dir.string() + " 2>&1 >/dev/null";
    CommandResult run = runCommand(cmd);
    fs::remove_all(dir);
    const std::string& err = run.output;  // stderr alone
    if (err.find("cannot create an OpenGL ES") != std::string::npos ||
        err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL here: " << err;
    EXPECT_EQ(run.status, 1) << err;
    // The heading and the problem are matched as one piece, so this problem must be the first one
    // listed.
    EXPECT_NE(
        err.find("bonerun: the content cannot be used:\n"
                 "  game_manager.json: GameManager: pinataColors: needs at least one colour\n"),
        std::string::npos)
        << err;
}

// The cold-start benchmark reads these: the first present comes before the quit begins,
// and a file that cannot be written fails the run with its name.
TEST(WindowProgram, WritesWhenItsFirstFrameShowedAndItsQuitBegan) {
    namespace fs = std::filesystem;
    fs::path times =
        fs::temp_directory_path() / ("bonerun-start-times-" + std::to_string(::getpid()));
    // The prefix ends with the option that takes a path, so both runs below differ only in the
    // file they append.
    std::string prefix = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") +
                         BONERUN_BINARY_DIR + "/app/bonerun --store :memory: --size 180x320 " +
                         "--frames 2 --start-times ";
    CommandResult run = runCommand(prefix + times.string() + " 2>&1");
    const std::string& out = run.output;
    if (out.find("cannot create an OpenGL ES") != std::string::npos ||
        out.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL here: " << out;
    ASSERT_EQ(run.status, 0) << out;
    std::ifstream in(times);
    std::string firstKey, quitKey;
    // With no file to read, the extraction leaves these at 0, and the check for a positive first
    // time fails.
    long long firstNs = 0, quitNs = 0;
    in >> firstKey >> firstNs >> quitKey >> quitNs;
    EXPECT_EQ(firstKey, "first-frame-ns");
    EXPECT_EQ(quitKey, "quit-begun-ns");
    EXPECT_GT(firstNs, 0);
    EXPECT_LE(firstNs, quitNs);
    fs::remove(times);

    // The times file was removed just above, so this path lies under folders that do not exist and
    // cannot be opened for writing.
    const fs::path unwritable = times / "no-such-folder" / "times";
    CommandResult refused = runCommand(prefix + unwritable.string() + " 2>&1 >/dev/null");
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("cannot write the start times to '" + unwritable.string() + "'"),
              std::string::npos)
        << refused.output;
}
