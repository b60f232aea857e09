/*
 * Carries nodes and components through their life in a scene and steps them frame by frame. Nodes
 * made by createNode or instantiate are attached by place(); components registered on the way wait
 * in incoming_ until the next runComponents(), which sorts them into frameList_ and pendingStart_
 * and gives each its first-enable hook once it is active. destroy() merely queues a node, and
 * flushDestroyed() takes it out and frees it at the end of the frame. The component lists hold raw
 * pointers, so their entries must be cleared before the components they point to are freed.
 */
#include "engine/core/world.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace eng {

World::World() {
    // Takes number 0, so the next new layer name gets 1.
    layers_.push_back("Default");
}

World::~World() {
    // Nodes go first: their components may still talk to the facilities.
    frameList_.clear();
    incoming_.clear();
    pendingStart_.clear();
    roots_.clear();
    templateRoots_.clear();
    templates_.clear();
    // Cleared before the systems go, so a lookup by type during their teardown gives null instead
    // of a freed facility.
    systemsByType_.clear();
    // Popping from the back destroys the systems in the reverse of the order they were added,
    // which destroying the vector in one go would not promise.
    while (!systems_.empty())
        systems_.pop_back();
}

// A step must not add another step to the phase that is running: frame() walks that vector with
// iterators, which growth would invalidate.
void World::onPhase(Phase phase, std::function<void()> step) {
    phases_[static_cast<int>(phase)].push_back(std::move(step));
}

void World::frame(double realSeconds) {
    clock_.advance(realSeconds);
    pointer_.beginFrame();
    auto run = [this](Phase p) {
        for (auto& step : phases_[static_cast<int>(p)])
            step();
    };
    run(Phase::Ui);
    run(Phase::Physics);
    runComponents();
    run(Phase::Tweens);
    run(Phase::Animation);
    run(Phase::Render);
    flushDestroyed();
}

// ---- nodes ----

Node& World::createNode(std::string name, Node* parent) {
    auto node = std::unique_ptr<Node>(new Node(*this, std::move(name), false));
    Node& ref = *node;
    // A live node never goes under a template: with a template as parent it lands at the scene
    // root.
    place(std::move(node), parent && !parent->isTemplate() ? parent : nullptr);
    return ref;
}

Node& World::createTemplateNode(std::string name, Node* parent) {
    auto node = std::unique_ptr<Node>(new Node(*this, std::move(name), true));
    Node& ref = *node;
    if (parent && parent->isTemplate()) {
        parent->adoptChild(std::move(node));
        // Worked out here because place(), which does it for live nodes, is not used for
        // templates.
        ref.activeInHierarchy_ = parent->activeInHierarchy_ && ref.activeSelf_;
    } else {
        templateRoots_.push_back(std::move(node));
    }
    return ref;
}

Node& World::defineTemplate(const std::string& name) {
    if (Node* old = templateNamed(name)) {
        for (auto it = templateRoots_.begin(); it != templateRoots_.end(); ++it)
            if (it->get() == old) {
                // Frees the old blueprint, so pointers to it from templateNamed() end here. Copies
                // made from it are nodes of their own and stay.
                templateRoots_.erase(it);
                break;
            }
    }
    Node& root = createTemplateNode(name);
    templates_[name] = &root;
    return root;
}

Node* World::templateNamed(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
}

void World::place(std::unique_ptr<Node> node, Node* parent) {
    Node& ref = *node;
    if (parent)
        parent->adoptChild(std::move(node));
    else
        roots_.push_back(std::move(node));
    // What the refresh collects is dropped: instantiate reports activity itself, once the creation
    // hooks have run.
    std::vector<Component*> ignored;
    ref.activeInHierarchy_ = !ref.activeSelf_;  // force a refresh of the whole subtree
    ref.refreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true, ignored);
    ref.dirty_ = false;
    ref.markDirty();
}

// The whole subtree is mapped before anything is copied, because a component on the root may hold
// a Ref to a grandchild that is copied much later; the Ref can point at the copy only if its slot
// is already known.
void World::reserveSlots(const Node& source, CloneScope& scope) {
    scope.map(source.slotId());
    for (auto& c : source.components_)
        scope.map(c->slotId());
    for (auto& child : source.children_)
        reserveSlots(*child, scope);
}

// The scope is just passed down here: it acts through CloneScope's static current scope, which the
// copy constructors of Object and Ref consult.
std::unique_ptr<Node> World::copySubtree(const Node& source, CloneScope& scope, bool asTemplate) {
    auto node = std::unique_ptr<Node>(new Node(*this, source, asTemplate));
    for (auto& c : source.components_) {
        std::unique_ptr<Component> copy = c->clone();
        copy->node_ = node.get();
        node->components_.push_back(std::move(copy));
    }
    for (auto& child : source.children_) {
        auto copy = copySubtree(*child, scope, asTemplate);
        copy->parent_ = node.get();
        node->children_.push_back(std::move(copy));
    }
    return node;
}

