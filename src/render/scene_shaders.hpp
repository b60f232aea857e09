#pragma once
// The two programs of the scene: one for every mesh, sprite and particle (toon, matcap,
// flat and sprite looks chosen by a uniform, instanced), and one for the sky gradient.
#include <string>

#include "render/gl.hpp"

namespace render {

// Vertex attribute locations shared by the mesh cache and the instance stream.
namespace attr {
inline constexpr GLuint kPosition = 0;
inline constexpr GLuint kNormal = 1;
inline constexpr GLuint kColor = 2;
inline constexpr GLuint kModel = 3;         // four columns: 3..6
inline constexpr GLuint kNormalMatrix = 7;  // three columns: 7..9
inline constexpr GLuint kLit = 10;
inline constexpr GLuint kShade = 11;
inline constexpr GLuint kUvRect = 12;
}  // namespace attr

struct SceneProgram {
    GLuint id = 0;
    GLint viewProjection = -1;
    GLint lightDirection = -1;
    GLint threshold = -1;
    GLint eye = -1;
    GLint viewRotation = -1;  // world to camera directions, for the metal look
    GLint look = -1;
    GLint doubleSided = -1;
    GLint blended = -1;
    GLint sprites = -1;  // the sprite atlas's sampler
};

struct SkyProgram {
    GLuint id = 0;
    GLint top = -1;
    GLint bottom = -1;
};

// False, with the compiler's log in `error`, when either program fails to build.
bool buildSceneProgram(SceneProgram& out, std::string& error);
bool buildSkyProgram(SkyProgram& out, std::string& error);

}  // namespace render
