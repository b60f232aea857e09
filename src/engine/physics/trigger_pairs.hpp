#pragma once
// The trigger pairs overlapping at the last step, and what changed since. Pairs are
// keyed by the creation numbers of their colliders, lower first, so sorting by key
// gives creation order.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {
class Collider;
}

namespace eng::physics {

struct TriggerPair {
    uint64_t key = 0;
    Collider* first = nullptr;  // the older collider
    Collider* second = nullptr;
};

class TriggerPairs {
  public:
    // Notes that a and b (creation numbers idA and idB) overlap at this step.
    void record(uint32_t idA, Collider& a, uint32_t idB, Collider& b);
    // Compares this step's overlaps with the previous step's: pairs that ended go to
    // `ended`, new ones to `began`, each in creation order.
    void finishStep(std::vector<TriggerPair>& ended, std::vector<TriggerPair>& began);
    // Drops every pair of a collider that left the physics world, with no event.
    void forget(uint32_t id);
    size_t size() const { return current_.size(); }
    // Room for `pairs` overlapping pairs a step, so that steps allocate nothing until then.
    void reserve(size_t pairs) {
        current_.reserve(pairs);
        next_.reserve(pairs);
    }

  private:
    std::vector<TriggerPair> current_, next_;
};

}  // namespace eng::physics
