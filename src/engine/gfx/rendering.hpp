#pragma once
// The render facility: the skybox, the cameras, and each frame's draw list of visible
// renderers (live, active in the hierarchy, enabled) sorted by render queue. Within a
// queue, opaque items keep hierarchy order and blended ones go back to front from the
// main camera.
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/drawable.hpp"
#include "engine/gfx/material.hpp"

namespace eng {

class Rendering : public System {
  public:
    explicit Rendering(World& world) : world_(world) {}
    // Adds the facility. The draw list is built when it is first asked for after a frame,
    // so headless runs never pay for it.
    static Rendering& install(World& world);

    const std::shared_ptr<Material>& skybox() const { return skybox_; }
    void setSkybox(std::shared_ptr<Material> material) { skybox_ = std::move(material); }

    // The first live, active, enabled camera marked main, in creation order; failing
    // that the first active camera of any kind, so a screen ray always has a camera
    // while one is shown; null when none is.
    Camera* mainCamera() const;
    void addCamera(Camera& camera);

    // The visible renderers as the last frame left them; read after the frame.
    const std::vector<DrawItem>& drawList();
    size_t drawCount() { return drawList().size(); }
    void buildDrawList();

  private:
    World& world_;
    std::shared_ptr<Material> skybox_;
    mutable std::vector<Ref<Camera>> cameras_;
    std::vector<DrawItem> drawList_;
    uint64_t builtAtFrame_ = ~uint64_t{0};
    // Kept between frames so that sorting allocates nothing once warm.
    struct SortKey {
        int queue;
        float distance2;
        uint32_t index;
    };
    std::vector<SortKey> sortKeys_;
    std::vector<DrawItem> sorted_;
};

}  // namespace eng
