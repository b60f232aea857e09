/*
 * Queues triangles on the CPU and sends them to GL in one draw call for each run that shares a
 * matrix, texture and texture kind. begin() and a real change in setTexture() flush first, so
 * queued vertices are drawn with the state they were added under. flush() sets the program,
 * uniforms, blending and vertex data again each time, so GL state changed elsewhere between
 * flushes does not disturb these.
 */
#include "render/sprite_batch.hpp"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.hpp"

namespace render {

namespace {

// The #version directive has to come before anything else in the source, even a newline, so it
// shares the line that opens the raw string.
const char* kVertexShader = R"(#version 300 es
uniform mat4 uViewProjection;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Coverage is read from the red channel in alpha-only mode: vertex alpha 0.5 with red 0.5 gives
// alpha 0.25, and the vertex's rgb passes through.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform bool uAlphaOnly;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uAlphaOnly ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace

SpriteBatch::SpriteBatch() {
    program_ = buildProgram(kVertexShader, kFragmentShader, error_);
    // The GL names stay 0 after this return, so ok() is false, flush() discards its queue and the
    // destructor deletes nothing.
    if (!program_) {
        eng::logError("UI drawing is off: " + error_);
        return;
    }
    matrixLocation_ = glGetUniformLocation(program_, "uViewProjection");
    textureLocation_ = glGetUniformLocation(program_, "uTexture");
    alphaOnlyLocation_ = glGetUniformLocation(program_, "uAlphaOnly");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Each glVertexAttribPointer call below captures the buffer bound here, and the bound vertex
    // array stores the result.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, color)));
    glBindVertexArray(0);
}

SpriteBatch::~SpriteBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

void SpriteBatch::begin(const eng::Mat4& viewProjection) {
    flush();
    viewProjection_ = viewProjection;
}

void SpriteBatch::setTexture(GLuint texture, TextureKind kind) {
    if (texture == texture_ && kind == kind_) return;
    flush();
    texture_ = texture;
    kind_ = kind;
}

void SpriteBatch::addQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
                          const BatchVertex& d) {
    // Two triangles sharing the a-c diagonal, so a quad costs six vertices and needs no index
    // buffer.
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void SpriteBatch::addTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    vertices_.insert(vertices_.end(), {a, b, c});
}

void SpriteBatch::flush() {
    if (vertices_.empty()) return;
    if (!program_ || !texture_) {
        // Dropping the queue keeps it from growing while there is nothing to draw with.
        vertices_.clear();
        return;
    }
    glUseProgram(program_);
    glUniformMatrix4fv(matrixLocation_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniform1i(textureLocation_, 0);
    glUniform1i(alphaOnlyLocation_, kind_ == TextureKind::AlphaOnly ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that coverage builds up: 0.5 drawn over 0.5 leaves 0.5 +
    // 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(BatchVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
}

}  // namespace render
