#include "sim/session.hpp"

#include "engine/core/log.hpp"

namespace sim {

using nlohmann::json;

Session::Session(std::string storePath) : storePath_(std::move(storePath)) {}

Session::~Session() {
    if (engine_) quit(false);
}

void Session::openStore() {
    if (!store_) store_ = std::make_unique<eng::KeyValueStore>(storePath_);
}

void Session::boot(const BootRequest& request) {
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
}

void Session::quit(bool crash) {
    if (!engine_) return;
    pendingSounds_ = json::array();
    if (crash) {
        // Stopped dead: no quit-time flush. A file store is reopened from disk, as the
        // next process would find it.
        engine_.reset();
        if (storePath_ != ":memory:") {
            store_->abandon();
            store_.reset();
        }
        return;
    }
    engine_->quit();
    engine_.reset();
}

void Session::step(uint64_t frames) {
    for (uint64_t i = 0; i < frames; ++i)
        engine_->frame(kFrameSeconds);
}

void Session::tap(eng::Vec2 screen) {
    eng::Pointer& p = engine_->world().pointer();
    p.press(screen);
    step(1);
    p.release(screen);
    step(1);
}

const std::set<std::string>& Session::fieldNames() {
    static const std::set<std::string> names{"frame",  "sceneTime", "realTime", "timeScale",
                                             "ui",     "texts",     "store",    "events",
                                             "sounds", "haptics"};
    return names;
}

json Session::snapshot(const std::set<std::string>& fields, bool drain) {
    auto wanted = [&](const char* name) { return fields.empty() || fields.count(name) > 0; };
    const eng::Clock& clock = engine_->world().clock();
    json s = json::object();
    s["frame"] = clock.frameCount();
    s["sceneTime"] = clock.sceneTime();
    s["realTime"] = clock.realTime();
    s["timeScale"] = clock.timeScale();
    if (wanted("ui")) {
        json ui = json::object();
        for (auto& [name, node] : engine_->uiNames().all())
            ui[name] = node && node->activeInHierarchy();
        s["ui"] = ui;
    }
    if (wanted("texts")) s["texts"] = json::object();
    if (wanted("store")) {
        json ints = json::object(), strings = json::object();
        for (auto& [k, v] : store_->ints())
            ints[k] = v;
        for (auto& [k, v] : store_->strings())
            strings[k] = v;
        s["store"] = {{"ints", ints}, {"strings", strings}};
    }
    if (wanted("events")) s["events"] = json::array();
    if (wanted("sounds")) {
        for (const std::string& name : engine_->audio().drainStarted())
            pendingSounds_.push_back(name);
        s["sounds"] = pendingSounds_;
        if (drain) pendingSounds_ = json::array();
    }
    if (wanted("haptics")) s["haptics"] = json::array();
    return s;
}

}  // namespace sim
