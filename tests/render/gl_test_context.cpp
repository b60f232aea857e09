#include "gl_test_context.hpp"

#include <cstdlib>
#include <memory>

render::GlContext* testGlContext(std::string& why) {
    static std::string error;
    static std::unique_ptr<render::GlContext> context = [] {
        // No display needed: SDL renders into an offscreen surface (Mesa's llvmpipe).
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto c = std::make_unique<render::GlContext>("render tests", 64, 64, false);
        if (!c->ok()) {
            error = c->error();
            c.reset();
        }
        return c;
    }();
    why = error;
    return context.get();
}
