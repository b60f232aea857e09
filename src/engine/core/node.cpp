/*
 * Keeps a tree of nodes in which a parent owns its children and a parentless node is owned by one
 * of two root lists in the world, one of them for templates. World transforms are worked out on
 * demand: a setter changes the local pose and marks the subtree dirty, and the next world read
 * rebuilds the matrix, ancestors first. World-space setters convert through the parent into the
 * local pose, so only local values are authoritative. Activity is a cached flag pushed down the
 * tree, and the world is told about it once the flags have settled.
 */
#include "engine/core/node.hpp"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/world.hpp"

namespace eng {

Node::Node(World& world, std::string name, bool isTemplate)
    : world_(&world), name_(std::move(name)), template_(isTemplate) {
    if (!template_) ++world_->liveNodes_;
}

// The copy starts without a parent, so its activity in the hierarchy is its own flag alone, as for
// a root. The Object base decides which slot id the copy receives.
Node::Node(World& world, const Node& source, bool isTemplate)
    : Object(source),
      world_(&world),
      name_(source.name_),
      tag_(source.tag_),
      layer_(source.layer_),
      activeSelf_(source.activeSelf_),
      activeInHierarchy_(source.activeSelf_),
      template_(isTemplate),
      localPosition_(source.localPosition_),
      localRotation_(source.localRotation_),
      localScale_(source.localScale_) {
    if (!template_) ++world_->liveNodes_;
}

Node::~Node() {
    // Components go first, while the children and the rest of this node still exist for their
    // destructors.
    components_.clear();
    children_.clear();
    if (!template_) --world_->liveNodes_;
}

void Node::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The back pointer and created_ are set before onCreate, so the hook can already reach its
    // node and isActiveAndEnabled gives a real answer. The reference stays good if the hook adds
    // more components, because the vector holds pointers and growing it does not move the
    // component.
    ref.node_ = this;
    components_.push_back(std::move(c));
    if (template_) return;
    ref.created_ = true;
    world_->registerComponent(ref);
    ref.onCreate();
    world_->componentActivityChanged(ref);
}

void Node::setLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    ++world_->layerChanges_;
}

// ---- activity ----

void Node::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // One list shared by nested calls (a component's enable hook may show or hide other
    // nodes): each call works on its own stretch at the end, by index, and trims it off.
    static thread_local std::vector<Component*> touched;
    const size_t from = touched.size();
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true, touched);
    const size_t to = touched.size();
    // Indexing is needed here: a hook that calls setActive again may make the vector reallocate,
    // which would invalidate iterators.
    if (!template_)
        for (size_t i = from; i < to; ++i)
            world_->componentActivityChanged(*touched[i]);
    touched.resize(from);
}

// Only collects the components whose node changed state and calls no hooks, so the whole subtree
// has its final flags before the caller notifies the world. A node's own components come before
// those of its children.
void Node::refreshActiveInHierarchy(bool parentActive, std::vector<Component*>& touched) {
    bool now = parentActive && activeSelf_;
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (changed)
        for (auto& c : components_)
            touched.push_back(c.get());
    for (auto& child : children_) {
        // A child that is off by itself stays off whatever its parent does.
        if (!child->activeSelf_ && !child->activeInHierarchy_) continue;
        child->refreshActiveInHierarchy(now, touched);
    }
}

// ---- hierarchy ----

Node* Node::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        out.push_back(c.get());
    return out;
}

// The list that owns this node, which is where its order among its siblings is kept.
std::vector<std::unique_ptr<Node>>& Node::siblings() const {
    if (parent_) return parent_->children_;
    return template_ ? world_->templateRoots_ : world_->roots_;
}

int Node::siblingIndex() const {
    const auto& list = siblings();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    // Reached when the owning list does not hold this node, as after detachChild; setSiblingIndex
    // then does nothing.
    return -1;
}

void Node::setSiblingIndex(int index) {
    auto& list = siblings();
    int current = siblingIndex();
    if (current < 0) return;
    // The index is the final position, counted after the node has been taken out. In A B C D,
    // moving A to 2 leaves B C D and then gives B C A D. Values out of range go to the nearest
    // end.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
}

void Node::setAsLastSibling() {
    setSiblingIndex(static_cast<int>(siblings().size()) - 1);
}

Node& Node::root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return *n;
}

bool Node::isDescendantOf(const Node& ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == &ancestor) return true;
    return false;
}

// Each round takes the name before the next slash and moves down to the first child so called, so
// a duplicate name hides its later siblings. For "arm/hand" it finds arm, then looks for hand
// below it.
Node* Node::find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : n->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        n = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this node and gives null, as does a name that was not found.
    return const_cast<Node*>(n == this ? nullptr : n);
}

Node* Node::findInDescendants(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over the second child itself.
        if (Node* n = c->findInDescendants(name)) return n;
    }
    return nullptr;
}

// Ownership passes to the caller, and the node is destroyed if the result is dropped. Gives null
// when the node is not a direct child.
std::unique_ptr<Node> Node::detachChild(Node* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            auto owned = std::move(*it);
            children_.erase(it);
            owned->parent_ = nullptr;
            ++world_->hierarchyChanges_;
            return owned;
        }
    return nullptr;
}

