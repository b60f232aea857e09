/*
 * Runs the game for a front end, from boot through frames to quitting. boot() uses content read
 * ahead by prepare(), or calls it itself, then builds the engine on the store, the services on the
 * engine and the application on both; shutDown() releases them in the reverse order. Each step()
 * settles how long the frame lasts, by the chosen clock or by its argument, and frame() runs the
 * engine between two optional callbacks. The store is opened by the first successful prepare() and
 * survives an ordinary quit, so a later boot carries on with the same one.
 */
#include "game/game_host.hpp"

#include <chrono>
#include <nlohmann/json.hpp>

#include "game/application.hpp"
#include "game/game_content.hpp"
#include "platform/local_services.hpp"
#include "platform/remote_config.hpp"
#include "services/ads_controller.hpp"

// The content and remote configuration read ahead of a boot.
struct GameHost::Prepared {
    GameContent content;
    // Values from remote_config.json; boot() moves them into the service settings, so they serve
    // one boot.
    std::map<std::string, int, std::less<>> remote;
};

GameHost::GameHost(std::string storePath, std::string contentDir)
    : storePath_(std::move(storePath)), contentDir_(std::move(contentDir)) {}

GameHost::~GameHost() {
    quit();
}

bool GameHost::writeAnalyticsLog(const std::string& path, std::string& error) {
    // The new file is opened and tested before anything is replaced, so a failure leaves the
    // current log in use.
    auto file = std::make_unique<platform::AnalyticsLogFile>(path);
    if (!file->ok()) {
        error = file->error();
        return false;
    }
    // A running game switches to the new file before the old one closes.
    if (services_) services_->events().setFile(file.get());
    analyticsLog_ = std::move(file);
    return true;
}

std::vector<std::string> GameHost::boot(const HostOptions& options) {
    return boot(options, nlohmann::json::object());
}

std::vector<std::string> GameHost::boot(const HostOptions& options,
                                        const nlohmann::json& editorValues) {
    if (booted()) return {"the game is already running"};
    // A front end may call prepare() earlier to do the slow reading ahead of time. If it fails
    // here, boot returns before an engine or service exists.
    if (!prepared_)
        if (std::vector<std::string> problems = prepare(); !problems.empty()) return problems;
    // Read for this boot only: the next one reads the content afresh.
    const std::unique_ptr<Prepared> prepared = std::move(prepared_);
    // This refers into `prepared`, which is destroyed when boot returns, so the application must
    // not hold on to the reference.
    const GameContent& content = prepared->content;
    content::Problems problems;

    // Written before the engine and the application are created, so they start with these values,
    // which replace stored ones under the same keys.
    for (auto& [key, value] : options.storeInts)
        store_->setInt(key, value);
    for (auto& [key, value] : options.storeStrings)
        store_->setString(key, value);

    eng::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engineOptions.screen = options.screen;
    // Both front ends run on the local stand-ins for a phone's services.
    engineOptions.simulation = true;
    engine_ = std::make_unique<eng::Engine>(*store_, engineOptions);
    paused_ = false;  // a new engine starts running

    platform::LocalServiceSettings settings;
    settings.publisher.readyAfter = options.sdkReadyAfter;
    settings.publisher.remote = std::move(prepared->remote);
    // Applied after the file's values so that an option wins: with 1 in the file and 2 in the
    // options for the same key, the services get 2.
    for (auto& [key, value] : options.remote)
        settings.publisher.remote[key] = value;
    settings.online = options.online;
    settings.analyticsLog = analyticsLog_.get();
    services_ = std::make_unique<platform::LocalServices>(*engine_, settings);

    app_ = Application::create(*engine_, *services_, content, editorValues, problems);
    if (!app_) {
        // The engine and services already exist at this point and are released again. The prepared
        // content is used up, so another attempt reads the folder afresh.
        shutDown();
        return problems.texts();
    }
    clock_ = options.clock;
    wallSeconds_ = options.wallSeconds;
    // Forgets the previous game's last frame, or the first frame of this one would last as long as
    // the gap between them.
    lastFrameAt_.reset();
    return {};
}

std::vector<std::string> GameHost::prepare() {
    // Dropped first, so that a failed preparation leaves no older content for boot() to pick up.
    prepared_.reset();
    content::Problems problems;
    auto prepared = std::make_unique<Prepared>();
    prepared->content = GameContent::load(contentDir_, problems);
    if (!problems.empty()) return problems.texts();
    std::string remoteError;
    prepared->remote = platform::loadRemoteConfig(contentDir_ + "/remote_config.json", remoteError);
    if (!remoteError.empty()) return {remoteError};
    // Opened only once the content has passed, and only if there is none yet: after an ordinary
    // quit the existing store is reused, after a crash it is opened again from its path.
    if (!store_) store_ = std::make_unique<eng::KeyValueStore>(storePath_);
    prepared_ = std::move(prepared);
    return {};
}

void GameHost::shutDown() {
    // The application was created with references to the engine and services, and the services
    // with one to the engine, so the users go before what they use.
    app_.reset();
    services_.reset();
    engine_.reset();
}

void GameHost::quit(bool crash) {
    if (!booted()) return;
    if (!crash) {
        // The engine is told to quit while the application and services are still there; a crash
        // skips this step.
        engine_->quit();
        shutDown();
        return;
    }
    shutDown();
    // A store on disk is abandoned and dropped, so the next prepare() opens it from the file as
    // after a real crash. An in-memory store is kept, because dropping it would lose everything in
    // it.
    if (storePath_ != ":memory:") {
        store_->abandon();
        store_.reset();
    }
}

double GameHost::wallNow() const {
    // A clock supplied in the boot options takes precedence. The fallback is a steady clock, so
    // setting the system time does not stretch or shrink a frame.
    if (wallSeconds_) return wallSeconds_();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void GameHost::step() {
    if (!booted()) return;
    // On the simulated clock each of these frames lasts the same, however long the caller really
    // takes.
    if (clock_ == HostClock::Simulated) {
        frame(kFrameSeconds);
        return;
    }
    double now = wallNow();
    // The first frame has no frame before it: the time spent starting up is not play.
    double seconds = lastFrameAt_ ? now - *lastFrameAt_ : kFrameSeconds;
    // Taken before the frame runs, so the time spent in it counts towards the next one: steps at
    // 10.00 and 10.25 give the second frame 0.25 seconds.
    lastFrameAt_ = now;
    frame(seconds);
}

void GameHost::step(double seconds) {
    if (!booted()) return;
    // The next frame on the real clock counts from this one.
    if (clock_ == HostClock::Real) lastFrameAt_ = wallNow();
    frame(seconds);
}

void GameHost::frame(double seconds) {
    if (beforeFrame_) beforeFrame_();
    engine_->frame(seconds);
    if (afterFrame_) afterFrame_();
}

void GameHost::setPaused(bool paused) {
    // Repeating the current state does nothing, so the engine and the ads hear of each change
    // once.
    if (paused_ == paused || !app_) return;
    paused_ = paused;
    engine_->pause(paused);
    if (AdsController* ads = app_->gameManager().ads.controller.get())
        ads->onApplicationPause(paused);
}
