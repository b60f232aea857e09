#pragma once
// The primitive pieces the town's templates are built from: a coloured toon box (or
// another primitive) as a template node under its parent.
#include <string>

#include "engine/core/world.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"

namespace town_shapes {

inline eng::Node& box(eng::World& world, eng::Node& parent, const std::string& name,
                      const eng::Vec3& center, const eng::Vec3& size, eng::Color color,
                      eng::MeshKind kind = eng::MeshKind::Box) {
    eng::Node& n = world.createTemplateNode(name, &parent);
    n.setLocalPosition(center);
    n.setLocalScale(size);
    n.add<eng::MeshRenderer>(eng::Mesh::primitive(kind), eng::makeToonMaterial(name, color));
    return n;
}

}  // namespace town_shapes
