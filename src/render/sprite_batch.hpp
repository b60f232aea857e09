#pragma once
// Batches textured, coloured triangles and draws them with straight-alpha blending.
// A change of texture (sprite atlas or glyph atlas) flushes what was queued, so the
// order of additions is the order on screen. Depth state is the caller's.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "render/gl.hpp"

namespace render {

struct BatchVertex {
    eng::Vec3 position;
    eng::Vec2 uv;
    eng::Color color;
};

enum class TextureKind {
    Rgba,       // colour times the texture
    AlphaOnly,  // one channel: the colour with the texture as coverage
};

class SpriteBatch {
  public:
    SpriteBatch();  // needs a current GL context
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    bool ok() const { return program_ != 0; }
    const std::string& error() const { return error_; }

    // Starts a run of drawing with that matrix (positions are multiplied by it).
    void begin(const eng::Mat4& viewProjection);
    void setTexture(GLuint texture, TextureKind kind);
    // Corners in order around the quad (a, b, c, d).
    void addQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
                 const BatchVertex& d);
    void addTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
    // Draws what is queued.
    void flush();
    void end() { flush(); }

    // GL draw calls since the last reset.
    int drawCalls() const { return drawCalls_; }
    void resetDrawCalls() { drawCalls_ = 0; }

  private:
    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    GLint matrixLocation_ = -1, textureLocation_ = -1, alphaOnlyLocation_ = -1;
    GLuint texture_ = 0;
    TextureKind kind_ = TextureKind::Rgba;
    eng::Mat4 viewProjection_{1};
    std::vector<BatchVertex> vertices_;
    std::string error_;
    int drawCalls_ = 0;
};

}  // namespace render
