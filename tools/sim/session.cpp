/*
 * Runs the game in-process as a chain of store, engine, services and application, each built on
 * the ones before it. Booting checks the content first and then builds that chain; stepping
 * advances it one fixed frame at a time with a hook on either side; a snapshot turns its state
 * into JSON. The store belongs to the session and not to a run, so saved keys carry over from one
 * boot to the next. Stepping an unbooted session does nothing, but tapping or taking a snapshot
 * needs a successful boot first.
 */
#include "sim/session.hpp"

#include "engine/core/log.hpp"
#include "platform/remote_config.hpp"
#include "sim/game_snapshot.hpp"

namespace sim {

using nlohmann::json;

Session::Session(std::string storePath, std::string contentDir)
    : storePath_(std::move(storePath)), contentDir_(std::move(contentDir)) {}

Session::~Session() {
    if (engine_) quit(false);
}

// Reuses the store left by an earlier run; it is opened anew only on the first boot or after a
// crash with a file store.
void Session::openStore() {
    if (!store_) store_ = std::make_unique<eng::KeyValueStore>(storePath_);
}

// Content and remote configuration are read before anything is opened or built, so a failure there
// leaves the store untouched. Call it on an unbooted session only: engine_ is replaced before
// services_ and app_, which were built on the previous engine.
std::vector<std::string> Session::boot(const BootRequest& request) {
    content::Problems problems;
    GameContent content = GameContent::load(contentDir_, problems);
    if (!problems.empty()) return problems.texts();
    // The content's remote configuration; what the script asks for goes on top.
    std::string remoteError;
    auto remote = platform::loadRemoteConfig(contentDir_ + "/remote_config.json", remoteError);
    if (!remoteError.empty()) return {remoteError};

    openStore();
    // Keys the script asks for go in before start-up, on top of the stored ones.
    for (auto& [key, value] : request.storeInts.items())
        store_->setInt(key, value.get<int32_t>());
    for (auto& [key, value] : request.storeStrings.items())
        store_->setString(key, value.get<std::string>());

    eng::EngineOptions options;
    options.seed = request.seed;
    options.screen = request.screen;
    options.simulation = true;
    engine_ = std::make_unique<eng::Engine>(*store_, options);

    platform::LocalServiceSettings settings;
    settings.publisher.readyAfter = request.sdkReadyAfter;
    settings.publisher.remote = std::move(remote);
    for (auto& [key, value] : request.remote.items())
        settings.publisher.remote[key] = value.get<int>();
    settings.online = request.online;
    services_ = std::make_unique<platform::LocalServices>(*engine_, settings);

    app_ = Application::create(*engine_, *services_, content, request.config, problems);
    // The engine already exists here, so it has to be torn down for booted() to report false. Keys
    // written to the store above stay there.
    if (!app_) {
        shutDown();
        return problems.texts();
    }
    return {};
}

// Ends a run without the engine's quit step and keeps store_. The pending lists are emptied so
// that the next run's first snapshot doesn't report this run's events.
void Session::shutDown() {
    app_.reset();
    services_.reset();
    engine_.reset();
    pendingSounds_ = json::array();
    pendingEvents_ = json::array();
    pendingHaptics_ = json::array();
}

void Session::quit(bool crash) {
    if (!engine_) return;
    if (crash) {
        // Stopped dead: no quit-time flush. A file store is reopened from disk, as the
        // next process would find it.
        shutDown();
        // An in-memory store has no disk copy to reopen, so the same object is kept and its keys
        // survive the crash.
        if (storePath_ != ":memory:") {
            store_->abandon();
            store_.reset();
        }
        return;
    }
    engine_->quit();
    shutDown();
}

// engine_ is tested before each frame, so a frame observer may quit the session and the loop ends.
// The before-frame hook must not, since engine_ is used right after it. 60 frames advance the game
// by one second.
void Session::step(uint64_t frames) {
    for (uint64_t i = 0; i < frames && engine_; ++i) {
        if (beforeFrame_) beforeFrame_();
        engine_->frame(kFrameSeconds);
        if (frameObserver_) frameObserver_();
    }
}

void Session::tap(eng::Vec2 screen) {
    eng::Pointer& p = engine_->world().pointer();
    p.press(screen);
    // The frame between press and release lets the game see the pointer down. A tap therefore
    // costs two frames, about 0.033 s, and runs the frame hooks twice.
    step(1);
    p.release(screen);
    step(1);
}

const std::set<std::string>& Session::fieldNames() {
    static const std::set<std::string> names{"frame",     "sceneTime", "realTime",    "timeScale",
                                             "gameState", "mode",      "gameManager", "level",
                                             "player",    "ui",        "texts",       "store",
                                             "events",    "sounds",    "haptics"};
    return names;
}

json Session::snapshot(const std::set<std::string>& fields, bool drain) {
    // An empty set selects every field. The names tested here have to match those in fieldNames().
    auto wanted = [&](const char* name) { return fields.empty() || fields.count(name) > 0; };
    const eng::Clock& clock = engine_->world().clock();
    json s = json::object();
    // The four clock values are written whatever was asked for: a query for "ui" alone still
    // returns them.
    s["frame"] = clock.frameCount();
    s["sceneTime"] = clock.sceneTime();
    s["realTime"] = clock.realTime();
    s["timeScale"] = clock.timeScale();
    const GameManager& gm = app_->gameManager();
    if (wanted("gameState")) s["gameState"] = gameStateName(gm.state);
    if (wanted("mode")) s["mode"] = gameModeName(gm.mode);
    if (wanted("gameManager")) s["gameManager"] = gameManagerSnapshot(gm);
    if (wanted("level")) s["level"] = levelSnapshot(gm.currentLevel.get());
    if (wanted("player")) s["player"] = playerSnapshot(gm.player.get());
    if (wanted("ui")) {
        json ui = json::object();
        for (auto& [name, node] : engine_->uiNames().all())
            ui[name] = node && node->activeInHierarchy();
        s["ui"] = ui;
    }
    if (wanted("texts")) {
        json texts = json::object();
        for (auto& [name, label] : app_->texts())
            if (label) texts[name] = label->text;
        s["texts"] = texts;
    }
    if (wanted("store")) {
        json ints = json::object(), strings = json::object();
        for (auto& [k, v] : store_->ints())
            ints[k] = v;
        for (auto& [k, v] : store_->strings())
            strings[k] = v;
        s["store"] = {{"ints", ints}, {"strings", strings}};
    }
    // The since-last-query lists gather here so that a peek loses nothing.
    for (json& e : services_->events().drain())
        pendingEvents_.push_back(std::move(e));
    for (const std::string& name : engine_->audio().drainStarted())
        pendingSounds_.push_back(name);
    for (const std::string& name : services_->localHaptics().drainPulses())
        pendingHaptics_.push_back(name);
    // A list is emptied only when it is both wanted and drained. If 3 sounds are pending and a
    // draining query names only "events", those 3 stay and appear in the next snapshot that
    // includes "sounds".
    auto emit = [&](const char* name, json& pending) {
        if (!wanted(name)) return;
        s[name] = pending;
        if (drain) pending = json::array();
    };
    emit("events", pendingEvents_);
    emit("sounds", pendingSounds_);
    emit("haptics", pendingHaptics_);
    return s;
}

}  // namespace sim
