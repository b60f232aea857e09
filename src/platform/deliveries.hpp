#pragma once
// The queue behind every local service: what a service answers is scheduled here and
// runs from update(), never from inside the call that caused it. An action runs at the
// first update whose real time has reached its due time and that belongs to a later
// frame than the one that scheduled it. Due actions run oldest due time first, ties in
// the order they were scheduled; what they schedule waits for a later frame.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/world.hpp"

namespace platform {

class Deliveries {
  public:
    explicit Deliveries(const eng::World& world) : world_(world) {}

    // After `delaySeconds` of real time (negative or NaN: as soon as possible; infinite:
    // never).
    void schedule(double delaySeconds, std::function<void()> action);
    // Runs what is due at `realTime`. Nested calls (from inside an action) do nothing.
    void update(double realTime);

    // The world's real-time clock, which due times count on.
    double now() const { return world_.clock().realTime(); }
    size_t pending() const { return items_.size(); }
    void clear() { items_.clear(); }

  private:
    struct Item {
        double due;
        uint64_t sequence;
        uint64_t frame;
        std::function<void()> action;
    };
    const eng::World& world_;
    std::vector<Item> items_;  // by due time, then sequence
    uint64_t nextSequence_ = 1;
    bool updating_ = false;
};

}  // namespace platform
