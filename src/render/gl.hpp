#pragma once
// The OpenGL ES 3 entry points and a few helpers every drawing piece shares: shader
// programs built with their error log, and a check that names the failing step.
#include <GLES3/gl3.h>

#include <string>

namespace render {

// Compiles and links a program from GLSL ES 3.00 sources. Returns 0 and puts the
// compiler's log in `error` when either stage or the link fails.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

// The pending GL error as text ("" when none), clearing it.
std::string takeGlError();

}  // namespace render
