#pragma once
// One run of the game, as the window and the headless driver both host it: boots the
// application on a store that outlives it (so a second boot finds the first one's
// progress), steps its frames on a real or a simulated clock, and tears it down in the
// right order with the store flushed.
//
//   GameHost host(storePath, contentDir);
//   auto problems = host.boot(options);   // empty: booted
//   while (playing) host.step();
//   host.quit();
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"

class Application;
namespace platform {
class LocalServices;
class AnalyticsLogFile;
}  // namespace platform

enum class HostClock {
    Simulated,  // every frame is exactly one 60th of a second: a seed replays the same game
    Real,       // every frame is the wall time since the one before
};

struct HostOptions {
    uint64_t seed = 1;
    eng::Vec2 screen{1080, 1920};
    HostClock clock = HostClock::Simulated;
    // Keys written into the store before start-up, on top of the stored ones.
    std::map<std::string, int32_t> storeInts;
    std::map<std::string, std::string> storeStrings;
    // Remote-configuration integers, on top of the content's own.
    std::map<std::string, int> remote;
    std::optional<double> sdkReadyAfter = 0.0;  // real seconds; none: never ready
    bool online = true;                         // the connectivity at start
    // The wall clock in seconds, read by the real clock (a steady clock when empty).
    std::function<double()> wallSeconds;
};

class GameHost {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // The store is opened at the first boot and kept for the next ones.
    GameHost(std::string storePath, std::string contentDir);
    // A host still running quits in order, so its store is flushed.
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    bool booted() const { return engine_ != nullptr; }
    // Boots the application; on bad content or config returns every problem and stays
    // unbooted. `editorValues` replace what the content says, by component and field.
    std::vector<std::string> boot(const HostOptions& options);
    std::vector<std::string> boot(const HostOptions& options, const nlohmann::json& editorValues);
    // The part of the next boot that needs no options: reads and checks the content and
    // the remote configuration, and opens the store. A front end may run it on another
    // thread while its window opens; the next boot() uses what it read. Returns the
    // problems as boot() would (and then that boot reads the content again).
    std::vector<std::string> prepare();
    // Quits the application. A crash skips the store's quit-time flush, and a file store
    // is reopened from disk at the next boot, as the next process would find it.
    void quit(bool crash = false);

    // The app going to the background or coming back: the game pauses and the ad network
    // hears it. Each change is heard once, however often the platform reports it (a phone
    // reports going to the background twice: the app event and the window minimised).
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // One frame on the host's clock.
    void step();
    // One frame of exactly `seconds` of wall time, whatever the host's clock.
    void step(double seconds);
    // Run around every frame, whoever steps it, across quits and boots: a bot moves the
    // pointer before, a window running a script draws after.
    void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
    void setAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }

    // Writes what the game reports to analytics and the publisher to `path`, one JSON
    // line each, across every boot, the running one too. False (with `error`) when the
    // file cannot be opened.
    bool writeAnalyticsLog(const std::string& path, std::string& error);

    HostClock clock() const { return clock_; }
    eng::KeyValueStore& store() { return *store_; }
    eng::Engine& engine() { return *engine_; }
    platform::LocalServices& services() { return *services_; }
    Application& application() { return *app_; }

  private:
    struct Prepared;
    void shutDown();
    void frame(double seconds);
    double wallNow() const;

    std::string storePath_;
    bool paused_ = false;
    std::string contentDir_;
    std::unique_ptr<eng::KeyValueStore> store_;
    std::unique_ptr<platform::AnalyticsLogFile> analyticsLog_;  // outlives the services
    std::unique_ptr<Prepared> prepared_;                        // for the next boot
    // Torn down in reverse: the game, then the services, then the engine.
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<platform::LocalServices> services_;
    std::unique_ptr<Application> app_;
    HostClock clock_ = HostClock::Simulated;
    std::function<double()> wallSeconds_;
    std::optional<double> lastFrameAt_;  // wall seconds of the previous frame
    std::function<void()> beforeFrame_;
    std::function<void()> afterFrame_;
};
