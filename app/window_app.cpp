/*
 * Plays one game session in an SDL window, or saves a single picture of it. run() builds the GL
 * context, the drawer and the session, plays an optional script, then loops: poll input, step the
 * session once, pass on sound and rumble, draw, swap and sleep. The objects live in Parts, which
 * starts empty and is filled by run() along the way, so the helper methods may be called only once
 * the context and session exist. The destructor takes the parts down in a fixed order and shuts
 * SDL down last.
 */
#include "window_app.hpp"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <thread>

#include "audio_device.hpp"
#include "audio_library.hpp"
#include "engine/core/log.hpp"
#include "frame_drawer.hpp"
#include "haptic_rumble.hpp"
#include "render/gl_context.hpp"
#include "render/png_file.hpp"
#include "services/ads_controller.hpp"
#include "sim/driver.hpp"

// The pointers are null until run() makes them, and an early return leaves the later ones null.
// Audio and rumble also stay null in a screenshot run.
struct WindowApp::Parts {
    std::unique_ptr<render::GlContext> gl;
    std::unique_ptr<sim::Session> session;
    std::unique_ptr<FrameDrawer> drawer;
    std::unique_ptr<app::AudioDevice> audio;
    std::unique_ptr<app::HapticRumble> rumble;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    bool quit = false;
    int framesDrawn = 0;
    double statsSince = 0;
    double frameTimeSum = 0;
};

