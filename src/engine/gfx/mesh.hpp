#pragma once
// Mesh data for the window to draw. Primitives are shared, immutable and described by
// their kind and local bounds; procedural meshes carry their own vertex data and are
// rebuilt by the code that owns them (a progress ring, for instance).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

// Primitive sizes, all centred on the local origin:
//   Box       1 x 1 x 1
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 2 along y
//   Capsule   diameter 1, height 2 along y (hemispheres included)
//   Plane     1 x 1 in the xz plane, facing +y
//   Quad      1 x 1 in the xy plane, facing -z (towards a camera looking along +z)
enum class MeshKind { Box, Sphere, Cylinder, Capsule, Plane, Quad, Procedural };

const char* meshKindName(MeshKind kind);

// Axis-aligned box in a mesh's local space.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};  // half sizes
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool operator==(const Bounds&) const = default;
};

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
    Color color{};
};

class Mesh {
  public:
    // The shared mesh of a primitive kind (Procedural gives an empty procedural mesh).
    static std::shared_ptr<const Mesh> primitive(MeshKind kind);
    static std::shared_ptr<Mesh> procedural(std::string name);

    MeshKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    const Bounds& bounds() const { return bounds_; }

    // Vertex data; empty for primitives, whose shapes the window generates itself.
    const std::vector<Vertex>& vertices() const { return vertices_; }
    // Triangles as index triples into vertices().
    const std::vector<uint32_t>& indices() const { return indices_; }
    // Replaces the geometry of a procedural mesh and refits its bounds. Refuses (and
    // keeps the previous geometry) when an index is out of range or the index count is
    // not a multiple of three, or when the mesh is a primitive.
    bool setGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    // Grows on every rebuild, so the window knows when to upload again.
    uint64_t revision() const { return revision_; }

  private:
    Mesh(MeshKind kind, std::string name, Bounds bounds);
    MeshKind kind_;
    std::string name_;
    Bounds bounds_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    uint64_t revision_ = 0;
};

}  // namespace eng
