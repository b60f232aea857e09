#pragma once
// GPU copies of the meshes the scene draws: each primitive shape uploaded once,
// procedural meshes uploaded on first sight and again whenever their geometry changes,
// and dropped once the mesh itself is gone. Needs a current GL context throughout.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/gfx/mesh.hpp"
#include "render/gl.hpp"
#include "render/mesh_shapes.hpp"

namespace render {

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};

class MeshCache {
  public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The GPU mesh, uploading it when new or changed. Procedural meshes have one detail.
    const GpuMesh& get(const std::shared_ptr<const eng::Mesh>& mesh, Detail detail = Detail::Fine);
    // Frees procedural meshes that no longer exist.
    void sweep();

    size_t size() const { return procedural_.size() + primitiveCount(); }
    // Uploads so far, for checking that steady frames upload nothing.
    uint64_t uploads() const { return uploads_; }

  private:
    struct Procedural {
        std::weak_ptr<const eng::Mesh> mesh;
        uint64_t revision = 0;
        GpuMesh gpu;
    };
    void upload(const eng::Mesh& mesh, Detail detail, GpuMesh& gpu);
    size_t primitiveCount() const;

    GpuMesh primitives_[6][kDetailLevels];
    std::unordered_map<const eng::Mesh*, Procedural> procedural_;
    uint64_t uploads_ = 0;
};

}  // namespace render
