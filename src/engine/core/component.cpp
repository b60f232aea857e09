/*
 * Copies components and tells the world when their enabled flag changes.
 */
#include "engine/core/component.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"

namespace eng {

// Node, lifecycle flags and sequence keep their defaults, so a copy begins unattached.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

World& Component::world() const {
    return node_->world();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (node_ && created_) node_->world().componentActivityChanged(*this);
}

}  // namespace eng