namespace {

using Clock = std::chrono::steady_clock;

// The clock is steady, so a change of the system time cannot make a span negative.
double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

WindowApp::WindowApp(WindowOptions options)
    : options_(std::move(options)), parts_(std::make_unique<Parts>()) {}

WindowApp::~WindowApp() {
    // The game goes before the window and its GL objects.
    parts_->audio.reset();
    parts_->rumble.reset();
    parts_->session.reset();
    parts_->drawer.reset();
    parts_->gl.reset();
    // Must follow the resets: parts_ itself is destroyed only after this body, so a context left
    // to it would outlive SDL.
    SDL_Quit();
}

void WindowApp::setPaused(bool paused) {
    Parts& p = *parts_;
    p.session->engine().pause(paused);
    if (AdsController* ads = p.session->application().gameManager().ads.get())
        ads->onApplicationPause(paused);
}

// Runs right after each step of the main loop. The mute flag is set before sync(), so a changed
// sound setting reaches the device in the same frame.
void WindowApp::hearAndFeel() {
    Parts& p = *parts_;
    eng::Engine& engine = p.session->engine();
    double now = engine.world().clock().realTime();
    // The sound setting silences everything, the zip-line loop included.
    engine.audio().setMuted(!p.session->application().gameManager().enableSound);
    if (p.audio) p.audio->sync(engine.audio());
    if (p.rumble) {
        p.rumble->play(p.session->services().localHaptics().drainPulses(), now);
        p.rumble->update(now);
    }
}

void WindowApp::pumpEvents() {
    Parts& p = *parts_;
    eng::Pointer& pointer = p.session->engine().world().pointer();
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(p.gl->window(), &ww, &wh);
    p.gl->drawableSize(dw, dh);
    // Window points to drawable pixels, origin at the bottom-left.
    auto fromWindow = [&](int x, int y) {
        // Scales by the ratio of drawable to window size and flips y. With a 540x960 window and a
        // 1080x1920 drawable, a click at (270, 240) becomes (540, 1920 - 480) = (540, 1440).
        return eng::Vec2{x * float(dw) / float(ww), float(dh) - y * float(dh) / float(wh)};
    };
    // SDL reports touches as fractions of the window with y pointing down, so only the drawable
    // size is needed: (0.5, 0.25) on 1080x1920 gives (540, 1440).
    auto fromTouch = [&](float x, float y) { return eng::Vec2{x * dw, dh - y * dh}; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                p.quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches also arrive as mouse events; the finger events handle them.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointer.press(fromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointer.release(fromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only while the left button is held, so hovering does not move the
                // pointer.
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    pointer.move(fromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                if (!p.fingerDown) {  // only the first finger steers
                    p.fingerDown = true;
                    p.finger = e.tfinger.fingerId;
                    pointer.press(fromTouch(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (p.fingerDown && e.tfinger.fingerId == p.finger)
                    pointer.move(fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                // Only lifting the steering finger releases the pointer. Another finger still down
                // does not take over; steering resumes with the next finger-down event.
                if (p.fingerDown && e.tfinger.fingerId == p.finger) {
                    p.fingerDown = false;
                    pointer.release(fromTouch(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setPaused(false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setPaused(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) setPaused(false);
                break;
            default:
                break;
        }
    }
}

// Returns 1 when SDL, the context, the content or the PNG fails, 2 when the script cannot be read,
// and 0 otherwise. Early returns need no cleanup here, because the destructor does it.
int WindowApp::run() {
    Parts& p = *parts_;
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::cerr << "bonerun: cannot start SDL: " << SDL_GetError() << '\n';
        return 1;
    }
    bool headlessShot = !options_.screenshot.empty();
    p.gl = std::make_unique<render::GlContext>("Bonerun", options_.width, options_.height,
                                               !headlessShot);
    if (!p.gl->ok()) {
        std::cerr << "bonerun: " << p.gl->error() << '\n';
        return 1;
    }
    p.drawer = std::make_unique<FrameDrawer>(options_.fontPath);

    std::string store =
        options_.storePath.empty() ? eng::KeyValueStore::defaultPath() : options_.storePath;
    p.session = std::make_unique<sim::Session>(store, options_.contentDir);
    int w = 0, h = 0;
    p.gl->drawableSize(w, h);
    sim::BootRequest boot;
    // Screenshot runs share one fixed seed; other runs take theirs from the time in whole seconds.
    boot.seed = headlessShot ? 1 : static_cast<uint64_t>(std::time(nullptr));
    boot.screen = {static_cast<float>(w), static_cast<float>(h)};
    boot.sdkReadyAfter = 0.5;
    std::vector<std::string> problems = p.session->boot(boot);
    if (!problems.empty()) {
        std::cerr << "bonerun: the content cannot be used:\n";
        for (const std::string& line : problems)
            std::cerr << "  " << line << '\n';
        return 1;
    }

    // Leaving both null in a screenshot run is what makes hearAndFeel() skip them.
    if (!headlessShot) {
        p.audio = std::make_unique<app::AudioDevice>(&app::gameSoundLibrary());
        p.rumble = std::make_unique<app::HapticRumble>();
    }

    auto drawNow = [&] {
        int dw = 0, dh = 0;
        p.gl->drawableSize(dw, dh);
        // The size is read again for each draw, so after a resize the world and the drawer get the
        // same new size.
        p.session->engine().world().setScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
        p.drawer->draw(p.session->engine().world(), dw, dh);
    };

    // A script runs first, through the driver, drawing as it steps.
    if (!options_.script.empty()) {
        std::ifstream in(options_.script);
        if (!in) {
            std::cerr << "bonerun: cannot read script '" << options_.script << "'\n";
            return 2;
        }
        if (!headlessShot)
            p.session->setFrameObserver([&] {
                drawNow();
                p.gl->swap();
            });
        sim::Driver driver(*p.session);
        driver.run(in, std::cout);
        // The observer captures locals of run() by reference while the session lives on until the
        // destructor, so it must not stay set. The loop below does its own drawing.
        p.session->setFrameObserver(nullptr);
        if (!p.session->booted()) return 0;  // the script quit the game
    }

    // Without --frames this is -1, which the loop never counts down, so only quitting ends it. A
    // positive count falls to 0 and stops the loop.
    long remaining = options_.frames.value_or(-1);
    auto started = Clock::now();
    double lastStats = 0;
    while (!p.quit && remaining != 0) {
        auto frameStart = Clock::now();
        pumpEvents();
        p.session->step(1);
        hearAndFeel();
        if (remaining > 0) --remaining;
        // With --frames 3 the count goes 2, 1, 0: the first two passes step without drawing, the
        // third draws and breaks out before the swap and the sleep.
        if (headlessShot && remaining != 0) continue;  // only the last frame is drawn
        drawNow();
        if (headlessShot) break;
        p.gl->swap();
        // Never faster than 60 frames a second, whatever the display does.
        double spent = secondsSince(frameStart);
        // A frame that took 4 ms sleeps for about 12.7 ms more; one that took longer than 16.7 ms
        // does not sleep.
        if (spent < 1.0 / 60)
            std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60 - spent));
        ++p.framesDrawn;
        // Adds the time before the sleep, so the stats show work and swap time, not the pacing. 60
        // frames totalling 0.24 s over one second print as 60 fps and 4 ms.
        p.frameTimeSum += spent;
        double now = secondsSince(started);
        if (options_.stats && now - lastStats >= 1.0) {
            std::cout << "fps " << p.framesDrawn / (now - lastStats) << "  frame "
                      << 1000 * p.frameTimeSum / p.framesDrawn << " ms  draw calls "
                      << p.drawer->stats().drawCalls << std::endl;
            p.framesDrawn = 0;
            p.frameTimeSum = 0;
            lastStats = now;
        }
    }

    if (headlessShot) {
        int dw = 0, dh = 0;
        p.gl->drawableSize(dw, dh);
        std::string error;
        if (!render::writePng(options_.screenshot, dw, dh, p.drawer->readPixels(dw, dh), error)) {
            std::cerr << "bonerun: " << error << '\n';
            return 1;
        }
        std::cout << "bonerun: saved " << options_.screenshot << " (" << dw << "x" << dh << ")\n";
    }
    return 0;
}
