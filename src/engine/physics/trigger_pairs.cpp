/*
 * Overlaps reported during a step pile up unsorted in next_. finishStep sorts them and drops
 * duplicates, then merges them with the sorted current_, so a key found on one side only is an
 * ended or a begun pair, and the swap makes this step the next one's baseline.
 */
#include "engine/physics/trigger_pairs.hpp"

#include <algorithm>

namespace eng::physics {

void TriggerPairs::record(uint32_t idA, Collider& a, uint32_t idB, Collider& b) {
    // Ids 7 and 3 give the key (3 << 32) | 7 in either order, so repeated reports share one key.
    if (idA > idB) {
        next_.push_back({(uint64_t(idB) << 32) | idA, &b, &a});
    } else {
        next_.push_back({(uint64_t(idA) << 32) | idB, &a, &b});
    }
}

void TriggerPairs::finishStep(std::vector<TriggerPair>& ended, std::vector<TriggerPair>& began) {
    auto byKey = [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; };
    std::sort(next_.begin(), next_.end(), byKey);
    next_.erase(
        std::unique(next_.begin(), next_.end(),
                    [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
        next_.end());
    size_t i = 0, j = 0;
    while (i < current_.size() || j < next_.size()) {
        if (j == next_.size() || (i < current_.size() && current_[i].key < next_[j].key)) {
            ended.push_back(current_[i++]);
        } else if (i == current_.size() || next_[j].key < current_[i].key) {
            began.push_back(next_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    current_.swap(next_);
    next_.clear();
}

void TriggerPairs::forget(uint32_t id) {
    auto involves = [id](const TriggerPair& p) {
        return uint32_t(p.key >> 32) == id || uint32_t(p.key) == id;
    };
    // Erasing keeps the remaining order, which the next merge relies on.
    std::erase_if(current_, involves);
    std::erase_if(next_, involves);
}

}  // namespace eng::physics
