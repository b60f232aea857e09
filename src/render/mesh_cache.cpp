/*
 * Keeps mesh vertices and indices in GL buffers, uploading on first use and returning the same
 * handles afterwards. Primitive shapes are stored by kind and detail and stay until the cache is
 * destroyed; procedural meshes are stored by address and uploaded again when their revision
 * changes. Calling sweep() frees the buffers of procedural meshes that no longer exist. Uploading
 * and releasing both need the GL context to be current.
 */
#include "render/mesh_cache.hpp"

#include <cstddef>

#include "render/scene_shaders.hpp"

namespace render {

namespace {

void release(GpuMesh& gpu) {
    if (gpu.vertexArray) glDeleteVertexArrays(1, &gpu.vertexArray);
    if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
    gpu = {};
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& levels : primitives_)
        for (GpuMesh& gpu : levels)
            release(gpu);
    for (auto& [key, entry] : procedural_)
        release(entry.gpu);
}

size_t MeshCache::primitiveCount() const {
    size_t n = 0;
    for (const auto& levels : primitives_)
        for (const GpuMesh& gpu : levels)
            n += gpu.vertexArray ? 1 : 0;
    return n;
}

void MeshCache::upload(const eng::Mesh& mesh, Detail detail, GpuMesh& gpu) {
    MeshGeometry g = meshGeometry(mesh, detail);
    // A changed mesh keeps its GL names; glBufferData below replaces the old contents, whatever
    // their size.
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices.size() * sizeof(MeshVertex)),
                 g.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(attr::kPosition);
    glVertexAttribPointer(attr::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(attr::kNormal);
    glVertexAttribPointer(attr::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(attr::kColor);
    glVertexAttribPointer(attr::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.indices.size() * sizeof(uint32_t)),
                 g.indices.data(), GL_STATIC_DRAW);
    // The element buffer binding belongs to the vertex array, so the array is unbound while that
    // buffer is still bound, and a later draw needs only the array.
    glBindVertexArray(0);
    gpu.indexCount = GLsizei(g.indices.size());
    ++uploads_;
}

const GpuMesh& MeshCache::get(const std::shared_ptr<const eng::Mesh>& mesh, Detail detail) {
    if (mesh->kind() != eng::MeshKind::Procedural) {
        // Meshes of one primitive kind share this slot, so their geometry must depend on kind and
        // detail alone.
        GpuMesh& gpu = primitives_[size_t(mesh->kind())][size_t(detail)];
        if (!gpu.vertexArray) upload(*mesh, detail, gpu);
        return gpu;
    }
    Procedural& entry = procedural_[mesh.get()];
    // A new mesh at the address of a freed one must not reuse its buffers' contents.
    bool stale = entry.mesh.lock() != mesh || entry.revision != mesh->revision();
    if (stale || !entry.gpu.vertexArray) {
        entry.mesh = mesh;
        entry.revision = mesh->revision();
        // The requested detail is ignored here: a procedural mesh has a single entry, built as
        // Fine.
        upload(*mesh, Detail::Fine, entry.gpu);
    }
    return entry.gpu;
}

void MeshCache::sweep() {
    for (auto it = procedural_.begin(); it != procedural_.end();) {
        if (it->second.mesh.expired()) {
            release(it->second.gpu);
            // Erasing invalidates the old iterator, so the loop goes on from the one erase()
            // returns.
            it = procedural_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace render
