/*
 * Keeps the list of rig players and evaluates the active ones once per animation phase. Players
 * enter through add, either from install's walk over the existing nodes or from their own
 * creation, and leave when update finds their reference dead.
 */
#include "engine/anim/animation.hpp"

#include <algorithm>

namespace eng {

Animation& Animation::install(World& world) {
    if (Animation* existing = world.system<Animation>()) return *existing;
    Animation& animation = world.addSystem<Animation>(world);
    for (Node* root : world.roots()) {
        std::vector<RigPlayer*> players;
        root->getAllInChildren(players, true);
        for (RigPlayer* p : players)
            animation.add(*p);
    }
    world.onPhase(Phase::Animation, [&animation] { animation.update(); });
    return animation;
}

void Animation::add(RigPlayer& player) {
    Ref<RigPlayer> ref(player);
    // A player may be offered twice; a second entry would advance its clip twice per frame.
    if (std::find(players_.begin(), players_.end(), ref) == players_.end()) players_.push_back(ref);
}

void Animation::update() {
    float seconds = world_.clock().deltaTime();
    // Players made during the update wait for the next one.
    size_t count = players_.size();
    // Goes by index because add may grow the vector during evaluate, which would invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i) {
        RigPlayer* p = players_[i].get();
        if (p && p->isActiveAndEnabled()) p->evaluate(seconds);
    }
    // Dead entries go after the loop, so no index shifts while it runs.
    std::erase_if(players_, [](const Ref<RigPlayer>& p) { return !p; });
}

size_t Animation::playerCount() const {
    return static_cast<size_t>(
        std::count_if(players_.begin(), players_.end(), [](const auto& p) { return p.alive(); }));
}

}  // namespace eng
