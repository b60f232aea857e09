#include "engine/physics/physics.hpp"

// Trigger events of a step: exits first, then enters, each in collider creation order.
namespace eng {

void Physics::deliverTriggerChanges() {
    exits_.clear();
    enters_.clear();
    for (const auto& p : ended_)
        exits_.push_back({p.first, p.second, p.first->generation_, p.second->generation_});
    for (const auto& p : began_)
        enters_.push_back({p.first, p.second, p.first->generation_, p.second->generation_});
    ended_.clear();
    began_.clear();
    // Steps do not nest, so callbacks cannot touch these lists.
    for (const TriggerChange& change : exits_)
        deliver(change, false);
    for (const TriggerChange& change : enters_)
        deliver(change, true);
}

void Physics::deliver(const TriggerChange& change, bool enter) {
    // Earlier callbacks of this step may have disabled, hidden or destroyed either side
    // (a gate taken disables its partner): such a change is dropped.
    Collider* first = change.first.get();
    Collider* second = change.second.get();
    if (!first || !second) return;
    if (first->generation_ != change.firstGeneration ||
        second->generation_ != change.secondGeneration || !first->takesPart() ||
        !second->takesPart())
        return;
    notify(*first, *second, enter);
    notify(*second, *first, enter);
}

void Physics::notify(Collider& self, Collider& other, bool enter) {
    // The collider's node hears of it, and so does every ancestor up to its body's node.
    const RigidBody* body = self.attachedBody();
    // Callbacks cannot start a step, so nothing else uses the list meanwhile.
    std::vector<Ref<Component>>& receivers = receivers_;
    receivers.clear();
    for (Node* n = &self.node(); n; n = n->parent()) {
        for (const auto& c : n->components())
            receivers.emplace_back(c.get());
        if (!body || n == &body->node()) break;
    }
    Ref<Collider> otherRef(other);
    for (size_t i = 0; i < receivers.size(); ++i) {
        const Ref<Component> receiver = receivers[i];
        Component* c = receiver.get();
        Collider* o = otherRef.get();
        if (!c || !o) continue;
        if (enter)
            c->onTriggerEnter(*o);
        else
            c->onTriggerExit(*o);
    }
}

}  // namespace eng
