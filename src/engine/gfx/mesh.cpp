/*
 * Builds the meshes that renderers point at. Primitives come from one table, filled on first use
 * and shared through pointers to const, while each procedural mesh is a new object that gets its
 * geometry through setGeometry. That method checks its whole input before it writes a member, so a
 * refused call leaves vertices, indices, bounds and revision as they were.
 */
#include "engine/gfx/mesh.hpp"

#include <array>

#include "engine/core/log.hpp"

namespace eng {

const char* meshKindName(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return "Box";
        case MeshKind::Sphere:
            return "Sphere";
        case MeshKind::Cylinder:
            return "Cylinder";
        case MeshKind::Capsule:
            return "Capsule";
        case MeshKind::Plane:
            return "Plane";
        case MeshKind::Quad:
            return "Quad";
        case MeshKind::Procedural:
            return "Procedural";
    }
    return "Unknown";
}

namespace {

// Extents are half sizes, so a cylinder 2 high has 1.0 in y and a plane has 0 there. The window
// generates these shapes itself, so the numbers must be kept in step with what it draws.
Bounds primitiveBounds(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return {Vec3(0), Vec3(0.5f)};
        case MeshKind::Sphere:
            return {Vec3(0), Vec3(0.5f)};
        case MeshKind::Cylinder:
        case MeshKind::Capsule:
            return {Vec3(0), Vec3(0.5f, 1.0f, 0.5f)};
        case MeshKind::Plane:
            return {Vec3(0), Vec3(0.5f, 0.0f, 0.5f)};
        case MeshKind::Quad:
            return {Vec3(0), Vec3(0.5f, 0.5f, 0.0f)};
        case MeshKind::Procedural:
            return {};
    }
    return {};
}

}  // namespace

Mesh::Mesh(MeshKind kind, std::string name, Bounds bounds)
    : kind_(kind), name_(std::move(name)), bounds_(bounds) {}

std::shared_ptr<const Mesh> Mesh::primitive(MeshKind kind) {
    // Procedural has the value 6, one past the last table entry, so it has to leave before the
    // lookup.
    if (kind == MeshKind::Procedural) return procedural("Procedural");
    // The table is indexed by the enum's values, Box = 0 to Quad = 5. A new primitive kind must
    // come before Procedural and raise both sixes.
    static const auto shared = [] {
        std::array<std::shared_ptr<const Mesh>, 6> all;
        for (int i = 0; i < 6; ++i) {
            auto k = static_cast<MeshKind>(i);
            all[i] = std::shared_ptr<const Mesh>(new Mesh(k, meshKindName(k), primitiveBounds(k)));
        }
        return all;
    }();
    return shared[static_cast<size_t>(kind)];
}

std::shared_ptr<Mesh> Mesh::procedural(std::string name) {
    return std::shared_ptr<Mesh>(new Mesh(MeshKind::Procedural, std::move(name), {}));
}

bool Mesh::setGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    if (kind_ != MeshKind::Procedural) {
        logError("mesh '" + name_ + "': a primitive's geometry cannot be replaced");
        return false;
    }
    if (indices.size() % 3 != 0) {
        logError("mesh '" + name_ + "': index count is not a multiple of three");
        return false;
    }
    for (uint32_t i : indices)
        if (i >= vertices.size()) {
            logError("mesh '" + name_ + "': index " + std::to_string(i) + " is out of range");
            return false;
        }
    // With no vertices the bounds stay a zero-size box at the origin.
    Bounds fitted;
    if (!vertices.empty()) {
        Vec3 lo = vertices.front().position, hi = lo;
        for (const Vertex& v : vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // A mesh reaching from x = -1 to x = 3 gets centre 1 and extent 2.
        fitted = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    bounds_ = fitted;
    ++revision_;
    return true;
}

}  // namespace eng
