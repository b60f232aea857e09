#pragma once
// The game in a window: the game host on the real clock, with SDL input feeding the
// primary pointer, the scene and UI drawn every frame, sound and rumble, frame pacing at
// 60 per second, screenshots and a stats line. A driver script can run first.
#include <memory>
#include <optional>

#include "engine/core/math.hpp"

namespace eng {
class Audio;
}
#include "window_options.hpp"

struct HostOptions;

class WindowApp {
  public:
    explicit WindowApp(WindowOptions options);
    ~WindowApp();
    // Runs until the window closes (or the frames of a screenshot run are done); the
    // process exit status.
    int run();

  private:
    struct Parts;
    struct Booted;
    // Set-up: the game boots on another thread while the window opens, then sound and
    // rumble start. False when it cannot start.
    bool setUp();
    bool openWindow();
    // Makes the game host and starts the thread that prepares and boots it.
    bool startBooting();
    // Lets the boot go on for the window's drawable size; none: no window, no boot.
    void tellBootTheScreen(std::optional<eng::Vec2> screen);
    HostOptions bootOptions(eng::Vec2 screen) const;
    // Waits for the boot, then shows its pictures; false (saying why) when it failed.
    bool finishBooting();
    // Paints the shop's skin pictures from the booted game's skin table.
    void showGamePictures();
    // False when the content's sounds cannot be used (it says why).
    bool startSoundAndRumble();
    // Starts synthesising the sounds, once the first frame is up.
    void synthesiseSounds();
    // Opens the sound device once the sounds are synthesised, or waits for them when
    // the game has one to play.
    void startPlayingWhenReady(const eng::Audio& audio);
    // The driver script, drawing as it steps; the exit status, or none to play on.
    std::optional<int> runScript();
    // The loop: a frame of input, game, sound and picture at a time.
    void loop();
    void pumpEvents();
    void hearAndFeel();
    void drawNow();
    // Shows the frame drawn; the first one's time is kept for --start-times.
    void present();
    void holdToSixtyPerSecond(double frameSeconds);
    void reportStats(double frameSeconds);
    void setPaused(bool paused);
    // Teardown: the game quits (its store flushed) before the window goes.
    int saveScreenshot();
    int saveSpriteSheet();
    void tearDown();
    // The first frame's and the quit's times, to the --start-times file.
    bool writeStartTimes();

    bool screenshotRun() const { return !options_.screenshot.empty(); }
    // A screenshot or a sprite sheet needs no sound.
    bool wantsSound() const { return !screenshotRun() && options_.spriteSheet.empty(); }

    WindowOptions options_;
    std::unique_ptr<Parts> parts_;
};
