/*
 * Feeds sim::Driver JSON requests one line at a time and checks the reply to each. The requests
 * share one life cycle: a boot comes first, then steps, untils, presses and queries act on that
 * session, and a quit ends it. Most tests keep the store in memory; the one about crashes uses a
 * real file so that a second driver can read it back. One test runs the simulator program on a
 * script instead, and the press test reaches past the JSON into the engine to build its own
 * button.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "sim/driver.hpp"
#include "sim/send_line.hpp"
#include "support/run_command.hpp"
#include "support/sim_program.hpp"

using nlohmann::json;

namespace {

// Sends a request that must be refused and returns the reply's error text. The check is non-fatal,
// so a request that wrongly succeeds is recorded with its line and the caller goes on. A reply
// without an "error" key gives "", in which none of the expected words can be found.
std::string error(sim::Driver& d, const std::string& line) {
    json r = send(d, line);
    EXPECT_EQ(r["ok"], false) << line;
    return r.value("error", "");
}

}  // namespace

// Both tables run on one driver, so each case also shows that the refusals before it left the
// driver usable. The closing `quit` of the first table must still say "not booted", which proves
// that none of the refused boots took effect half way.
TEST(Driver, EveryMalformedRequestGetsAnErrorAndTheLoopGoesOn) {
    sim::Driver d(":memory:", BONERUN_CONTENT_DIR);
    struct Case {
        const char* request;
        const char* mentions;
    };
    // The store value 4294967296 is 2^32, one more than even an unsigned 32-bit integer can hold.
    // `mentions` is only a fragment of the error, so the wording around it can change.
    const Case cases[] = {
        {"not json", "JSON"},
        {"[1,2]", "object"},
        {R"({"frames":3})", "op"},
        {R"({"op":"dance"})", "unknown op"},
        {R"({"op":"step","frames":1})", "boot"},  // nothing booted yet
        {R"({"op":"boot","seed":-1})", "seed"},
        {R"({"op":"boot","screen":[1080]})", "screen"},
        {R"({"op":"boot","store":{"ints":{"LevelIndex":"seven"}}})", "LevelIndex"},
        {R"({"op":"boot","store":{"ints":{"Big":4294967296}}})", "32-bit"},
        {R"({"op":"boot","sdkReadyAfter":"soon"})", "sdkReadyAfter"},
        {R"({"op":"boot","colour":"red"})", "colour"},
        {R"({"op":"quit"})", "not booted"},
    };
    for (const Case& c : cases)
        EXPECT_NE(error(d, c.request).find(c.mentions), std::string::npos) << c.request;

    // Fatal, because the second table means nothing on a driver that is not booted: each request
    // would be refused for that reason and not for its own fault.
    ASSERT_EQ(send(d, R"({"op":"boot","seed":3})")["ok"], true);
    // `step` wants exactly one of `frames` and `seconds`, so giving neither and giving both draw
    // the same "either" error.
    const Case booted[] = {
        {R"({"op":"boot"})", "already booted"},
        {R"({"op":"step"})", "either"},
        {R"({"op":"step","frames":1,"seconds":1})", "either"},
        {R"({"op":"step","frames":-2})", "'frames' must be a whole number from 0"},
        {R"({"op":"step","frames":1.5})", "whole"},
        {R"({"op":"step","seconds":-1})", "seconds"},
        {R"({"op":"until","cond":"frame=>3"})", "path op value"},
        {R"({"op":"until","cond":"frame>three"})", "not a number"},
        {R"({"op":"until","cond":"frame 3"})", "op"},
        {R"({"op":"until","cond":"nowhere==1"})", "nowhere"},
        {R"({"op":"until","cond":"store.ints.Missing==1","maxSeconds":0.1})", "Missing"},
        {R"({"op":"pointer","phase":"sideways","x":1,"y":1})", "phase"},
        {R"({"op":"pointer","phase":"down","x":"left","y":1})", "'x'"},
        {R"({"op":"press","target":"nothingHere"})", "not found"},
        {R"({"op":"press"})", "target"},
        {R"({"op":"query","fields":["bogus"]})", "bogus"},
        {R"({"op":"query","fields":"store"})", "array"},
        {R"({"op":"quit","crash":"yes"})", "crash"},
    };
    for (const Case& c : booted)
        EXPECT_NE(error(d, c.request).find(c.mentions), std::string::npos) << c.request;
    // Frame 1 after a single step shows that the refused requests moved no time, not even the
    // `until` that names a missing key and allows 0.1 seconds.
    EXPECT_EQ(send(d, R"({"op":"step","frames":1})")["frame"], 1);  // still alive and well
    // Blank lines and lines starting with # give an empty string, not a JSON reply, so a script
    // reader can skip them.
    EXPECT_EQ(d.handleLine("   "), "");
    EXPECT_EQ(d.handleLine("# a comment"), "");
}

TEST(Driver, StepsOwnTheClockAndUntilStopsWhenTheConditionHolds) {
    sim::Driver d(":memory:", BONERUN_CONTENT_DIR);
    send(d, R"({"op":"boot"})");
    // Half a second makes 30 frames, so a frame lasts 1/60 of a second; the other numbers in this
    // test follow from that.
    json r = send(d, R"({"op":"step","seconds":0.5})");
    EXPECT_EQ(r["frame"], 30);
    EXPECT_NEAR(r["sceneTime"].get<double>(), 0.5, 1e-9);
    EXPECT_NEAR(r["realTime"].get<double>(), 0.5, 1e-9);
    r = send(d, R"({"op":"until","cond":"frame>=45","maxSeconds":5})");
    EXPECT_EQ(r["met"], true);
    // From frame 30 to frame 45 is 15 frames, and 15/60 is 0.25 seconds. The reply counts the time
    // spent in this request, not since boot.
    EXPECT_NEAR(r["seconds"].get<double>(), 0.25, 1e-9);
    r = send(d, R"({"op":"until","cond":"frame<0","maxSeconds":0.5})");
    // Running out of time is not an error: the reply says the condition was not met, after the
    // full half second.
    EXPECT_EQ(r["met"], false);
    EXPECT_NEAR(r["seconds"].get<double>(), 0.5, 1e-9);
    // 30 + 15 + 30 = 75 frames; the query itself adds none.
    EXPECT_EQ(send(d, R"({"op":"query","fields":["store"]})")["frame"], 75);
}

TEST(Driver, BootStoreKeysAreStoredAndSurviveQuitAndCrash) {
    // The process id in the folder name keeps test processes that run side by side off each
    // other's store.
    auto dir =
        std::filesystem::temp_directory_path() / ("bonerun-driver-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "store.db").string();
    {
        // The inner block ends this driver before another one opens the same file.
        sim::Driver d(path, BONERUN_CONTENT_DIR);
        send(
            d,
            R"({"op":"boot","store":{"ints":{"LevelIndex":7},"strings":{"SelectedSkin_Body":"skinBody-orange"}}})");
        json s = send(d, R"({"op":"query","fields":["store"]})");
        EXPECT_EQ(s["store"]["ints"]["LevelIndex"], 7);
        EXPECT_EQ(s["store"]["strings"]["SelectedSkin_Body"], "skinBody-orange");
        send(d, R"({"op":"quit","crash":true})");
        // This boot passes no store keys, so the 7 read back below can only come from what the
        // first boot stored.
        send(d, R"({"op":"boot"})");
        s = send(d, R"({"op":"query","fields":["store"]})");
        EXPECT_EQ(s["store"]["ints"]["LevelIndex"], 7);  // committed before the crash
        send(d, R"({"op":"quit"})");
    }
    sim::Driver again(path, BONERUN_CONTENT_DIR);  // a new process on the same file
    send(again, R"({"op":"boot"})");
    EXPECT_EQ(send(again, R"({"op":"query","fields":["store"]})")["store"]["ints"]["LevelIndex"],
              7);
    send(again, R"({"op":"quit"})");
    std::filesystem::remove_all(dir);
}

TEST(Driver, SameScriptSameRepliesEveryRun) {
    const char* script[] = {R"({"op":"boot","seed":9})", R"({"op":"step","seconds":1})",
                            R"({"op":"pointer","phase":"down","x":10,"y":20})",
                            R"({"op":"step","frames":3})", R"({"op":"query"})"};
    // The replies are joined into one string per run and compared whole, so a wall-clock time or
    // an unseeded random value in any of them would show up as a difference.
    std::string first, second;
    for (std::string* out : {&first, &second}) {
        sim::Driver d(":memory:", BONERUN_CONTENT_DIR);
        for (const char* line : script)
            *out += d.handleLine(line) + "\n";
    }
    EXPECT_EQ(first, second);
}

TEST(DriverProgram, RunsAScriptFileAndExitsCleanly) {
    std::string cmd =
        simProgram() + " --script " + BONERUN_SOURCE_DIR + "/tests/sim/scripts/basics.jsonl";
    CommandResult run = runCommand(cmd);
    // The script holds a request that is refused, and the program still exits with 0: a bad line
    // is answered, not treated as a failed run.
    EXPECT_EQ(run.status, 0);
    const std::string& out = run.output;
    std::istringstream lines(out);
    std::string line;
    std::vector<json> replies;
    // parse throws on anything that is not JSON, so a stray line in the output fails the test
    // here.
    while (std::getline(lines, line))
        replies.push_back(json::parse(line));
    ASSERT_EQ(replies.size(), 6u);  // comments and blank lines get no reply
    EXPECT_EQ(replies[0]["ok"], true);
    EXPECT_EQ(replies[1]["frame"], 120);
    EXPECT_EQ(replies[2]["ok"], false);  // the bad line in the middle
    EXPECT_EQ(replies[3]["met"], true);
    EXPECT_EQ(replies[4]["timeScale"], 1);
    EXPECT_EQ(replies[5]["ok"], true);
}

TEST(Driver, PressTapsANamedElementThroughTheSameHitTestingAsAFinger) {
    sim::Driver d(":memory:", BONERUN_CONTENT_DIR);
    send(d, R"({"op":"boot"})");
    send(d, R"({"op":"until","cond":"gameState==WaitingForStart","maxSeconds":5})");
    eng::Engine& e = d.session().engine();
    eng::World& w = e.world();
    eng::Node& canvas = w.createNode("canvas");
    canvas.add<eng::Canvas>().sortOrder = 50;
    eng::Node& panel = w.createNode("testButton", &canvas);
    panel.add<eng::UiRect>(eng::Vec2{0.5f, 0.25f}, eng::Vec2{300, 120});
    panel.add<eng::Image>();
    eng::Button& button = panel.add<eng::Button>();
    int taps = 0;
    button.onClick([&] { ++taps; });
    // The press and the `ui` query both look the panel up by this name, not by the name of its
    // node.
    e.uiNames().name("testButton", panel);

    json r = send(d, R"({"op":"press","target":"testButton"})");
    EXPECT_EQ(r["ok"], true) << r.dump();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(send(d, R"({"op":"query","fields":["ui"]})")["ui"]["testButton"], true);

    // Something on top takes the tap: the press is refused, as a finger would miss.
    eng::Node& cover = w.createNode("cover", &canvas);
    // Same first argument as the button's rectangle but 400 by 400 against 300 by 120, so the
    // cover hides the whole button.
    cover.add<eng::UiRect>(eng::Vec2{0.5f, 0.25f}, eng::Vec2{400, 400});
    cover.add<eng::Image>();
    EXPECT_NE(error(d, R"({"op":"press","target":"testButton"})").find("not interactable"),
              std::string::npos);
    // A covered button and a disabled one give the same error text, so the cover has to be gone,
    // and a frame played, before the next press can test the flag alone.
    w.destroy(cover);
    send(d, R"({"op":"step","frames":1})");

    button.interactable = false;
    EXPECT_NE(error(d, R"({"op":"press","target":"testButton"})").find("not interactable"),
              std::string::npos);
    // The flag is still false here, so "hidden" also shows that an inactive node is reported ahead
    // of one that is not interactable.
    panel.setActive(false);
    EXPECT_NE(error(d, R"({"op":"press","target":"testButton"})").find("hidden"),
              std::string::npos);
    EXPECT_EQ(send(d, R"({"op":"query","fields":["ui"]})")["ui"]["testButton"], false);
    // Still the one tap from the start: none of the three refused presses reached the handler.
    EXPECT_EQ(taps, 1);
}
