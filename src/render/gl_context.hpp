#pragma once
// A window with an OpenGL ES 3.0 context through SDL2. With SDL's offscreen video driver
// (SDL_VIDEODRIVER=offscreen) it works without a display, on Mesa's software renderer.
#include <SDL.h>

#include <string>

namespace render {

class GlContext {
  public:
    // Opens a resizable window of that size in pixels; check ok() and error().
    GlContext(const std::string& title, int width, int height, bool vsync);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_; }
    // The drawable size in pixels (not window points).
    void drawableSize(int& width, int& height) const;
    void swap();

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

}  // namespace render
