#pragma once
// The world owns every node, the clocks, the pointer and the random generator, and
// runs a frame in a fixed order: pointer, UI dispatch, physics and contacts,
// components (lowest frameOrder first), tweens and delayed calls, animation, render
// data, and last the destruction of what was destroyed during the frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/input.hpp"
#include "engine/core/node.hpp"
#include "engine/core/pointer_view.hpp"
#include "engine/core/random.hpp"

namespace eng {

enum class Phase { Ui, Physics, Tweens, Animation, Render, Count };

// A facility of the world (tweens, physics, ...), found by type.
class System {
  public:
    virtual ~System() = default;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Runs one frame of `realSeconds` of wall time.
    void frame(double realSeconds);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Pointer& pointer() { return pointer_; }
    Random& random() { return random_; }
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }
    // Simulation mode: desktop and headless builds stand in for a phone's services.
    bool isSimulation() const { return simulation_; }
    void setSimulation(bool on) { simulation_ = on; }

    // Nodes. New nodes are live, at the scene root unless a parent is given.
    Node& createNode(std::string name, Node* parent = nullptr);
    // Copies a template or a live node with its subtree and components; the copy's
    // local pose is the source's, under `parent` (scene root when null). Creation
    // hooks run before this returns.
    Node& instantiate(const Node& source, Node* parent = nullptr);
    Node& instantiate(const Node& source, const Vec3& position, const Quat& rotation,
                      Node* parent = nullptr);
    // Destroys the node and its subtree at the end of the frame (after `delay` scene
    // seconds when given); until then it stays usable.
    void destroy(Node& node);
    void destroy(Node& node, float delaySeconds);
    // Whether some node waits to be destroyed at the end of this frame; when none does,
    // nobody needs to walk up a hierarchy to ask.
    bool anyDestroyPending() const { return !destroyQueue_.empty() || flushing_; }
    // The first active node of that name, in hierarchy order.
    Node* find(std::string_view name) const;
    // The scene's top-level nodes, as a view: nothing is copied. Do not create or destroy
    // root nodes while walking it.
    PointerView<Node> roots() const { return PointerView<Node>(roots_); }

    // Templates: named blueprints built by code, copied by instantiate.
    Node& defineTemplate(const std::string& name);
    Node* templateNamed(std::string_view name) const;
    // A blueprint node outside the scene, for building templates.
    Node& createTemplateNode(std::string name, Node* parent = nullptr);

    // Layers by name (32 at most); unknown names get the next free number.
    int layer(std::string_view name);
    uint32_t layerMask(std::initializer_list<std::string_view> names);
    const std::string& layerName(int layer) const;

    // Facilities.
    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systemsByType_[std::type_index(typeid(T))] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* system() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Runs `step` in the given phase of every frame, in the order added.
    void onPhase(Phase phase, std::function<void()> step);

    size_t liveNodeCount() const { return liveNodes_; }
    // Counts the times a node moved to another layer: lets lists sorted by layer stay
    // until one does.
    uint64_t layerChanges() const { return layerChanges_; }
    // Counts the times a node on one of the masked layers began to move (its transform
    // went out of date), parents carrying children included: caches of the world bounds
    // of things on those layers hold until it changes.
    // Counts the times a node was given to a parent or taken from one: whatever was worked
    // out from a node's chain of ancestors holds until it changes.
    uint64_t hierarchyChanges() const { return hierarchyChanges_; }
    uint64_t movesOnLayers(uint32_t mask) const {
        uint64_t sum = 0;
        for (int layer = 0; layer < 32; ++layer)
            if ((mask >> layer) & 1u) sum += layerMoves_[layer];
        return sum;
    }

  private:
    friend class Node;
    friend class Component;

    std::unique_ptr<Node> copySubtree(const Node& source, CloneScope& scope, bool asTemplate);
    void reserveSlots(const Node& source, CloneScope& scope);
    void place(std::unique_ptr<Node> node, Node* parent);
    void runCreation(Node& node, std::vector<Component*>& created);
    void registerComponent(Component& c);
    void unregisterSubtree(Node& node);
    void componentActivityChanged(Component& c);
    void runComponents();
    void flushDestroyed();

    Clock clock_;
    Pointer pointer_;
    Random random_;
    Vec2 screenSize_{1080, 1920};
    bool simulation_ = true;

    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<std::unique_ptr<Node>> templateRoots_;
    std::map<std::string, Node*, std::less<>> templates_;
    size_t liveNodes_ = 0;
    uint64_t layerChanges_ = 0;
    uint64_t layerMoves_[32] = {};
    uint64_t hierarchyChanges_ = 0;

    // Components in frame order, and those waiting to join it.
    struct Entry {
        int order;
        uint64_t sequence;
        Component* component;
    };
    std::vector<Entry> frameList_;
    std::vector<Component*> incoming_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startScratch_;
    // Set when a component may have become able to start since the waiting list was last
    // looked through: hidden pooled objects then cost nothing frame after frame.
    bool startsPossible_ = false;
    bool frameListDirty_ = false;
    uint64_t nextSequence_ = 1;

    std::vector<Ref<Node>> destroyQueue_;
    bool flushing_ = false;  // doomed nodes are being taken out of the scene
    // Scratch of taking the doomed out, kept so that a destroy allocates nothing once warm.
    std::vector<Ref<Node>> destroyBatch_;
    std::vector<Node*> doomedNodes_;
    std::vector<Component*> doomedComponents_;  // sorted, for look-ups
    std::vector<Component*> subtreeComponents_;
    struct TimedDestroy {
        Ref<Node> node;
        double dueSceneTime;
    };
    std::vector<TimedDestroy> timedDestroys_;

    std::vector<std::string> layers_;
    std::vector<std::function<void()>> phases_[static_cast<int>(Phase::Count)];
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemsByType_;
};

}  // namespace eng
