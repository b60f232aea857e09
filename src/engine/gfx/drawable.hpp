#pragma once
// What the window draws each frame: one item per visible renderer (per material slot for
// meshes), with a snapshot of its pose. Items hold handles and shared pointers, never raw
// pointers, so a list read after the frame's destroys stays safe.
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"

namespace eng {

enum class DrawKind { Mesh, Sprite, Text, Particles };

struct DrawItem {
    DrawKind kind = DrawKind::Mesh;
    Ref<Component> source;  // the renderer; null once it is destroyed
    Mat4 localToWorld{1};
    std::shared_ptr<const Mesh> mesh;          // meshes only
    std::shared_ptr<const Material> material;  // may be null: the window's default
    int renderQueue = queue::kGeometry;
};

// A component the draw list collects. Called only for live, active, enabled renderers.
class Drawable : public Component {
  public:
    virtual void appendDrawItems(std::vector<DrawItem>& out) const = 0;
    const Drawable* asDrawable() const final { return this; }
};

}  // namespace eng
