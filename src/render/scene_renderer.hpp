#pragma once
// Draws the 3D scene of a world into the current GL context: the sky gradient, then
// the opaque items, then the see-through ones back to front within their queue, then
// the particles, all through the main camera (only the sky when there is none).
// Repeated meshes draw instanced, so a crowd of bone figures costs a handful of calls;
// sprites show their atlas image and share calls too.
//
//   render::SceneRenderer scene;          // once the GL context exists
//   if (!scene.ok()) report(scene.error());
//   scene.useSprites(&atlas);             // else sprites are plain tinted quads
//   scene.draw(world, widthPx, heightPx); // each frame, after the world's frame
//   scene.stats().drawCalls;
//
// It reads the Rendering facility's draw list as built in the frame's render phase, and
// the camera's own matrices, whose aspect comes from the world's screen size: keep that
// equal to the picture's size so screen rays hit what is drawn. 3D text labels are left
// to their own pass, which can use lastView(). Round shapes a few pixels across are
// drawn with fewer triangles.
#include <string>

#include "engine/core/world.hpp"
#include "render/frame_plan.hpp"
#include "render/mesh_cache.hpp"
#include "render/scene_shaders.hpp"

namespace render {

class SpriteAtlas;

struct RenderStats {
    int drawCalls = 0;  // sky included
    int items = 0;      // draw-list items drawn
    int instances = 0;  // meshes, sprites and particles drawn
};

struct SceneLight {
    // The way the light travels (towards the ground, from behind the runner's left).
    eng::Vec3 direction{0.35f, -0.8f, 0.45f};
    // Surfaces whose cosine to the light is above this take the lit colour.
    float threshold = 0.0f;
};

// The camera of the last frame drawn, for passes that draw after the scene.
struct SceneView {
    bool hasCamera = false;
    eng::Mat4 view{1};
    eng::Mat4 projection{1};
    eng::Vec3 eye{0};
};

class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // False when the shaders could not be built; draw() then only clears the screen.
    bool ok() const { return scene_.id != 0 && sky_.id != 0; }
    const std::string& error() const { return error_; }

    // Leaves depth testing, blending and culling off and depth writes on, for the
    // passes that follow.
    void draw(eng::World& world, int widthPx, int heightPx);

    // The atlas sprite images come from; it must outlive its use here (null: none).
    void useSprites(const SpriteAtlas* atlas) { sprites_ = atlas; }

    const RenderStats& stats() const { return stats_; }
    const SceneView& lastView() const { return view_; }
    const MeshCache& meshes() const { return meshes_; }

    SceneLight& light() { return light_; }
    // Its `sprites` is left aside: the images come from useSprites().
    PlanOptions& options() { return options_; }

  private:
    void drawSky(const eng::Material* skybox);
    void drawBatches(const FrameCamera& camera);
    void applyState(const DrawState& state, bool first);
    void bindInstances(size_t firstInstance);

    SceneProgram scene_;
    SkyProgram sky_;
    std::string error_;
    GLuint emptyArray_ = 0;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    MeshCache meshes_;
    FramePlanner planner_;
    FramePlan plan_;
    DrawState current_;
    RenderStats stats_;
    SceneView view_;
    SceneLight light_;
    PlanOptions options_;
    const SpriteAtlas* sprites_ = nullptr;
};

}  // namespace render
