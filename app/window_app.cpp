#include "window_app.hpp"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <future>
#include <iostream>
#include <thread>

#include "audio_device.hpp"
#include "audio_library.hpp"
#include "frame_drawer.hpp"
#include "game/application.hpp"
#include "game/game_host.hpp"
#include "haptic_rumble.hpp"
#include "platform/local_services.hpp"
#include "render/gl_context.hpp"
#include "render/png_file.hpp"
#include "shop/shop_controller.hpp"
#include "sim/driver.hpp"
#include "skin_pictures.hpp"
#include "touch_steering.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// The clock is steady, so a change of the system time cannot make a span negative.
double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// On the monotonic clock, which every process on the machine shares: a program that
// started this one can set them against its own readings.
long long nanosecondsOf(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

}  // namespace

// What the boot thread hands back: the game's problems, or its pictures painted.
struct WindowApp::Booted {
    std::vector<std::string> problems;
    app::GamePictures pictures;
    render::PaintedSprites painted;
};

struct WindowApp::Parts {
    bool sdlStarted = false;
    std::unique_ptr<render::GlContext> gl;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<FrameDrawer> drawer;
    app::SoundLibrary sounds;  // outlives the device that plays from it
    // The sprites painted while the window opens.
    std::future<render::SpriteSheet> spritesLater;
    // The sounds' recipes, read at start; they are synthesised on other threads once the
    // first frame is up, and play once they are (a frame with a sound to play waits).
    content::Problems soundProblems;
    std::vector<eng::SoundRecipe> soundRecipes;
    std::future<app::SoundLibrary> soundsLater;
    // The game prepared while the window opens, then booted for the window's drawable
    // size (none: no window) while the drawer is made, its pictures painted after.
    std::promise<std::optional<eng::Vec2>> screenForBoot;
    bool screenTold = false;
    std::future<Booted> bootLater;
    std::unique_ptr<app::AudioDevice> audio;
    std::unique_ptr<app::HapticRumble> rumble;
    app::TouchSteering steering;
    bool quit = false;
    // The stats line: frames drawn and their time since it was last printed.
    Clock::time_point started = Clock::now();
    // When the first frame was presented and when the quit began (for --start-times).
    std::optional<Clock::time_point> firstShown;
    Clock::time_point quitBegun;
    double statsSince = 0;
    int framesDrawn = 0;
    double frameTimeSum = 0;
    // The game manager the skin pictures were painted for: a script may boot another
    // (a new object, even where the old one's memory is reused).
    eng::SlotId picturesFor;
    app::GamePictures pictures;
};

WindowApp::WindowApp(WindowOptions options)
    : options_(std::move(options)), parts_(std::make_unique<Parts>()) {}

WindowApp::~WindowApp() {
    tearDown();
}

int WindowApp::run() {
    int status = 1;
    if (setUp()) {
        std::optional<int> scriptEnded = runScript();
        if (!scriptEnded && !options_.spriteSheet.empty()) scriptEnded = saveSpriteSheet();
        if (scriptEnded) {
            status = *scriptEnded;
        } else {
            loop();
            status = screenshotRun() ? saveScreenshot() : 0;
        }
    }
    parts_->quitBegun = Clock::now();
    tearDown();
    if (!options_.startTimes.empty() && !writeStartTimes() && status == 0) status = 1;
    return status;
}

// ---- set-up ----

bool WindowApp::setUp() {
    parts_->spritesLater =
        std::async(std::launch::async, [] { return render::paintSpriteSheet(); });
    if (wantsSound())
        parts_->soundRecipes = app::gameSoundRecipes(options_.contentDir, parts_->soundProblems);
    if (!startBooting()) return false;
    const bool windowOpen = openWindow();
    if (!windowOpen) tellBootTheScreen(std::nullopt);
    return finishBooting() && windowOpen && startSoundAndRumble();
}

bool WindowApp::openWindow() {
    Parts& p = *parts_;
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::cerr << "bonerun: cannot start SDL: " << SDL_GetError() << '\n';
        return false;
    }
    p.sdlStarted = true;
    // A screenshot run draws off screen, without showing a window.
    p.gl = std::make_unique<render::GlContext>("Bonerun", options_.width, options_.height,
                                               !screenshotRun());
    if (!p.gl->ok()) {
        std::cerr << "bonerun: " << p.gl->error() << '\n';
        return false;
    }
    int w = 0, h = 0;
    p.gl->drawableSize(w, h);
    tellBootTheScreen(eng::Vec2{static_cast<float>(w), static_cast<float>(h)});
    p.drawer = std::make_unique<FrameDrawer>(
        render::TextSettings{options_.fontPath, options_.glyphAtlas}, p.spritesLater.get());
    return true;
}

