#pragma once
// Draws a mesh with one or more materials. Materials are copy-on-write: material(i)
// hands out this renderer's own copy, made on first use, so modifying it never reaches
// another renderer that shared the original; sharedMaterial(i) reads without copying.
#include <memory>
#include <vector>

#include "engine/gfx/drawable.hpp"

namespace eng {

class MeshRenderer final : public ComponentBase<MeshRenderer, Drawable> {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);
    // A copied renderer shares its source's materials until it modifies one itself.
    MeshRenderer(const MeshRenderer& other);
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    size_t materialCount() const { return slots_.size(); }
    // The material in slot i as assigned (no copy); null when the slot is empty or
    // out of range.
    const std::shared_ptr<Material>& sharedMaterial(size_t i = 0) const;
    // This renderer's own copy of slot i, made on the first call after the slot was
    // assigned; null when the slot is empty or out of range. Inline: a flash asks it of
    // every mesh of a figure.
    Material* material(size_t i = 0) {
        if (i < slots_.size() && slots_[i].owned) return slots_[i].material.get();
        return ownCopy(i);
    }
    // Assigns slot i (growing the list as needed); the material is shared until modified.
    void setMaterial(std::shared_ptr<Material> material, size_t i = 0);
    void setMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Whether slot i holds this renderer's own copy.
    bool ownsMaterial(size_t i = 0) const { return i < slots_.size() && slots_[i].owned; }

    void appendDrawItems(std::vector<DrawItem>& out) const override;

  private:
    Material* ownCopy(size_t i);

    struct Slot {
        std::shared_ptr<Material> material;
        bool owned = false;
    };
    std::shared_ptr<const Mesh> mesh_;
    std::vector<Slot> slots_;
};

}  // namespace eng
