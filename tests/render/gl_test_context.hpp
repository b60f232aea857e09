#pragma once
// One offscreen GL context for the whole test program, made on first use. Tests that
// need it skip, saying why, on machines where none can be made.
#include <string>

#include "render/gl_context.hpp"

// Null when no context could be made; `why` then says what went wrong.
render::GlContext* testGlContext(std::string& why);