Node& World::instantiate(const Node& source, Node* parent) {
    std::unique_ptr<Node> copy;
    {
        // The scope closes before place() and the hooks run. Were it still open, a hook that
        // copies a Ref to the source would get one to the new copy.
        CloneScope scope;
        reserveSlots(source, scope);
        copy = copySubtree(source, scope, false);
    }
    Node& ref = *copy;
    place(std::move(copy), parent && !parent->isTemplate() ? parent : nullptr);
    std::vector<Component*> created;
    runCreation(ref, created);
    // Enabling waits until the creation hooks of the whole copy have run, so onEnabled can count
    // on the other copied components being created.
    for (Component* c : created)
        componentActivityChanged(*c);
    return ref;
}

Node& World::instantiate(const Node& source, const Vec3& position, const Quat& rotation,
                         Node* parent) {
    // The creation and enable hooks run inside this call, so they see the source's local pose and
    // not yet the position and rotation set below.
    Node& n = instantiate(source, parent);
    n.setPosition(position);
    n.setRotation(rotation);
    return n;
}

// Visits a node before its children. All components of a node are marked and registered before the
// first of their hooks runs. The hooks start at this node's share of the list: with 5 collected
// from earlier nodes and 3 here, the list grows to 8 and the hooks run from index 5.
void World::runCreation(Node& node, std::vector<Component*>& created) {
    for (auto& c : node.components_) {
        c->created_ = true;
        registerComponent(*c);
        created.push_back(c.get());
    }
    // Hooks may add components; index-based so that growth is safe.
    for (size_t i = created.size() - node.components_.size(); i < created.size(); ++i)
        created[i]->onCreate();
    for (size_t i = 0; i < node.children_.size(); ++i)
        runCreation(*node.children_[i], created);
}

void World::destroy(Node& node) {
    // The pending flag keeps a node from being queued twice.
    if (node.isTemplate() || node.destroyPending_) return;
    node.destroyPending_ = true;
    destroyQueue_.push_back(Ref<Node>(node));
}

void World::destroy(Node& node, float delaySeconds) {
    if (delaySeconds <= 0) {
        destroy(node);
        return;
    }
    // The node is not marked pending until the time comes. At scene time 10 with a delay of 0.5 it
    // is queued by the first flush that sees 10.5 or later.
    timedDestroys_.push_back({Ref<Node>(node), clock_.sceneTime() + delaySeconds});
}

Node* World::find(std::string_view name) const {
    std::vector<const Node*> stack;
    // Pushed in reverse so that the first root is popped first. Children go on top of the
    // remaining roots, which gives depth-first order, parents before children.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        // Skips the whole subtree, since nothing below an inactive node is active in the
        // hierarchy.
        if (!n->activeInHierarchy_) continue;
        if (n->name_ == name) return const_cast<Node*>(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

// ---- layers ----

int World::layer(std::string_view name) {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    // A mask has 32 bits, so 31 is the highest number that layerMask can shift to.
    if (layers_.size() >= 32) {
        logError("too many layers; '" + std::string(name) + "' shares layer 31");
        return 31;
    }
    layers_.emplace_back(name);
    return static_cast<int>(layers_.size() - 1);
}

// Asking for a mask registers names not yet known. Layers 0 and 2 give 1 + 4 = 5.
uint32_t World::layerMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names)
        mask |= 1u << layer(n);
    return mask;
}

const std::string& World::layerName(int l) const {
    // The result is a reference, so an unknown number needs an empty string that outlives the
    // call.
    static const std::string none;
    return l >= 0 && l < static_cast<int>(layers_.size()) ? layers_[l] : none;
}

// ---- components ----

void World::registerComponent(Component& c) {
    c.sequence_ = nextSequence_++;
    incoming_.push_back(&c);
}

// enabledFired_ keeps the two hooks strictly alternating, so a call without a real change fires
// nothing. It is set before the hook, so that a change made inside the hook is judged against the
// new state.
void World::componentActivityChanged(Component& c) {
    bool now = c.isActiveAndEnabled();
    if (now && !c.started_) startsPossible_ = true;
    if (now && !c.enabledFired_) {
        c.enabledFired_ = true;
        c.onEnabled();
    } else if (!now && c.enabledFired_) {
        c.enabledFired_ = false;
        c.onDisabled();
    }
}

