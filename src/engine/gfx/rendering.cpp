/*
 * Keeps the camera list and builds the sorted draw list on demand. A build walks the node trees
 * from the world's roots, lets each visible drawable append its items, then sorts small keys
 * instead of the items and moves the items into key order. drawList returns a reference to a
 * member, so its contents change with the next build.
 */
#include "engine/gfx/rendering.hpp"

#include <algorithm>

namespace eng {

Rendering& Rendering::install(World& world) {
    // A second install returns the existing system, so callers need not check first.
    if (Rendering* existing = world.system<Rendering>()) return *existing;
    Rendering& r = world.addSystem<Rendering>(world);
    // Cameras made before the facility existed.
    for (Node* root : world.roots()) {
        std::vector<Camera*> cameras;
        root->getAllInChildren(cameras, true);
        for (Camera* c : cameras)
            r.addCamera(*c);
    }
    return r;
}

void Rendering::addCamera(Camera& camera) {
    Ref<Camera> ref(camera);
    // A camera already listed is not added again and keeps its place, which matters because
    // mainCamera prefers earlier entries.
    if (std::find(cameras_.begin(), cameras_.end(), ref) == cameras_.end()) cameras_.push_back(ref);
}

Camera* Rendering::mainCamera() const {
    // Dead references go first, since the loop below uses get() without a null check.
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
    // Returning here also skips the children, so a hidden or dying node takes its whole subtree
    // out of the list.
    if (!node.activeInHierarchy() || node.isDestroyPending()) return;
    for (const auto& c : node.components()) {
        const Drawable* d = c->asDrawable();
        if (d && d->isActiveAndEnabled()) d->appendDrawItems(out);
    }
    for (size_t i = 0; i < node.childCount(); ++i)
        collect(*node.child(i), out);
}

}  // namespace

const std::vector<DrawItem>& Rendering::drawList() {
    // Rebuilds once per frame count; a scene change made later in the same frame shows only after
    // the count moves or buildDrawList is called directly.
    if (builtAtFrame_ != world_.clock().frameCount()) buildDrawList();
    return drawList_;
}

void Rendering::buildDrawList() {
    builtAtFrame_ = world_.clock().frameCount();
    drawList_.clear();
    for (Node* root : world_.roots())
        collect(*root, drawList_);

    Camera* camera = mainCamera();
    Vec3 eye = camera ? camera->node().position() : Vec3(0);
    sortKeys_.clear();
    for (uint32_t i = 0; i < drawList_.size(); ++i) {
        const DrawItem& item = drawList_[i];
        // Opaque items all keep 0, so within a queue they tie and fall through to the index.
        float distance2 = 0;
        // Blended queues draw back to front; opaque ones keep hierarchy order.
        if (item.renderQueue > queue::kLastOpaque && camera) {
            Vec3 d = Vec3(item.localToWorld[3]) - eye;
            // Squared distance sorts the same without a square root: items 2 and 3 units away get
            // 4 and 9, and the 9 is drawn first.
            distance2 = glm::dot(d, d);
        }
        sortKeys_.push_back({item.renderQueue, distance2, i});
    }
    // The index breaks ties, so an in-place sort keeps the order a stable one would.
    std::sort(sortKeys_.begin(), sortKeys_.end(), [](const SortKey& a, const SortKey& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance2 != b.distance2) return a.distance2 > b.distance2;
        return a.index < b.index;
    });
    sorted_.clear();
    for (const SortKey& key : sortKeys_)
        sorted_.push_back(std::move(drawList_[key.index]));
    // Swapping keeps the storage of both vectors; sorted_ now holds moved-from items until the
    // next build clears it.
    std::swap(drawList_, sorted_);
}

}  // namespace eng
