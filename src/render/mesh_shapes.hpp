#pragma once
// Triangle data for every mesh the scene draws: the primitive shapes built here to the
// engine's sizes and bounds, and procedural meshes taken from their own vertices.
// Triangles wind counter-clockwise about their outward normal (right-hand rule on the
// coordinates), whatever the world's handedness.
#include <cstdint>
#include <vector>

#include "engine/gfx/mesh.hpp"

namespace render {

struct MeshVertex {
    eng::Vec3 position{0};
    eng::Vec3 normal{0, 1, 0};
    eng::Color color{};
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};

// Closed shapes hide their back faces; open ones (planes, quads, procedural meshes)
// show both sides.
bool isClosedShape(eng::MeshKind kind);

// Round primitives come in two levels of detail: Coarse for shapes a few pixels across.
enum class Detail { Fine, Coarse };
inline constexpr int kDetailLevels = 2;
bool hasDetailLevels(eng::MeshKind kind);

MeshGeometry primitiveGeometry(eng::MeshKind kind, Detail detail = Detail::Fine);
// The geometry of any mesh: a primitive's shape or a procedural mesh's own data.
MeshGeometry meshGeometry(const eng::Mesh& mesh, Detail detail = Detail::Fine);

}  // namespace render
