/*
 * Keeps scheduled actions sorted by due time and runs the due ones from update().
 */
#include "platform/deliveries.hpp"

#include <algorithm>
#include <cmath>

#include "platform/callback.hpp"

namespace platform {

namespace {
// Frames of 1/60 s summed in a double must still reach a due time of exactly N seconds.
constexpr double kTimeSlack = 1e-9;
}  // namespace

void Deliveries::schedule(double delaySeconds, std::function<void()> action) {
    if (!action) return;
    if (std::isinf(delaySeconds) && delaySeconds > 0) return;
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(delaySeconds > 0)) delaySeconds = 0;
    Item item{now() + delaySeconds, nextSequence_++, world_.clock().frameCount(),
              std::move(action)};
    auto at =
        std::upper_bound(items_.begin(), items_.end(), item, [](const Item& a, const Item& b) {
            return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
        });
    items_.insert(at, std::move(item));
}

void Deliveries::update(double realTime) {
    if (updating_) return;
    updating_ = true;
    const uint64_t frame = world_.clock().frameCount();
    // Searches from the start each time, since an action may add or clear items.
    for (;;) {
        auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) {
            return i.frame < frame && i.due <= realTime + kTimeSlack;
        });
        if (it == items_.end()) break;
        // Taken out before it runs, because scheduling from inside it can move the vector's
        // storage.
        std::function<void()> action = std::move(it->action);
        items_.erase(it);
        // Exceptions are caught in runGuarded, so updating_ is still reset below.
        runGuarded("service delivery", action);
    }
    updating_ = false;
}

}  // namespace platform
