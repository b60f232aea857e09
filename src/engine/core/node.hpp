#pragma once
// A node is a positioned scene object: name, tag, layer, active flag, ordered
// children, a local pose (position, rotation, scale) and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

enum class Space { Self, World };

class Node final : public Object {
  public:
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    World& world() const { return *world_; }
    // Template nodes are blueprints: they run no hooks and take no part in the frame.
    bool isTemplate() const { return template_; }
    bool isDestroyPending() const { return destroyPending_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool hasTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Hierarchy. Children keep their order; a re-parented node becomes the last child.
    Node* parent() const { return parent_; }
    void setParent(Node* parent, bool keepWorldPose = true);
    size_t childCount() const { return children_.size(); }
    Node* child(size_t index) const;
    std::vector<Node*> children() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    Node& root();
    bool isDescendantOf(const Node& ancestor) const;
    // A direct child by name, or a path of names separated by '/'.
    Node* find(std::string_view path) const;
    // The first node of that name in the subtree below (depth first, in child order).
    Node* findInDescendants(std::string_view name) const;

    // Local pose.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(math::euler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    void setLocalScale(float uniform) { setLocalScale(Vec3(uniform)); }

    // World pose.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(math::euler(degrees)); }
    // Scale as it reaches the world, ignoring any skew from rotated parents.
    Vec3 lossyScale() const;
    const Mat4& localToWorld() const;
    // Changes whenever the world transform is worked out again (brought up to date first):
    // lets a cache built from the transform tell cheaply that it still holds.
    uint32_t worldVersion() const {
        if (dirty_) updateWorld();
        return worldVersion_;
    }
    Mat4 worldToLocal() const;

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }
    void setForward(const Vec3& direction) { setRotation(math::lookRotation(direction)); }
    // Turns the forward axis towards the target; a target at the node's own position
    // leaves the rotation as it is.
    void lookAt(const Vec3& target, const Vec3& upHint = math::kUp);
    void lookAt(const Node& target, const Vec3& upHint = math::kUp) {
        lookAt(target.position(), upHint);
    }
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void translate(const Vec3& offset, Space space = Space::Self);

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    // Components.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get() const {
        if constexpr (std::is_final_v<T>) {
            // Nothing derives from a final class: only its own key can match.
            const ComponentTypeKey key = componentTypeKey<T>();
            for (auto& c : components_)
                if (c->typeKey() == key) return static_cast<T*>(c.get());
            return nullptr;
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T>
    void getAll(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This node first, then its ancestors.
    template <class T>
    T* getInParents() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->get<T>()) return t;
        return nullptr;
    }
    // This node first, then its descendants depth first; inactive ones only if asked.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
        if (T* t = get<T>()) return t;
        for (auto& c : children_)
            if (T* t = c->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return;
        getAll<T>(out);
        for (auto& c : children_)
            c->getAllInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    Node(World& world, std::string name, bool isTemplate);
    // A copy of `source` without children or components (used inside a CloneScope).
    Node(World& world, const Node& source, bool isTemplate);

    void attach(std::unique_ptr<Component> c);
    void markDirty();
    std::vector<std::unique_ptr<Node>>& siblings() const;
    void refreshActiveInHierarchy(bool parentActive, std::vector<Component*>& changed);
    std::unique_ptr<Node> detachChild(Node* child);
    void adoptChild(std::unique_ptr<Node> child, int index = -1);

    World* world_;
    std::string name_, tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true, activeInHierarchy_ = true;
    bool template_ = false, destroyPending_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable bool dirty_ = true;
    mutable uint32_t worldVersion_ = 0;  // bumped by every write of localToWorld_
    mutable Mat4 localToWorld_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    void updateWorld() const;
};

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && created_ && node_ && node_->activeInHierarchy() && !node_->isTemplate();
}

}  // namespace eng
