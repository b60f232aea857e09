/*
 * Holds a mesh and a list of material slots, each flagged as shared or owned. Assigning a material
 * always marks its slot shared; the first request to modify it swaps in a private copy through
 * ownCopy. Drawing reads the slots as they are and never copies a material.
 */
#include "engine/gfx/mesh_renderer.hpp"

#include "engine/core/node.hpp"

namespace eng {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)) {
    if (material) slots_.push_back({std::move(material), false});
}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentBase<MeshRenderer, Drawable>(other), mesh_(other.mesh_) {
    // Slots start as shared even where the source owns its material, so this renderer's first
    // material(i) call makes a fresh copy.
    for (const Slot& s : other.slots_)
        slots_.push_back({s.material, false});
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial(size_t i) const {
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const std::shared_ptr<Material> none;
    return i < slots_.size() ? slots_[i].material : none;
}

Material* MeshRenderer::ownCopy(size_t i) {
    if (i >= slots_.size() || !slots_[i].material) return nullptr;
    Slot& s = slots_[i];
    if (!s.owned) {
        // Only this slot's pointer is replaced; other holders keep the original.
        s.material = std::make_shared<Material>(*s.material);
        s.owned = true;
    }
    return s.material.get();
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material, size_t i) {
    // Slots skipped over stay empty: setting slot 2 of an empty list gives three slots, and 0 and
    // 1 draw with a null material in the geometry queue.
    if (i >= slots_.size()) slots_.resize(i + 1);
    slots_[i] = {std::move(material), false};
}

void MeshRenderer::setMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_.clear();
    for (auto& m : materials)
        slots_.push_back({std::move(m), false});
}

void MeshRenderer::appendDrawItems(std::vector<DrawItem>& out) const {
    if (!mesh_) return;
    const Mat4& pose = node().localToWorld();
    // A mesh without materials still shows, in the window's default look.
    if (slots_.empty()) {
        out.push_back(
            {DrawKind::Mesh, Ref<Component>(this), pose, mesh_, nullptr, queue::kGeometry});
        return;
    }
    for (const Slot& s : slots_) {
        int q = s.material ? s.material->renderQueue() : queue::kGeometry;
        out.push_back({DrawKind::Mesh, Ref<Component>(this), pose, mesh_, s.material, q});
    }
}

}  // namespace eng
