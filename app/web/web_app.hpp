#pragma once
// The game in a browser page: the game host on the real clock, drawn into the page's
// canvas through WebGL2 every animation frame, with the pointer or the first finger
// steering, sound through Web Audio and pulses through the vibration API. The store is
// the browser's (local storage), so a reload keeps the progress.
#include <memory>
#include <string>

class GameHost;

namespace app {

class WebApp {
  public:
    static constexpr const char* kCanvas = "#canvas";
    static constexpr const char* kContentDir = "/content";

    WebApp();
    ~WebApp();
    // False when the page cannot run the game (no WebGL2, bad content); it says why.
    bool start();
    // One animation frame: input already arrived through the callbacks.
    void frame();

    GameHost& host();
    // The loudest sample sent to Web Audio since the last call; 0 without sound.
    float takeSoundPeak();
    // True once the canvas is up with something to draw text with (the baked glyph atlas).
    bool drawsText() const;
    // Plays the first level from the start screen with the greedy bot on the driver's
    // clock, drawing as it goes; the outcome as a JSON object.
    std::string playFirstLevelWithBot();

  private:
    struct Parts;
    bool openCanvas();
    bool bootGame();
    void listen();
    void drawNow();
    void hearAndFeel();
    void setPaused(bool paused);

    std::unique_ptr<Parts> parts_;
};

// The page's one game, for the exported entry points; null before main() starts it.
WebApp* webApp();

}  // namespace app
