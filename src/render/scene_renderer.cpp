/*
 * Turns a world's draw list into GL calls for one frame. draw() clears the target, paints the sky,
 * lets the planner turn the draw list and camera into batches and instances, then drawBatches()
 * uploads all instances into one buffer and issues an instanced call for each batch that has
 * something to show. The sky comes first and leaves the depth buffer alone, so everything after it
 * lands on top. current_ remembers the last state applied, so only differences between batches
 * reach GL. The GL context must be current in the constructor, in draw() and in the destructor.
 */
#include "render/scene_renderer.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/gfx/rendering.hpp"
#include "render/sprite_atlas.hpp"

namespace render {

// bindInstances() reads 16 floats of model matrix, 9 of normal matrix and three groups of 4, which
// makes 37; padding or a new field would need its layout changed too.
static_assert(sizeof(Instance) == 37 * sizeof(float),
              "instances are read as tightly packed floats");

// The first failing build stops the chain, so the buffers stay 0 and ok() is false even if one
// program was built.
SceneRenderer::SceneRenderer() {
    if (!buildSceneProgram(scene_, error_) || !buildSkyProgram(sky_, error_)) {
        error_ = "scene shaders: " + error_;
        eng::logError(error_);
        return;
    }
    glGenVertexArrays(1, &emptyArray_);
    glGenBuffers(1, &instanceBuffer_);
}

SceneRenderer::~SceneRenderer() {
    if (scene_.id) glDeleteProgram(scene_.id);
    if (sky_.id) glDeleteProgram(sky_.id);
    if (emptyArray_) glDeleteVertexArrays(1, &emptyArray_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

void SceneRenderer::draw(eng::World& world, int widthPx, int heightPx) {
    stats_ = {};
    view_ = {};
    // The stats and view are already reset here, so an empty picture reports no draws and no
    // camera.
    if (widthPx <= 0 || heightPx <= 0) return;
    glViewport(0, 0, widthPx, heightPx);
    // The scene owns the whole picture, whatever an earlier pass left switched on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // glClear obeys the write masks, so they are opened before it; with depth writes off, the last
    // frame's depths would survive.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ok()) return;

    auto* rendering = world.system<eng::Rendering>();
    drawSky(rendering ? rendering->skybox().get() : nullptr);
    eng::Camera* camera = rendering ? rendering->mainCamera() : nullptr;
    if (camera) {
        const eng::Node& eye = camera->node();
        FrameCamera frame{camera->viewMatrix(), camera->projectionMatrix(), eye.position(),
                          eye.rotation(), float(heightPx)};
        view_ = {true, frame.view, frame.projection, frame.position};
        // Regions and texture always come from the same atlas.
        PlanOptions options = options_;
        options.sprites = sprites_ ? &sprites_->table() : nullptr;
        // A camera can only come from a non-null rendering, so the pointer needs no second check.
        planner_.plan(rendering->drawList(), frame, options, plan_);
        drawBatches(frame);
    } else {
        plan_.clear();
    }
    meshes_.sweep();

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Unmirrored batches leave the front face clockwise; this puts back GL's default.
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

void SceneRenderer::drawSky(const eng::Material* skybox) {
    SkyColors sky = resolveSky(skybox);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_.id);
    glUniform3f(sky_.top, sky.top.r, sky.top.g, sky.top.b);
    glUniform3f(sky_.bottom, sky.bottom.r, sky.bottom.g, sky.bottom.b);
    // This array has no attributes: the sky's vertex shader makes its three corners from
    // gl_VertexID.
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

namespace {

eng::Vec3 lightDirectionOf(const SceneLight& light) {
    float length = glm::length(light.direction);
    // Written as a negated comparison so that NaN fails it too. Zero, NaN and infinite directions
    // fall back to the default light; (0, -2, 0) has length 2 and becomes (0, -1, 0).
    if (!(length > 1e-6f) || !std::isfinite(length)) return glm::normalize(SceneLight{}.direction);
    return light.direction / length;
}

}  // namespace

void SceneRenderer::drawBatches(const FrameCamera& camera) {
    stats_.items = plan_.items;
    if (plan_.batches.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t bytes = plan_.instances.size() * sizeof(Instance);
    // An instance takes 37 * 4 = 148 bytes, so 100 of them need 14800 and reserve 22200, room for
    // 150. The buffer never shrinks.
    if (bytes > instanceCapacity_) {
        // Grown with room to spare so a growing crowd does not reallocate every frame.
        instanceCapacity_ = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), plan_.instances.data());

    glUseProgram(scene_.id);
    eng::Mat4 viewProjection = camera.projection * camera.view;
    glUniformMatrix4fv(scene_.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    eng::Vec3 light = lightDirectionOf(light_);
    glUniform3f(scene_.lightDirection, light.x, light.y, light.z);
    glUniform1f(scene_.threshold, light_.threshold);
    glUniform3f(scene_.eye, camera.position.x, camera.position.y, camera.position.z);
    // Taking the upper 3x3 drops the camera's translation, which must not affect directions.
    glm::mat3 viewRotation(camera.view);
    glUniformMatrix3fv(scene_.viewRotation, 1, GL_FALSE, &viewRotation[0][0]);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sprites_ ? sprites_->texture() : 0);
    glUniform1i(scene_.sprites, 0);

    // draw() and drawSky() change GL state without updating current_, so the first batch drawn
    // must set everything.
    bool first = true;
    for (const Batch& batch : plan_.batches) {
        const GpuMesh& gpu = meshes_.get(batch.mesh, batch.detail);
        // Skipped before applyState(), so `first` stays true until a batch really draws.
        if (gpu.indexCount == 0 || batch.count == 0) continue;
        applyState(batch.state, first);
        first = false;
        glBindVertexArray(gpu.vertexArray);
        // Attribute pointers are stored in the bound vertex array, so the mesh's array must be
        // bound first.
        bindInstances(batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(batch.count));
        ++stats_.drawCalls;
        stats_.instances += int(batch.count);
    }
}

// Sends only the fields that differ from the last batch. The scene program must be in use, since
// glUniform writes to the current program.
void SceneRenderer::applyState(const DrawState& s, bool first) {
    const DrawState& was = current_;
    if (first || s.blend != was.blend) {
        if (s.blend == Blend::Alpha) {
            glEnable(GL_BLEND);
            // The framebuffer keeps full alpha, so screenshots stay opaque.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        glUniform1i(scene_.blended, s.blend == Blend::Alpha);
    }
    if (first || s.depthWrite != was.depthWrite) glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (first || s.colorWrite != was.colorWrite) {
        GLboolean c = s.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(c, c, c, c);
    }
    if (first || s.cullBack != was.cullBack) {
        if (s.cullBack)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glUniform1i(scene_.doubleSided, !s.cullBack);
    }
    // The camera's projection keeps the world's left-handed axes on screen, so faces
    // wound counter-clockwise about their outward normal appear clockwise; a mirrored
    // model turns that round.
    if (first || s.mirrored != was.mirrored) glFrontFace(s.mirrored ? GL_CCW : GL_CW);
    // The enum's value is the number the fragment shader compares uLook with, so both must change
    // together.
    if (first || s.look != was.look) glUniform1i(scene_.look, int(s.look));
    // Must stay last: `was` refers to current_, so assigning earlier would hide every change.
    current_ = s;
}

// Points the instance attributes at one batch's range of the shared buffer. The start goes into
// the byte offset: firstInstance 10 gives a base of 1480, and the draw call then counts from 0.
void SceneRenderer::bindInstances(size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    const size_t base = firstInstance * sizeof(Instance);
    auto attribute = [&](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offset));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    // A matrix attribute takes one location per column, so each column is set up separately.
    for (GLuint i = 0; i < 4; ++i)
        attribute(attr::kModel + i, 4, offsetof(Instance, model) + i * sizeof(glm::vec4));
    for (GLuint i = 0; i < 3; ++i)
        attribute(attr::kNormalMatrix + i, 3,
                  offsetof(Instance, normalMatrix) + i * sizeof(glm::vec3));
    attribute(attr::kLit, 4, offsetof(Instance, lit));
    attribute(attr::kShade, 4, offsetof(Instance, shade));
    attribute(attr::kUvRect, 4, offsetof(Instance, uvRect));
}

}  // namespace render
