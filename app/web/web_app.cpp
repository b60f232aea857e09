/*
 * Runs the game inside a browser page. start() opens the canvas, boots the game, renders the
 * sounds and attaches input, in that order, and stops at the first failure. After that each due
 * frame() steps the host, passes its sounds and haptic pulses on, and draws the world at the
 * canvas's current size. Everything the page owns sits in one Parts struct, which the destructor
 * takes down in a set order.
 */
#include "app/web/web_app.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/audio_library.hpp"
#include "app/frame_drawer.hpp"
#include "app/haptic_patterns.hpp"
#include "app/skin_pictures.hpp"
#include "app/web/web_audio.hpp"
#include "app/web/web_input.hpp"
#include "engine/store/key_value_store.hpp"
#include "game/application.hpp"
#include "game/game_host.hpp"
#include "game/persistent_keys.hpp"
#include "platform/local_services.hpp"
#include "sim/driver.hpp"

namespace app {

namespace {

// Set by the constructor and cleared by the destructor, so webApp() returns null while no page
// exists.
WebApp* thePage = nullptr;

// One vibration for a rumble step, where the browser has the vibration API.
EM_JS(void, bonerun_vibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});

}  // namespace

struct WebApp::Parts {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<FrameDrawer> drawer;
    SoundLibrary sounds;  // outlives the audio that plays from it
    std::unique_ptr<WebAudio> audio;
    RumbleQueue rumble;
    WebInput input;
    double nextStep = 0;  // seconds on the page's clock
    // The slot id of the game manager whose pictures the atlas holds.
    eng::SlotId picturesFor;
    GamePictures pictures;
};

WebApp* webApp() {
    return thePage;
}

WebApp::WebApp() : parts_(std::make_unique<Parts>()) {
    thePage = this;
}

WebApp::~WebApp() {
    Parts& p = *parts_;
    // Audio goes first, as it plays from `sounds`; the drawer goes before the GL context its
    // renderers were created in.
    p.audio.reset();
    if (p.host) p.host->quit();
    p.host.reset();
    p.drawer.reset();
    if (p.gl) emscripten_webgl_destroy_context(p.gl);
    thePage = nullptr;
}

GameHost& WebApp::host() {
    return *parts_->host;
}

float WebApp::takeSoundPeak() {
    return parts_->audio ? parts_->audio->takePeak() : 0.0f;
}

bool WebApp::drawsText() const {
    return parts_->drawer && parts_->drawer->drawsText();
}

bool WebApp::start() {
    // The order matters: bootGame() reads the canvas size that openCanvas() has just fitted.
    if (!openCanvas() || !bootGame()) return false;
    Parts& p = *parts_;
    content::Problems problems;
    p.sounds = gameSoundLibrary(kContentDir, problems);
    if (!problems.empty()) {
        std::cerr << "bonerun: the sounds cannot be used:\n";
        for (const std::string& line : problems.texts())
            std::cerr << "  " << line << '\n';
        return false;
    }
    // The audio keeps a pointer to p.sounds, so the library is filled before this and stays in
    // place.
    p.audio = std::make_unique<WebAudio>(&p.sounds);
    listen();
    // The page's clock counts milliseconds; the first step is due at once.
    p.nextStep = emscripten_get_now() / 1000.0;
    return true;
}

bool WebApp::openCanvas() {
    Parts& p = *parts_;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;  // WebGL2 is OpenGL ES 3.0
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    attributes.antialias = true;
    p.gl = emscripten_webgl_create_context(kCanvas, &attributes);
    if (p.gl <= 0) {
        std::cerr << "bonerun: this browser cannot give the page WebGL2\n";
        return false;
    }
    // The context must be current before FrameDrawer creates its renderers.
    emscripten_webgl_make_context_current(p.gl);
    fitCanvas(kCanvas);
    p.drawer = std::make_unique<FrameDrawer>(render::TextSettings{"", "/glyphs/game.glyphs"});
    return true;
}

bool WebApp::bootGame() {
    Parts& p = *parts_;
    p.host = std::make_unique<GameHost>(eng::KeyValueStore::defaultPath(), kContentDir);
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    HostOptions boot;
    boot.screen = {static_cast<float>(w), static_cast<float>(h)};
    boot.sdkReadyAfter = 0.5;
    // Whole seconds, so two starts within the same second share a seed.
    boot.seed = static_cast<uint64_t>(std::time(nullptr));
    boot.clock = HostClock::Real;
    std::vector<std::string> problems = p.host->boot(boot);
    if (!problems.empty()) {
        std::cerr << "bonerun: the content cannot be used:\n";
        for (const std::string& line : problems)
            std::cerr << "  " << line << '\n';
        return false;
    }
    return true;
}

void WebApp::listen() {
    Parts& p = *parts_;
    // Needs the booted host, whose world owns the pointer. The callback pauses the game when the
    // page is hidden and resumes it when shown.
    p.input.listen(kCanvas, p.host->engine().world().pointer(),
                   [this](bool hidden) { setPaused(hidden); });
}