void World::runComponents() {
    // Components created since the last frame join the frame list and wait to start.
    if (!incoming_.empty()) {
        for (Component* c : incoming_) {
            if (c->hasFrameStep()) frameList_.push_back({c->frameOrder(), c->sequence_, c});
            pendingStart_.push_back(c);
        }
        incoming_.clear();
        startsPossible_ = true;
        // Equal orders fall back to creation order: order 0 sequence 7, order -1 sequence 9 and
        // order 0 sequence 3 run as 9, 3, 7.
        std::stable_sort(frameList_.begin(), frameList_.end(), [](const Entry& a, const Entry& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
        std::stable_sort(pendingStart_.begin(), pendingStart_.end(),
                         [](const Component* a, const Component* b) {
                             int oa = a->frameOrder(), ob = b->frameOrder();
                             return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
                         });
    }

    if (startsPossible_ && !pendingStart_.empty()) {
        // Those that cannot start yet (hidden, disabled) wait for a later frame. The two
        // lists swap buffers, so a scene full of hidden pooled objects allocates nothing.
        // A first-enable hook that shows another waiting component sets the flag again,
        // so that one starts next frame as before.
        startsPossible_ = false;
        startScratch_.swap(pendingStart_);
        pendingStart_.clear();
        // Components created by a first-enable hook go to incoming_, not to the list being walked,
        // and so join next frame.
        for (Component* c : startScratch_) {
            if (!c) continue;
            if (c->isActiveAndEnabled()) {
                c->started_ = true;
                c->onFirstEnable();
            } else {
                pendingStart_.push_back(c);
            }
        }
        startScratch_.clear();
    }

    for (size_t i = 0; i < frameList_.size(); ++i) {
        Component* c = frameList_[i].component;
        // A component started just above gets its first onFrame in the same frame, if it is still
        // active and enabled.
        if (c && c->started_ && c->isActiveAndEnabled()) c->onFrame();
    }
}

// Fires onDisabled just where onEnabled has fired, so a second visit to the same subtree does
// nothing.
void World::unregisterSubtree(Node& node) {
    for (auto& c : node.components_) {
        if (c->enabledFired_) {
            c->enabledFired_ = false;
            c->onDisabled();
        }
    }
    for (auto& child : node.children_)
        unregisterSubtree(*child);
}

void World::flushDestroyed() {
    double now = clock_.sceneTime();
    for (size_t i = 0; i < timedDestroys_.size();) {
        if (timedDestroys_[i].dueSceneTime <= now) {
            if (Node* n = timedDestroys_[i].node.get()) destroy(*n);
            // The next entry moves into place i, so the index stays. An entry whose node is
            // already gone is simply dropped.
            timedDestroys_.erase(timedDestroys_.begin() + i);
        } else {
            ++i;
        }
    }
    if (destroyQueue_.empty()) return;

    // Hooks run while the doomed are taken out still see them pending.
    flushing_ = true;
    // Hooks may destroy further nodes while a batch is taken out; going round again frees those in
    // this same frame.
    while (!destroyQueue_.empty()) {
        // The queue takes the batch's old room, so a destroy from a hook below reuses it.
        std::vector<Ref<Node>>& batch = destroyBatch_;
        batch.clear();
        batch.swap(destroyQueue_);
        std::vector<Node*>& doomedNodes = doomedNodes_;
        std::vector<Component*>& doomed = doomedComponents_;
        doomedNodes.clear();
        doomed.clear();
        for (auto& ref : batch) {
            Node* n = ref.get();
            if (!n || std::find(doomedNodes.begin(), doomedNodes.end(), n) != doomedNodes.end())
                continue;
            // A node and its descendant may share a batch. The descendant's components are then
            // listed twice, which does not disturb the binary search.
            unregisterSubtree(*n);
            subtreeComponents_.clear();
            n->getAllInChildren<Component>(subtreeComponents_, true);
            doomed.insert(doomed.end(), subtreeComponents_.begin(), subtreeComponents_.end());
            doomedNodes.push_back(n);
        }
        std::sort(doomed.begin(), doomed.end());
        // The frame lists forget the doomed components before they are freed.
        auto isDoomed = [&](Component* c) {
            return c && std::binary_search(doomed.begin(), doomed.end(), c);
        };
        // Entries are set to null here and erased once after the last batch, which keeps the order
        // of the rest.
        for (auto& e : frameList_)
            if (isDoomed(e.component)) e.component = nullptr;
        for (auto& c : pendingStart_)
            if (isDoomed(c)) c = nullptr;
        for (auto& c : incoming_)
            if (isDoomed(c)) c = nullptr;
        for (auto& ref : batch) {
            Node* n = ref.get();
            if (!n) continue;  // went with an ancestor
            // Frees the node at the end of each turn, after it has left its parent or the root
            // list; a descendant later in the batch then reads as null.
            std::unique_ptr<Node> owned;
            if (n->parent_) {
                owned = n->parent_->detachChild(n);
            } else {
                for (auto it = roots_.begin(); it != roots_.end(); ++it)
                    if (it->get() == n) {
                        owned = std::move(*it);
                        roots_.erase(it);
                        break;
                    }
            }
        }
    }
    flushing_ = false;
    std::erase_if(frameList_, [](const Entry& e) { return e.component == nullptr; });
    std::erase(pendingStart_, nullptr);
    std::erase(incoming_, nullptr);
}

}  // namespace eng