bool WindowApp::startBooting() {
    Parts& p = *parts_;
    std::string store =
        options_.storePath.empty() ? eng::KeyValueStore::defaultPath() : options_.storePath;
    p.host = std::make_unique<GameHost>(store, options_.contentDir);
    std::string logError;
    if (!options_.analyticsLog.empty() &&
        !p.host->writeAnalyticsLog(options_.analyticsLog, logError)) {
        std::cerr << "bonerun: " << logError << '\n';
        return false;
    }
    // The host is only touched here until the main thread takes it back in finishBooting.
    p.bootLater = std::async(
        std::launch::async,
        [this, host = p.host.get(), screenLater = p.screenForBoot.get_future()]() mutable {
            Booted booted;
            booted.problems = host->prepare();
            std::optional<eng::Vec2> screen = screenLater.get();
            if (!booted.problems.empty() || !screen) return booted;
            booted.problems = host->boot(bootOptions(*screen));
            if (!booted.problems.empty()) return booted;
            booted.pictures = app::gamePictures(host->application().gameManager());
            booted.painted = render::paintSprites(booted.pictures.shapes());
            return booted;
        });
    return true;
}

void WindowApp::tellBootTheScreen(std::optional<eng::Vec2> screen) {
    Parts& p = *parts_;
    if (p.screenTold) return;
    p.screenTold = true;
    p.screenForBoot.set_value(screen);
}

HostOptions WindowApp::bootOptions(eng::Vec2 screen) const {
    HostOptions boot;
    boot.screen = screen;
    boot.sdkReadyAfter = 0.5;
    if (screenshotRun()) {
        // A screenshot run goes unpaced and draws only its last frame: on the simulated
        // clock and a fixed seed, frame N shows the same moment on every run.
        boot.seed = 1;
        boot.clock = HostClock::Simulated;
    } else {
        boot.seed = static_cast<uint64_t>(std::time(nullptr));
        boot.clock = HostClock::Real;
    }
    return boot;
}

bool WindowApp::finishBooting() {
    Parts& p = *parts_;
    Booted booted = p.bootLater.get();
    if (!p.drawer) return false;  // no window: the game was not booted
    if (!booted.problems.empty()) {
        std::cerr << "bonerun: the content cannot be used:\n";
        for (const std::string& line : booted.problems)
            std::cerr << "  " << line << '\n';
        return false;
    }
    p.picturesFor = p.host->application().gameManager().slotId();
    p.pictures = std::move(booted.pictures);
    p.drawer->showLatePictures(booted.painted);
    return true;
}

bool WindowApp::startSoundAndRumble() {
    if (!wantsSound()) return true;
    Parts& p = *parts_;
    if (!p.soundProblems.empty()) {
        std::cerr << "bonerun: the sounds cannot be used:\n";
        for (const std::string& line : p.soundProblems.texts())
            std::cerr << "  " << line << '\n';
        return false;
    }
    p.rumble = std::make_unique<app::HapticRumble>();
    return true;
}

void WindowApp::synthesiseSounds() {
    Parts& p = *parts_;
    if (!wantsSound() || p.soundsLater.valid() || p.audio) return;
    p.soundsLater = std::async(std::launch::async, [recipes = std::move(p.soundRecipes)] {
        return app::SoundLibrary::render(recipes);
    });
}

void WindowApp::startPlayingWhenReady(const eng::Audio& audio) {
    Parts& p = *parts_;
    if (p.audio) return;
    // Silent until the sounds are synthesised; a frame that starts one waits for them,
    // one before the first frame is up too.
    const bool wanted = audio.voiceCount() > 0;
    if (wanted) synthesiseSounds();
    if (!p.soundsLater.valid()) return;
    const bool ready = p.soundsLater.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    if (!ready && !wanted) return;
    p.sounds = p.soundsLater.get();
    p.audio = std::make_unique<app::AudioDevice>(&p.sounds);
}

std::optional<int> WindowApp::runScript() {
    if (options_.script.empty()) return std::nullopt;
    Parts& p = *parts_;
    std::ifstream in(options_.script);
    if (!in) {
        std::cerr << "bonerun: cannot read script '" << options_.script << "'\n";
        return 2;
    }
    // The script's frames are the driver's (1/60 s each); a bot it starts plays on after.
    sim::Session session(*p.host);
    if (!screenshotRun())
        session.setFrameObserver([this] {
            drawNow();
            present();
        });
    sim::Driver driver(session);
    driver.run(in, std::cout);
    session.setFrameObserver(nullptr);
    if (!p.host->booted()) return 0;  // the script quit the game
    return std::nullopt;
}

// ---- the loop ----

void WindowApp::loop() {
    Parts& p = *parts_;
    long remaining = options_.frames.value_or(-1);
    while (!p.quit && remaining != 0) {
        auto frameStart = Clock::now();
        pumpEvents();
        p.host->step();
        hearAndFeel();
        if (remaining > 0) --remaining;
        if (screenshotRun()) {
            if (remaining == 0) drawNow();  // only the last frame is drawn
            continue;
        }
        drawNow();
        present();
        double spent = secondsSince(frameStart);
        if (remaining != 0) holdToSixtyPerSecond(spent);  // no frame waits after the last
        reportStats(spent);
    }
}

