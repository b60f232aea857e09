#pragma once
// One run of the application under the driver: boots it on the driver's store, steps
// frames of exactly 1/60 s, feeds the pointer and builds snapshots.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/engine.hpp"
#include "game/application.hpp"
#include "platform/local_services.hpp"

namespace sim {

struct BootRequest {
    uint64_t seed = 1;
    eng::Vec2 screen{1080, 1920};
    nlohmann::json storeInts = nlohmann::json::object();
    nlohmann::json storeStrings = nlohmann::json::object();
    nlohmann::json remote = nlohmann::json::object();
    std::optional<double> sdkReadyAfter = 0.0;  // nullopt: never ready
    bool online = true;
    nlohmann::json config = nlohmann::json::object();
};

class Session {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    Session(std::string storePath, std::string contentDir);
    ~Session();

    bool booted() const { return engine_ != nullptr; }
    // Boots the application; on bad content or config returns every problem and stays
    // unbooted.
    std::vector<std::string> boot(const BootRequest& request);
    // Quits the application; a crash skips the store's quit-time flush.
    void quit(bool crash);

    void step(uint64_t frames);
    // Called after every frame the session steps (the window draws there).
    void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
    // Called before every frame the session steps (a bot moves the pointer there).
    void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
    eng::Engine& engine() { return *engine_; }
    platform::LocalServices& services() { return *services_; }
    Application& application() { return *app_; }

    // The snapshot fields a query may name.
    static const std::set<std::string>& fieldNames();
    // Builds the snapshot (all fields when `fields` is empty). Draining takes the
    // since-last-query lists (events, sounds, haptics) out; peeking leaves them.
    nlohmann::json snapshot(const std::set<std::string>& fields, bool drain);

    // Taps the UI element at that screen point: a down frame, then an up frame.
    void tap(eng::Vec2 screen);

  private:
    void openStore();

    void shutDown();

    std::string storePath_;
    std::string contentDir_;
    std::unique_ptr<eng::KeyValueStore> store_;
    // Torn down in reverse: the game, then the services, then the engine.
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<platform::LocalServices> services_;
    std::unique_ptr<Application> app_;
    std::function<void()> frameObserver_;
    std::function<void()> beforeFrame_;
    nlohmann::json pendingSounds_ = nlohmann::json::array();
    nlohmann::json pendingEvents_ = nlohmann::json::array();
    nlohmann::json pendingHaptics_ = nlohmann::json::array();
};

}  // namespace sim
