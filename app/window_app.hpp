#pragma once
// The game in a window: the same session the headless driver runs, with SDL input
// feeding the primary pointer, the scene and UI drawn every frame, sound and rumble,
// frame pacing at 60 per second, screenshots and a stats line.
#include <memory>

#include "window_options.hpp"

class WindowApp {
  public:
    explicit WindowApp(WindowOptions options);
    ~WindowApp();
    // Runs until the window closes (or the frames of a screenshot run are done); the
    // process exit status.
    int run();

  private:
    struct Parts;
    void pumpEvents();
    void hearAndFeel();
    void setPaused(bool paused);
    WindowOptions options_;
    std::unique_ptr<Parts> parts_;
};