void WindowApp::showGamePictures() {
    Parts& p = *parts_;
    const GameManager& manager = p.host->application().gameManager();
    p.picturesFor = manager.slotId();
    p.pictures = app::gamePictures(manager);
    p.drawer->showLatePictures(p.pictures.shapes());
}

void WindowApp::drawNow() {
    Parts& p = *parts_;
    if (p.host->application().gameManager().slotId() != p.picturesFor) showGamePictures();
    int dw = 0, dh = 0;
    p.gl->drawableSize(dw, dh);
    eng::World& world = p.host->engine().world();
    world.setScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
    p.drawer->draw(world, dw, dh);
}

void WindowApp::present() {
    Parts& p = *parts_;
    p.gl->swap();
    if (p.firstShown) return;
    p.firstShown = Clock::now();
    synthesiseSounds();
}

void WindowApp::holdToSixtyPerSecond(double frameSeconds) {
    // Never faster than 60 frames a second, whatever the display does: the game's
    // per-frame rules assume it.
    if (frameSeconds < 1.0 / 60)
        std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60 - frameSeconds));
}

void WindowApp::reportStats(double frameSeconds) {
    Parts& p = *parts_;
    ++p.framesDrawn;
    p.frameTimeSum += frameSeconds;
    double now = secondsSince(p.started);
    if (!options_.stats || now - p.statsSince < 1.0) return;
    std::cout << "fps " << p.framesDrawn / (now - p.statsSince) << "  frame "
              << 1000 * p.frameTimeSum / p.framesDrawn << " ms  draw calls "
              << p.drawer->stats().drawCalls << std::endl;
    p.framesDrawn = 0;
    p.frameTimeSum = 0;
    p.statsSince = now;
}

void WindowApp::setPaused(bool paused) {
    parts_->host->setPaused(paused);
}

void WindowApp::hearAndFeel() {
    Parts& p = *parts_;
    eng::Engine& engine = p.host->engine();
    double now = engine.world().clock().realTime();
    // The sound setting silences everything, the zip-line loop included.
    engine.audio().setMuted(!p.host->application().gameManager().sounds.enableSound);
    if (wantsSound()) startPlayingWhenReady(engine.audio());
    if (p.audio) p.audio->sync(engine.audio());
    if (p.rumble) {
        // Read and cleared in place: in a fight the record is written every frame.
        platform::LocalHaptics& haptics = p.host->services().localHaptics();
        p.rumble->play(haptics.pulses(), now);
        haptics.clearPulses();
        p.rumble->update(now);
    }
}

void WindowApp::pumpEvents() {
    Parts& p = *parts_;
    eng::Pointer& pointer = p.host->engine().world().pointer();
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(p.gl->window(), &ww, &wh);
    p.gl->drawableSize(dw, dh);
    p.steering.setScreen(ww, wh, dw, dh);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                p.quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                p.steering.letGo(pointer);
                setPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setPaused(false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    p.steering.letGo(pointer);
                    setPaused(true);
                }
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) setPaused(false);
                break;
            default:
                p.steering.handle(e, pointer);
                break;
        }
    }
}

// ---- teardown ----

int WindowApp::saveScreenshot() {
    Parts& p = *parts_;
    int dw = 0, dh = 0;
    p.gl->drawableSize(dw, dh);
    std::string error;
    if (!render::writePng(options_.screenshot, dw, dh, p.drawer->readPixels(dw, dh), error)) {
        std::cerr << "bonerun: " << error << '\n';
        return 1;
    }
    std::cout << "bonerun: saved " << options_.screenshot << " (" << dw << "x" << dh << ")\n";
    return 0;
}

int WindowApp::saveSpriteSheet() {
    Parts& p = *parts_;
    if (p.host->application().gameManager().slotId() != p.picturesFor) showGamePictures();
    std::string error;
    if (!app::writeSpriteSheet(options_.spriteSheet, p.pictures, error)) {
        std::cerr << "bonerun: " << error << '\n';
        return 1;
    }
    std::cout << "bonerun: saved " << options_.spriteSheet << '\n';
    return 0;
}

bool WindowApp::writeStartTimes() {
    Parts& p = *parts_;
    std::ofstream out(options_.startTimes);
    // A screenshot run draws off screen and presents nothing.
    if (p.firstShown) out << "first-frame-ns " << nanosecondsOf(*p.firstShown) << '\n';
    out << "quit-begun-ns " << nanosecondsOf(p.quitBegun) << '\n';
    out.flush();
    if (out) return true;
    std::cerr << "bonerun: cannot write the start times to '" << options_.startTimes << "'\n";
    return false;
}

void WindowApp::tearDown() {
    Parts& p = *parts_;
    // Sound and rumble stop first, then the game quits with its store flushed, and only
    // then go the window and its GL objects.
    p.audio.reset();
    p.rumble.reset();
    if (p.host) p.host->quit();
    p.host.reset();
    p.drawer.reset();
    p.gl.reset();
    if (p.sdlStarted) SDL_Quit();
    p.sdlStarted = false;
}