void WebApp::frame() {
    Parts& p = *parts_;
    // 60 game frames a second, whatever the display refreshes at (the game's per-frame
    // rules assume it): an animation frame steps the game once the next step is due, a
    // little early counting (the display's timing wobbles). At 90 Hz two of every three
    // animation frames step; a page that was away does not try to catch up.
    constexpr double kStep = 1.0 / 60;
    const double now = emscripten_get_now() / 1000.0;
    if (now < p.nextStep - 0.002) return;
    // At 90 Hz, frames at 0, 11.1, 22.2 and 33.3 ms give: step (next 16.7), skip, step (next
    // 33.3), step (next 50). After ten seconds away the second term wins: at now = 10 the next
    // step is due at 9.992, so the missed ones are dropped.
    p.nextStep = std::max(p.nextStep + kStep, now - kStep / 2);
    p.host->step();
    hearAndFeel();
    drawNow();
}

void WebApp::drawNow() {
    Parts& p = *parts_;
    const GameManager& manager = p.host->application().gameManager();
    // Painting is done only when a different manager has taken over, not on every frame.
    if (manager.slotId() != p.picturesFor) {
        p.picturesFor = manager.slotId();
        p.pictures = gamePictures(manager);
        p.drawer->showLatePictures(p.pictures.shapes());
    }
    int dw = 0, dh = 0;
    // The canvas is fitted before its size is read, and input, world and drawer all get that one
    // size, so touches and drawing agree after a resize.
    fitCanvas(kCanvas);
    emscripten_get_canvas_element_size(kCanvas, &dw, &dh);
    p.input.setCanvasPixels(dw, dh);
    eng::World& world = p.host->engine().world();
    world.setScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
    p.drawer->draw(world, dw, dh);
}

void WebApp::hearAndFeel() {
    Parts& p = *parts_;
    eng::Engine& engine = p.host->engine();
    double now = engine.world().clock().realTime();
    // Set before the refill, so a changed sound setting already applies to the samples made this
    // frame.
    engine.audio().setMuted(!p.host->application().gameManager().sounds.enableSound);
    if (p.audio) p.audio->refill(engine.audio());
    platform::LocalHaptics& haptics = p.host->services().localHaptics();
    for (const std::string& name : haptics.pulses())
        if (auto type = hapticTypeFromName(name)) p.rumble.add(*type, now);
    // Without this the same pulses would be queued again on the next frame.
    haptics.clearPulses();
    if (p.rumble.empty()) return;
    // The queue has already waited out each step's delay. The browser takes a length only, so the
    // step's strength is not used.
    for (const RumbleStep& step : p.rumble.takeDue(now))
        bonerun_vibrate(step.lengthMs);
}

void WebApp::setPaused(bool paused) {
    Parts& p = *parts_;
    // Repeated reports of the same state end here, so the store is flushed once per pause.
    if (p.host->paused() == paused) return;
    p.host->setPaused(paused);
    // The store writes through at once; the flush is for a tab the browser may discard.
    if (paused) p.host->store().flush();
}

// Plays one level through the driver's JSON requests and returns the result as JSON text. It
// blocks until the level completes or a time limit passes, so no animation frame runs meanwhile.
std::string WebApp::playFirstLevelWithBot() {
    using nlohmann::json;
    Parts& p = *parts_;
    sim::Session session(*p.host);
    sim::Driver driver(session);
    auto request = [&](const json& line) {
        // Parsing does not throw: a reply that is not an object becomes an empty one, and reading
        // "met" or "ok" from it gives false.
        json reply = json::parse(driver.handleLine(line.dump()), nullptr, false);
        return reply.is_object() ? reply : json::object();
    };
    auto counter = [&] {
        json s = request({{"op", "query"}, {"fields", {"store"}}});
        return s["store"]["ints"].value(keys::LevelSequenceCounter,
                                        keys::kLevelSequenceCounterDefault);
    };
    json result;
    const int before = counter();
    result["levelBefore"] = before;
    json ready =
        request({{"op", "until"}, {"cond", "gameState==WaitingForStart"}, {"maxSeconds", 30}});
    json pressed = request({{"op", "press"}, {"target", "panelStart"}});
    request({{"op", "bot"}, {"policy", "greedy"}});
    json done = request({{"op", "until"}, {"cond", "gameState==Complete"}, {"maxSeconds", 300}});
    request({{"op", "bot"}, {"policy", "none"}});
    request({{"op", "step"}, {"frames", 2}});
    json ui = request({{"op", "query"}, {"fields", {"ui"}}});
    // Read after the two extra frames, not at the moment the level completes.
    const int after = counter();
    result["levelAfter"] = after;
    result["panelComplete"] = ui["ui"].value("panelComplete", false);
    result["panelFail"] = ui["ui"].value("panelFail", false);
    // The earliest failure names the outcome. A completed level counts as won only if the counter
    // rose: 1 to 2 is "won", 1 to 1 is "lost".
    if (!ready.value("met", false) || !pressed.value("ok", false))
        result["outcome"] = "notStarted";
    else if (!done.value("met", false))
        result["outcome"] = "unfinished";
    else
        result["outcome"] = after > before ? "won" : "lost";
    // The host lives on after this local session and driver, so the before-frame hook is cleared
    // before they go.
    session.setBeforeFrame(nullptr);
    return result.dump();
}

}  // namespace app
