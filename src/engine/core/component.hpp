#pragma once
// A component is a piece of behaviour on a node. The world calls its hooks: at
// creation (inside instantiate, active or not), every time it becomes enabled or
// disabled, once before its first frame, every frame, and on trigger contacts.
#include <memory>
#include <type_traits>

#include "engine/core/object.hpp"

namespace eng {

class Node;
class World;
class Collider;
class Drawable;

// One address per component class: lets a lookup of a final class compare keys instead of
// walking the class hierarchy.
using ComponentTypeKey = const void*;
template <class T>
ComponentTypeKey componentTypeKey() {
    static const char key = 0;
    return &key;
}

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    Node& node() const { return *node_; }
    World& world() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on a node that is active in the hierarchy, and created. Defined inline in
    // node.hpp: the frame loop asks it of every component.
    inline bool isActiveAndEnabled() const;

    // Components with lower numbers run their frame first; equal numbers run in
    // creation order.
    virtual int frameOrder() const { return 0; }

    virtual void onCreate() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onFirstEnable() {}
    virtual void onFrame() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}

    // A copy of this component (fields included) for a copied node.
    virtual std::unique_ptr<Component> clone() const = 0;

    // The draw list's question, answered without a cast for every component of the scene.
    virtual const Drawable* asDrawable() const { return nullptr; }
    // The most derived class's key (none for classes outside ComponentBase).
    virtual ComponentTypeKey typeKey() const { return nullptr; }
    // Whether the class has a frame step at all; those without one stay out of the
    // frame loop (most components of a scene are pure data or renderers).
    virtual bool hasFrameStep() const { return true; }

  private:
    friend class Node;
    friend class World;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;       // onCreate has run
    bool started_ = false;       // onFirstEnable has run
    bool enabledFired_ = false;  // onEnabled ran last (and onDisabled not since)
    uint64_t sequence_ = 0;      // creation order
};

// Base for concrete components: supplies clone() from the copy constructor, so a
// component copies with all its fields and Ref fields remap inside copied hierarchies.
template <class Derived, class Base = Component>
class ComponentBase : public Base {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    ComponentTypeKey typeKey() const override { return componentTypeKey<Derived>(); }
    // Inherited unchanged from Component, `&Derived::onFrame` still names Component's.
    bool hasFrameStep() const override {
        return !std::is_same_v<decltype(&Derived::onFrame), void (Component::*)()>;
    }
};

}  // namespace eng
