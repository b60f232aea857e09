/*
 * Runs one game through a GameHost: boots it, steps frames, taps the screen and describes its
 * state as JSON. The host is either owned or borrowed, and the methods reach it through the same
 * reference. Events, sounds and haptics move from the game into pending lists at each snapshot,
 * and stay there until a draining snapshot asks for them or a quit clears them.
 */
#include "sim/session.hpp"

#include <nlohmann/json.hpp>

#include "game/application.hpp"
#include "platform/local_services.hpp"
#include "sim/game_snapshot.hpp"

namespace sim {

using nlohmann::json;

// owned_ must stay declared before host_: members are initialised in that order, and host_ binds
// to what owned_ points to.
Session::Session(std::string storePath, std::string contentDir)
    : owned_(std::make_unique<GameHost>(std::move(storePath), std::move(contentDir))),
      host_(*owned_) {}

// owned_ stays empty here, so the caller's host must outlive the session.
Session::Session(GameHost& host) : host_(host) {}

// A host of its own quits as it goes; someone else's host is theirs to quit.
Session::~Session() = default;

std::vector<std::string> Session::boot(const HostOptions& options, const json& config) {
    // Works on a copy, so the caller's options keep their clock while this boot always gets the
    // simulated one.
    HostOptions driven = options;
    driven.clock = HostClock::Simulated;
    return host_.boot(driven, config);
}

void Session::clearPending() {
    pendingSounds_.clear();
    pendingEvents_.clear();
    pendingHaptics_.clear();
}

void Session::quit(bool crash) {
    // Makes a second quit harmless, and leaves the pending lists alone when nothing was running.
    if (!host_.booted()) return;
    host_.quit(crash);
    // Otherwise the next game's first snapshot would report events and sounds of the one that
    // ended.
    clearPending();
}

// Asks before each frame whether the host is still booted, so the loop ends early if the game
// quits midway.
void Session::step(uint64_t frames) {
    for (uint64_t i = 0; i < frames && host_.booted(); ++i)
        host_.step(kFrameSeconds);
}

// The frame between press and release lets the game see the finger down; a tap therefore moves the
// game on by two frames.
void Session::tap(eng::Vec2 screen) {
    eng::Pointer& p = engine().world().pointer();
    p.press(screen);
    step(1);
    p.release(screen);
    step(1);
}

// Keep these names in step with the ones snapshot tests and writes.
const std::set<std::string>& Session::fieldNames() {
    static const std::set<std::string> names{"frame",     "sceneTime", "realTime",    "timeScale",
                                             "gameState", "mode",      "gameManager", "level",
                                             "player",    "ui",        "texts",       "store",
                                             "events",    "sounds",    "haptics",     "shop"};
    return names;
}

json Session::snapshot(const std::set<std::string>& fields, bool drain) {
    auto wanted = [&](const char* name) { return fields.empty() || fields.count(name) > 0; };
    const eng::Clock& clock = engine().world().clock();
    json s = json::object();
    // These four clock values go into every snapshot, even when `fields` does not name them.
    s["frame"] = clock.frameCount();
    s["sceneTime"] = clock.sceneTime();
    s["realTime"] = clock.realTime();
    s["timeScale"] = clock.timeScale();
    const GameManager& gm = application().gameManager();
    if (wanted("gameState")) s["gameState"] = gameStateName(gm.state);
    if (wanted("mode")) s["mode"] = gameModeName(gm.mode);
    if (wanted("gameManager")) s["gameManager"] = gameManagerSnapshot(gm);
    if (wanted("level")) s["level"] = levelSnapshot(gm.currentLevel.get());
    if (wanted("player")) s["player"] = playerSnapshot(gm.cast.player.get());
    if (wanted("shop")) s["shop"] = shopSnapshot(gm.ui.shop.get());
    if (wanted("ui")) {
        // A name whose node is gone is reported as false, whereas a text whose label is gone is
        // left out below.
        json ui = json::object();
        for (auto& [name, node] : engine().uiNames().all())
            ui[name] = node && node->activeInHierarchy();
        s["ui"] = ui;
    }
    if (wanted("texts")) {
        json texts = json::object();
        for (auto& [name, label] : application().texts())
            if (label) texts[name] = label->text;
        s["texts"] = texts;
    }
    if (wanted("store")) {
        // Starting from objects makes an empty store come out as {} and not as null.
        json ints = json::object(), strings = json::object();
        for (auto& [k, v] : host_.store().ints())
            ints[k] = v;
        for (auto& [k, v] : host_.store().strings())
            strings[k] = v;
        s["store"] = {{"ints", ints}, {"strings", strings}};
    }
    // The since-last-query lists gather here so that a peek loses nothing.
    for (json& e : services().events().drain())
        pendingEvents_.push_back(std::move(e));
    for (const std::string& name : engine().audio().drainStarted())
        pendingSounds_.push_back(name);
    for (const std::string& name : services().localHaptics().drainPulses())
        pendingHaptics_.push_back(name);
    // Only a list that was asked for is written and drained. A draining query for "events" alone
    // leaves sounds and haptics pending for a later one.
    auto emit = [&](const char* name, auto& pending) {
        if (!wanted(name)) return;
        s[name] = pending;
        if (drain) pending.clear();
    };
    emit("events", pendingEvents_);
    emit("sounds", pendingSounds_);
    emit("haptics", pendingHaptics_);
    return s;
}

}  // namespace sim
