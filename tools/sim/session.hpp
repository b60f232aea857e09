#pragma once
// The driver's side of one game: it boots the host on the driver's store, owns the clock
// (every frame exactly 1/60 s, whatever clock the host keeps), sets the hooks around each
// frame, taps the screen and builds snapshots.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/game_host.hpp"

namespace sim {

class Session {
  public:
    static constexpr double kFrameSeconds = GameHost::kFrameSeconds;

    // A session on a host of its own.
    Session(std::string storePath, std::string contentDir);
    // A session on someone else's host (the window runs scripts this way).
    explicit Session(GameHost& host);
    ~Session();

    bool booted() const { return host_.booted(); }
    // Boots the application; on bad content or config returns every problem and stays
    // unbooted. `config` holds editor values by component and field name.
    std::vector<std::string> boot(const HostOptions& options, const nlohmann::json& config);
    // Quits the application; a crash skips the store's quit-time flush.
    void quit(bool crash);

    void step(uint64_t frames);
    // Called after every frame of the host (the window draws there).
    void setFrameObserver(std::function<void()> observer) {
        host_.setAfterFrame(std::move(observer));
    }
    // Called before every frame of the host (a bot moves the pointer there); it stays
    // with the host when the session goes.
    void setBeforeFrame(std::function<void()> hook) { host_.setBeforeFrame(std::move(hook)); }
    GameHost& host() { return host_; }
    eng::Engine& engine() { return host_.engine(); }
    platform::LocalServices& services() { return host_.services(); }
    Application& application() { return host_.application(); }

    // The snapshot fields a query may name.
    static const std::set<std::string>& fieldNames();
    // Builds the snapshot (all fields when `fields` is empty). Draining takes the
    // since-last-query lists (events, sounds, haptics) out; peeking leaves them.
    nlohmann::json snapshot(const std::set<std::string>& fields, bool drain);

    // Taps the UI element at that screen point: a down frame, then an up frame.
    void tap(eng::Vec2 screen);

  private:
    void clearPending();

    std::unique_ptr<GameHost> owned_;
    GameHost& host_;
    // The since-last-query lists, gathered at every snapshot so that a peek loses nothing.
    std::vector<nlohmann::json> pendingEvents_;
    std::vector<std::string> pendingSounds_;
    std::vector<std::string> pendingHaptics_;
};

}  // namespace sim