void Node::adoptChild(std::unique_ptr<Node> child, int index) {
    child->parent_ = this;
    ++world_->hierarchyChanges_;
    // A negative index, the default, or one past the last child appends.
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
}

void Node::setParent(Node* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // Moving a node under itself or its own descendant would close a loop that no root owns, and
    // walks up the parents would not end.
    if (newParent && (newParent == this || newParent->isDescendantOf(*this))) return;
    if (newParent && newParent->template_ != template_) return;

    // The world pose has to be read before the move, since afterwards it would be computed from
    // the new parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    auto& rootList = template_ ? world_->templateRoots_ : world_->roots_;
    std::unique_ptr<Node> self;
    if (parent_) {
        self = parent_->detachChild(this);
    } else {
        for (auto it = rootList.begin(); it != rootList.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                rootList.erase(it);
                break;
            }
    }
    if (!self) return;
    if (newParent)
        newParent->adoptChild(std::move(self));
    else
        rootList.push_back(std::move(self));
    // The cached matrix still belongs to the old parent, so it must go stale even when the local
    // pose is kept.
    markDirty();

    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
        // Undoes the new parent's scale per axis: a world scale of 3 under a parent scale of 2
        // becomes 1.5 locally. Where the parent scale is close to zero the world value is stored
        // undivided.
        auto safeDiv = [](float a, float b) { return std::abs(b) > math::kEpsilon ? a / b : a; };
        setLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }

    // The new parent may be active where the old one was not, or the reverse, so the flags are
    // worked out again before the world hears of changes.
    std::vector<Component*> touched;
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true, touched);
    if (!template_)
        for (Component* c : touched)
            world_->componentActivityChanged(*c);
}

// ---- transform ----

void Node::markDirty() {
    if (dirty_) return;  // a dirty node's subtree is dirty already
    dirty_ = true;
    // Counted only when a node goes from clean to dirty, so several moves between two world reads
    // count once. Layers outside 0 to 31 are not counted.
    if (layer_ >= 0 && layer_ < 32) ++world_->layerMoves_[layer_];
    for (auto& c : children_)
        c->markDirty();
}

void Node::updateWorld() const {
    // Translation * rotation * scale, written out: no general matrix products.
    glm::mat3 r = glm::mat3_cast(localRotation_);
    // Scaling the columns of the rotation matrix equals multiplying by a scale matrix on the
    // right, so scale applies first, then rotation, then translation.
    Mat4 local(Vec4(r[0] * localScale_.x, 0), Vec4(r[1] * localScale_.y, 0),
               Vec4(r[2] * localScale_.z, 0), Vec4(localPosition_, 1));
    if (parent_) {
        localToWorld_ = parent_->localToWorld() * local;
        // Rotations are combined apart from the matrix, so scale and skew cannot get into them.
        // Normalising keeps rounding errors from building up along a deep chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    ++worldVersion_;
    dirty_ = false;
}

const Mat4& Node::localToWorld() const {
    if (dirty_) updateWorld();
    return localToWorld_;
}

Mat4 Node::worldToLocal() const {
    // Node matrices are affine (translation, rotation, scale).
    return glm::affineInverse(localToWorld());
}

void Node::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();  // a node already dirty has a dirty subtree: nothing to walk
}

void Node::setLocalRotation(const Quat& q) {
    // The conversion to a matrix in updateWorld expects a unit quaternion; repeated rotate calls
    // would otherwise drift from unit length.
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Node::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

Vec3 Node::position() const {
    return Vec3(localToWorld()[3]);
}

void Node::setPosition(const Vec3& p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    setLocalPosition(Vec3(parent_->worldToLocal() * Vec4(p, 1)));
}

Quat Node::rotation() const {
    if (dirty_) updateWorld();
    return worldRotation_;
}

void Node::setRotation(const Quat& q) {
    // World rotation is parent times local, so the local part is the parent's inverse times q.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Node::lossyScale() const {
    Vec3 s = localScale_;
    for (const Node* n = parent_; n; n = n->parent_)
        s *= n->localScale_;
    return s;
}

void Node::lookAt(const Vec3& target, const Vec3& upHint) {
    Vec3 dir = target - position();
    if (glm::length(dir) < math::kEpsilon) return;
    setRotation(math::lookRotation(dir, upHint));
}

void Node::rotate(const Vec3& eulerDegrees, Space space) {
    Quat q = math::euler(eulerDegrees);
    // Multiplying on the right turns about the node's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Node::rotate(const Vec3& axis, float degrees, Space space) {
    Quat q = math::angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Node::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = math::angleAxis(degrees, axis);
    // Turns the offset from the pivot, then the node itself by the same amount. With the pivot at
    // (1, 0, 0), the node at (3, 0, 0) and 180 degrees about y, the offset (2, 0, 0) becomes (-2,
    // 0, 0) and the node lands at (-1, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Node::translate(const Vec3& offset, Space space) {
    // A Self offset is turned by the rotation but not scaled, so its length is in world units.
    setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

Vec3 Node::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1));
}

Vec3 Node::inverseTransformPoint(const Vec3& worldPoint) const {
    return Vec3(worldToLocal() * Vec4(worldPoint, 1));
}

}  // namespace eng
