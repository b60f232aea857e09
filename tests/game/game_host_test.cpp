// The game host both front ends run: boot, frames on either clock, an orderly teardown,
// and progress kept on the store from one boot to the next.
#include "game/game_host.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/application.hpp"
#include "game/persistent_keys.hpp"
#include "platform/local_services.hpp"

namespace {

namespace fs = std::filesystem;

GameManager& gm(GameHost& host) {
    return host.application().gameManager();
}

// Steps until the first level waits for the start tap (at most 15 s of frames).
bool stepToStart(GameHost& host) {
    for (int i = 0; i < 900 && gm(host).state != GameManager::GameState::WaitingForStart; ++i)
        host.step();
    return gm(host).state == GameManager::GameState::WaitingForStart;
}

class StoreFolder {
  public:
    StoreFolder()
        : dir_(fs::temp_directory_path() / ("bonerun-host-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~StoreFolder() { fs::remove_all(dir_); }
    std::string file() const { return (dir_ / "store.db").string(); }

  private:
    fs::path dir_;
};

}  // namespace

TEST(GameHost, BootsStepsAndTearsDown) {
    GameHost host(":memory:", BONERUN_CONTENT_DIR);
    EXPECT_FALSE(host.booted());
    host.step();  // nothing to step yet
    ASSERT_EQ(host.boot(HostOptions{}), std::vector<std::string>{});
    ASSERT_TRUE(host.booted());
    EXPECT_FALSE(host.boot(HostOptions{}).empty()) << "a running game is not booted twice";
    for (int i = 0; i < 30; ++i)
        host.step();
    EXPECT_EQ(host.engine().world().clock().frameCount(), 30u);
    ASSERT_TRUE(stepToStart(host));
    host.quit();
    EXPECT_FALSE(host.booted());
    host.step();
    host.quit();  // quitting twice is harmless
    EXPECT_FALSE(host.booted());
}

// A phone reports going to the background twice (the app event and the window minimised):
// the ad network hears each change once, and a new boot starts unpaused.
TEST(GameHost, APauseIsHeardOnceHoweverOftenItIsReported) {
    GameHost host(":memory:", BONERUN_CONTENT_DIR);
    ASSERT_EQ(host.boot(HostOptions{}), std::vector<std::string>{});
    auto pausesHeard = [&host] {
        std::vector<bool> heard;
        for (const nlohmann::json& entry : host.services().events().entries())
            if (entry.value("event", "") == "applicationPause") heard.push_back(entry["paused"]);
        return heard;
    };
    host.setPaused(true);
    host.setPaused(true);
    host.setPaused(false);
    host.setPaused(false);
    host.setPaused(true);
    EXPECT_EQ(pausesHeard(), (std::vector<bool>{true, false, true}));
    host.quit();
    ASSERT_EQ(host.boot(HostOptions{}), std::vector<std::string>{});
    EXPECT_FALSE(host.paused());
}

TEST(GameHost, BadContentIsRefusedWithItsProblems) {
    GameHost host(":memory:", (fs::temp_directory_path() / "bonerun-host-no-content").string());
    EXPECT_FALSE(host.boot(HostOptions{}).empty());
    EXPECT_FALSE(host.booted());
    host.step();
}

// The window prepares the game on another thread while it opens, then boots it on its
// own: the game that comes up is the one a plain boot brings, and a second boot after a
// quit reads the content afresh.
TEST(GameHost, APreparedBootBringsUpTheSameGame) {
    auto framesToStart = [](GameHost& host) {
        EXPECT_TRUE(stepToStart(host));
        return host.engine().world().clock().frameCount();
    };
    GameHost plain(":memory:", BONERUN_CONTENT_DIR);
    ASSERT_EQ(plain.boot(HostOptions{}), std::vector<std::string>{});
    const uint64_t plainFrames = framesToStart(plain);

    GameHost prepared(":memory:", BONERUN_CONTENT_DIR);
    std::vector<std::string> problems{"not prepared"};
    std::thread([&] { problems = prepared.prepare(); }).join();
    EXPECT_EQ(problems, std::vector<std::string>{});
    ASSERT_EQ(prepared.boot(HostOptions{}), std::vector<std::string>{});
    EXPECT_EQ(framesToStart(prepared), plainFrames);
    EXPECT_EQ(gm(prepared).catalogue.currentLevelIndex, gm(plain).catalogue.currentLevelIndex);
    // Booted again on the store the first run left.
    plain.quit();
    prepared.quit();
    ASSERT_EQ(plain.boot(HostOptions{}), std::vector<std::string>{});
    ASSERT_EQ(prepared.boot(HostOptions{}), std::vector<std::string>{});
    EXPECT_EQ(framesToStart(prepared), framesToStart(plain));
}

TEST(GameHost, PreparingBadContentGivesTheProblemsBootWould) {
    GameHost host(":memory:", (fs::temp_directory_path() / "bonerun-host-no-content").string());
    const std::vector<std::string> problems = host.prepare();
    EXPECT_FALSE(problems.empty());
    EXPECT_EQ(host.boot(HostOptions{}), problems);
    EXPECT_FALSE(host.booted());
}

TEST(GameHost, EachClockTimesItsFrames) {
    struct Case {
        const char* name;
        HostClock clock;
        std::vector<double> wallAt;  // the wall clock when each frame is stepped
        std::vector<double> frame;   // the real time each frame then lasts
    };
    const double f = GameHost::kFrameSeconds;
    const Case cases[] = {
        {"simulated frames ignore the wall clock",
         HostClock::Simulated,
         {100, 100.5, 103},
         {f, f, f}},
        // The first frame has no frame before it; a 2 s hitch still counts in real time.
        {"real frames last the wall time between them",
         HostClock::Real,
         {100, 100.05, 100.15, 102.15},
         {f, 0.05, 0.1, 2.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double wall = 0;
        HostOptions options;
        options.clock = c.clock;
        options.wallSeconds = [&wall] { return wall; };
        GameHost host(":memory:", BONERUN_CONTENT_DIR);
        ASSERT_EQ(host.boot(options), std::vector<std::string>{});
        EXPECT_EQ(host.clock(), c.clock);
        const eng::Clock& clock = host.engine().world().clock();
        for (size_t i = 0; i < c.wallAt.size(); ++i) {
            wall = c.wallAt[i];
            double before = clock.realTime();
            host.step();
            EXPECT_NEAR(clock.realTime() - before, c.frame[i], 1e-9) << "frame " << i;
        }
    }
}

TEST(GameHost, AFrameOfGivenLengthIsWhereTheRealClockCountsOnFrom) {
    double wall = 50;
    HostOptions options;
    options.clock = HostClock::Real;
    options.wallSeconds = [&wall] { return wall; };
    GameHost host(":memory:", BONERUN_CONTENT_DIR);
    ASSERT_EQ(host.boot(options), std::vector<std::string>{});
    const eng::Clock& clock = host.engine().world().clock();
    host.step();
    wall = 51;
    host.step(GameHost::kFrameSeconds);  // a driver's frame, whatever the wall says
    EXPECT_NEAR(clock.realTime(), 2 * GameHost::kFrameSeconds, 1e-9);
    wall = 51.25;
    host.step();
    EXPECT_NEAR(clock.realTime(), 2 * GameHost::kFrameSeconds + 0.25, 1e-9);
}

TEST(GameHost, HooksRunAroundEveryFrameAcrossBoots) {
    GameHost host(":memory:", BONERUN_CONTENT_DIR);
    std::vector<std::string> calls;
    host.setBeforeFrame([&] { calls.push_back("before"); });
    host.setAfterFrame([&] { calls.push_back("after"); });
    ASSERT_EQ(host.boot(HostOptions{}), std::vector<std::string>{});
    host.step();
    host.quit();
    ASSERT_EQ(host.boot(HostOptions{}), std::vector<std::string>{});
    host.step(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after", "before", "after"}));
}

TEST(GameHost, ASecondBootOnTheSameStoreKeepsProgress) {
    enum class End { Quit, Crash, Destroyed };
    struct Case {
        const char* name;
        End end;        // how the first run ends
        bool sameHost;  // booted again on the same host, or on a new one (a new process)
    };
    const Case cases[] = {
        {"the same host booted again after a quit", End::Quit, true},
        {"the same host booted again after a crash", End::Crash, true},
        {"a new host after a quit", End::Quit, false},
        {"a new host after one destroyed while running", End::Destroyed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFolder folder;
        auto first = std::make_unique<GameHost>(folder.file(), BONERUN_CONTENT_DIR);
        ASSERT_EQ(first->boot(HostOptions{}), std::vector<std::string>{});
        ASSERT_TRUE(stepToStart(*first));
        // Progress as the game keeps it: the next level and the wallet.
        first->store().setInt(keys::LevelIndex, 1);
        first->store().setInt(keys::GemCount, 25);
        if (c.end == End::Quit) {
            first->quit();
            // The quit flushed the store into the database file itself.
            EXPECT_EQ(fs::file_size(folder.file() + "-wal"), 0u);
        }
        if (c.end == End::Crash) first->quit(true);
        std::unique_ptr<GameHost> second;
        if (c.sameHost) {
            second = std::move(first);
        } else {
            first.reset();
            second = std::make_unique<GameHost>(folder.file(), BONERUN_CONTENT_DIR);
        }
        ASSERT_EQ(second->boot(HostOptions{}), std::vector<std::string>{});
        ASSERT_TRUE(stepToStart(*second));
        EXPECT_EQ(second->store().getInt(keys::LevelIndex, 0), 1);
        EXPECT_EQ(gm(*second).catalogue.currentLevelIndex, 1);
        EXPECT_EQ(gm(*second).wallet.currentGemCount, 25);
        second->quit();
    }
}
