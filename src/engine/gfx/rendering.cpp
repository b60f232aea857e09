#include "engine/gfx/rendering.hpp"

#include <algorithm>

namespace eng {

Rendering& Rendering::install(World& world) {
    if (Rendering* existing = world.system<Rendering>()) return *existing;
    Rendering& r = world.addSystem<Rendering>(world);
    // Cameras made before the facility existed.
    for (Node* root : world.roots()) {
        std::vector<Camera*> cameras;
        root->getAllInChildren(cameras, true);
        for (Camera* c : cameras)
            r.addCamera(*c);
    }
    world.onPhase(Phase::Render, [&r] { r.buildDrawList(); });
    return r;
}

void Rendering::addCamera(Camera& camera) {
    Ref<Camera> ref(camera);
    if (std::find(cameras_.begin(), cameras_.end(), ref) == cameras_.end()) cameras_.push_back(ref);
}

Camera* Rendering::mainCamera() const {
    std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
    Camera* fallback = nullptr;
    for (const Ref<Camera>& ref : cameras_) {
        Camera* c = ref.get();
        if (!c->isActiveAndEnabled()) continue;
        if (c->main) return c;
        if (!fallback) fallback = c;
    }
    return fallback;
}

namespace {

void collect(const Node& node, std::vector<DrawItem>& out) {
    if (!node.activeInHierarchy() || node.isDestroyPending()) return;
    for (const auto& c : node.components()) {
        auto* d = dynamic_cast<const Drawable*>(c.get());
        if (d && d->isActiveAndEnabled()) d->appendDrawItems(out);
    }
    for (size_t i = 0; i < node.childCount(); ++i)
        collect(*node.child(i), out);
}

}  // namespace

void Rendering::buildDrawList() {
    drawList_.clear();
    for (Node* root : world_.roots())
        collect(*root, drawList_);

    Camera* camera = mainCamera();
    Vec3 eye = camera ? camera->node().position() : Vec3(0);
    auto distance2 = [&eye](const DrawItem& item) {
        Vec3 d = Vec3(item.localToWorld[3]) - eye;
        return glm::dot(d, d);
    };
    std::stable_sort(drawList_.begin(), drawList_.end(), [&](const DrawItem& a, const DrawItem& b) {
        if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
        if (a.renderQueue <= queue::kLastOpaque || !camera) return false;
        return distance2(a) > distance2(b);
    });
}

}  // namespace eng
